#include "tabs/calendar/IcsFolderScan.h"

#include "tabs/calendar/IcsCalendarFile.h"

#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace {

QString canonical(const QByteArray& path)
{
    char* resolved = ::realpath(path.constData(), nullptr);
    if (!resolved)
        return {};
    const QString result = QFile::decodeName(resolved);
    std::free(resolved);
    return result;
}

bool modesAllowWriting(const QByteArray& path, mode_t mode)
{
    return (mode & 0222) && ::access(path.constData(), W_OK) == 0;
}

// A file we may replace, or a folder we may replace files in.
bool writableEntry(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    return ::stat(name.constData(), &status) == 0 && modesAllowWriting(name, status.st_mode);
}

struct Folder {
    DIR* dir;
    ~Folder()
    {
        if (dir)
            ::closedir(dir);
    }
};

} // namespace

bool IcsFolderScan::calendarName(const QString& name)
{
    return !name.startsWith(QLatin1Char('.')) && name.endsWith(QLatin1String(".ics"), Qt::CaseInsensitive);
}

QString IcsFolderScan::titleOf(const QString& name)
{
    return name.left(name.size() - 4);
}

bool IcsFolderScan::writable(const QString& path)
{
    return writableEntry(path) && writableEntry(QFileInfo(path).path());
}

void IcsFolderScan::keep(IcsFolderIndex::Calendar& entry, IcsReader::Read read, const QTimeZone& zone,
                         QList<QStringList>& said)
{
    QStringList problems;
    if (const QString problem = read.problem(); !problem.isEmpty())
        problems << problem;
    if (read.refused == UnreadCalendar::Why::notCalendar)
        said << QStringList{QStringLiteral("календарь не читается, пропускаю:"), entry.name};
    entry.file.reset();
    if (read.calendar)
        entry.file =
            IcsCalendarFile::of(std::move(read.calendar), entry.path, titleOf(entry.name), zone, problems);
    said << IcsFolderIndex::untold(entry.told, entry.name, problems);
    if (read.stamp.size >= 0)
        entry.stamp = read.stamp;
    entry.zone = zone.id();
    entry.refused = read.refused;
}

IcsFolderScan IcsFolderScan::of(const QString& folder, const IcsFolderIndex& base, const QTimeZone& zone,
                                const std::atomic<bool>& stop)
{
    IcsFolderScan scan;
    const QByteArray folderName = QFile::encodeName(folder);
    scan.folder = canonical(folderName);
    const Folder listed{scan.folder.isEmpty() ? nullptr : ::opendir(folderName.constData())};
    if (!listed.dir) {
        if (!base.calendars().empty())
            scan.index = std::make_shared<const IcsFolderIndex>();
        return scan;
    }
    struct Name {
        QString name;
        bool link; // or of a kind the listing does not tell
    };
    std::vector<Name> names;
    while (const dirent* entry = ::readdir(listed.dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (calendarName(name))
            names.push_back({name, entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN});
    }
    std::sort(names.begin(), names.end(), [](const Name& a, const Name& b) { return a.name < b.name; });

    const int at = ::dirfd(listed.dir);
    const QByteArray zoneId = zone.id();
    QSet<QString> seen;
    QHash<QString, bool> folders; // whether each may be written into
    std::vector<IcsFolderIndex::Calendar> entries;
    bool read = false;
    for (const Name& listedName : names) {
        if (stop)
            break;
        const QByteArray name = QFile::encodeName(listedName.name);
        struct stat status {};
        if (::fstatat(at, name.constData(), &status, 0) != 0 || S_ISDIR(status.st_mode))
            continue;
        const QString path = listedName.link ? canonical(folderName + '/' + name)
                                             : scan.folder + QLatin1Char('/') + listedName.name;
        if (path.isEmpty() || seen.contains(path))
            continue;
        seen.insert(path);
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const QString home = slash > 0 ? path.left(slash) : QStringLiteral("/");
        // A link's file changes in the folder it lies in (a device or pipe never does).
        if (home != scan.folder && S_ISREG(status.st_mode))
            scan.linkedFolders[home].insert(path.mid(slash + 1));
        if (!folders.contains(home))
            folders.insert(home, writableEntry(home));
        const IcsReader::Stamp stamp = IcsReader::Stamp::of(status);

        const IcsFolderIndex::Calendar* known = base.find(path);
        IcsFolderIndex::Calendar entry = known ? *known : IcsFolderIndex::Calendar{};
        entry.path = path;
        entry.name = listedName.name;
        entry.writable = folders.value(home) && modesAllowWriting(QFile::encodeName(path), status.st_mode);
        if (!known || entry.stamp != stamp || entry.zone != zoneId) {
            IcsReader::Read found;
            found.stamp = stamp;
            // What the listing tells already is not opened.
            if (!S_ISREG(status.st_mode))
                found.refused = UnreadCalendar::Why::notFile;
            else if (status.st_size > IcsReader::sizeLimit)
                found.refused = UnreadCalendar::Why::tooLarge;
            else
                found = IcsReader::file(path);
            if (found.stamp.size < 0)
                found.stamp = stamp;
            keep(entry, std::move(found), zone, scan.said);
            read = true;
        }
        entries.push_back(std::move(entry));
    }
    const std::vector<IcsFolderIndex::Calendar>& before = base.calendars();
    const bool same = !read && entries.size() == before.size() &&
                      std::equal(entries.cbegin(), entries.cend(), before.cbegin(),
                                 [](const IcsFolderIndex::Calendar& a, const IcsFolderIndex::Calendar& b) {
                                     return a.path == b.path && a.name == b.name && a.writable == b.writable;
                                 });
    if (!same)
        scan.index = std::make_shared<const IcsFolderIndex>(std::move(entries));
    return scan;
}
