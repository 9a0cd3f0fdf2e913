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

IcsFolderScan IcsFolderScan::of(const QString& folder, const QHash<QString, Known>& known,
                                const QTimeZone& zone, const std::atomic<bool>& stop)
{
    IcsFolderScan scan;
    const QByteArray folderName = QFile::encodeName(folder);
    scan.folder = canonical(folderName);
    const Folder listed{scan.folder.isEmpty() ? nullptr : ::opendir(folderName.constData())};
    if (!listed.dir)
        return scan;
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
    for (const Name& listedName : names) {
        if (stop)
            break;
        const QByteArray name = QFile::encodeName(listedName.name);
        struct stat status {};
        if (::fstatat(at, name.constData(), &status, 0) != 0 || S_ISDIR(status.st_mode))
            continue;
        Entry entry;
        entry.name = listedName.name;
        entry.path = listedName.link ? canonical(folderName + '/' + name)
                                     : scan.folder + QLatin1Char('/') + entry.name;
        if (entry.path.isEmpty() || seen.contains(entry.path))
            continue;
        seen.insert(entry.path);
        const qsizetype slash = entry.path.lastIndexOf(QLatin1Char('/'));
        const QString home = slash > 0 ? entry.path.left(slash) : QStringLiteral("/");
        // A link's file changes in the folder it lies in (a device or pipe never does).
        if (home != scan.folder && S_ISREG(status.st_mode))
            scan.linkedFolders[home].insert(entry.path.mid(slash + 1));
        if (!folders.contains(home))
            folders.insert(home, writableEntry(home));
        const QByteArray path = QFile::encodeName(entry.path);
        entry.stamp = IcsReader::Stamp::of(status);
        entry.writable = folders.value(home) && modesAllowWriting(path, status.st_mode);

        const auto was = known.constFind(entry.path);
        if (was != known.cend() && was->stamp == entry.stamp && was->zone == zoneId) {
            scan.entries << entry;
            continue;
        }
        entry.read = true;
        entry.version = was != known.cend() ? was->version : 0;
        IcsReader::Read read;
        read.stamp = entry.stamp;
        // What the listing tells already is not opened.
        if (!S_ISREG(status.st_mode))
            read.refused = UnreadCalendar::Why::notFile;
        else if (status.st_size > IcsReader::sizeLimit)
            read.refused = UnreadCalendar::Why::tooLarge;
        else
            read = IcsReader::file(entry.path);
        if (read.stamp.size >= 0)
            entry.stamp = read.stamp;
        entry.refused = read.refused;
        if (const QString problem = read.problem(); !problem.isEmpty())
            entry.problems << problem;
        if (read.calendar)
            entry.file = IcsCalendarFile::of(std::move(read.calendar), entry.path, titleOf(entry.name), zone,
                                             entry.problems);
        scan.entries << entry;
    }
    return scan;
}
