#include "platform/storage/AppPaths.h"

#include "platform/log/DebugLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString appFolder = QStringLiteral("Kestrova");

QString xdgFolder(const char* variable, const QString& fallbackBelowHome)
{
    QString base = qEnvironmentVariable(variable);
    // The XDG rules ignore relative paths.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QLatin1Char('/') + fallbackBelowHome;
    return QDir::cleanPath(base + QLatin1Char('/') + appFolder);
}

} // namespace

std::optional<QString> AppPaths::accountHome()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < 1 << 20)
        buffer.resize(buffer.size() * 2);
    if (!found || !found->pw_dir)
        return std::nullopt;
    return usableHome(QFile::decodeName(found->pw_dir));
}

std::optional<QString> AppPaths::usableHome(const QString& path)
{
    const QString home = QDir::cleanPath(path);
    if (QDir::isRelativePath(home) || home == QDir::rootPath() || !QFileInfo(home).isDir())
        return std::nullopt;
    return home;
}

bool AppPaths::settleHome(const std::optional<QString>& fromAccount)
{
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty() && !QDir::isRelativePath(home))
        return true;
    const QByteArray missing =
        home.isEmpty() ? QByteArray("HOME не задан") : "HOME не полный путь (" + qgetenv("HOME") + ')';
    if (!fromAccount) {
        std::fprintf(stderr, "kestrova: %s, и у учётной записи нет домашней папки — негде хранить настройки и данные\n",
                     missing.constData());
        return false;
    }
    qputenv("HOME", QFile::encodeName(*fromAccount));
    std::fprintf(stderr, "kestrova: %s — домашняя папка взята из учётной записи: %s\n", missing.constData(),
                 QFile::encodeName(*fromAccount).constData());
    return true;
}

QString AppPaths::configFolder() { return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config")); }
QString AppPaths::dataFolder() { return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share")); }
QString AppPaths::stateFolder() { return xdgFolder("XDG_STATE_HOME", QStringLiteral(".local/state")); }

QString AppPaths::workerProgram(const QString& name)
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                           + QStringLiteral(KESTROVA_WORKER_DIR_FROM_APP) + QLatin1Char('/') + name);
}

namespace {

// A folder for this user alone, made (0700) when its parent exists and it is
// missing; one found there counts only when it is a folder of this user's
// that no one else may enter. A link, another user's folder, or one open to
// others (someone else may have put a file there first, such as a lock
// file held by them) does not count, and is left as it is.
bool ownPrivateFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    ::mkdir(native.constData(), 0700);
    struct stat st {};
    return ::lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
           && (st.st_mode & 077) == 0;
}

} // namespace

std::optional<QString> AppPaths::runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && !QDir::isRelativePath(runtime) && ownPrivateFolder(runtime))
        return QDir::cleanPath(runtime);
    // Never the shared temporary folder itself: another user could make the
    // lock file there and hold it. A folder of the user's own in it, else one
    // in the user's home, which nobody else can have made first.
    const QString inTemporary = QDir::tempPath() + QStringLiteral("/kestrova-runtime-%1").arg(::getuid());
    if (ownPrivateFolder(inTemporary))
        return inTemporary;
    const QString state = stateFolder();
    QDir().mkpath(state);
    if (ownPrivateFolder(state + QStringLiteral("/runtime")))
        return state + QStringLiteral("/runtime");
    return std::nullopt;
}

QString AppPaths::picturesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

QString AppPaths::videosFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
}

QString AppPaths::downloadsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

QString AppPaths::documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

namespace {

// The private folder `path` is or lies in; empty for none.
QString privateRoot(const QString& path)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (const QString& root : {AppPaths::dataFolder(), AppPaths::configFolder(), AppPaths::stateFolder()})
        if (clean == root || clean.startsWith(root + QLatin1Char('/')))
            return root;
    return {};
}

// Others lose their rights to what `native` names; the owner's are left as
// they are (a folder its owner made read-only stays so).
bool closeToOthers(const QByteArray& native, const struct stat& st)
{
    const mode_t others = S_ISDIR(st.st_mode) ? mode_t(077) : mode_t(0177);
    return st.st_uid != ::getuid() || (st.st_mode & others) == 0 ||
           ::chmod(native.constData(), st.st_mode & 07777 & ~others) == 0;
}

// Closes to others what lies in `folder`, its folders' insides too but for
// those in `usersOwn`. Links are not followed.
void closeInside(const QString& folder, const QSet<QString>& usersOwn)
{
    QDirIterator it(folder,
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    while (it.hasNext()) {
        const QString path = it.next();
        const QByteArray native = QFile::encodeName(path);
        struct stat st {};
        if (::lstat(native.constData(), &st) != 0 || !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)))
            continue;
        closeToOthers(native, st);
        if (S_ISDIR(st.st_mode) && !usersOwn.contains(path))
            closeInside(path, usersOwn);
    }
}

// Makes the private folder `root` (0700) and closes to others what is in it.
// A link to the folder is followed, links in it are not.
bool closeFolder(const QString& root, const QSet<QString>& usersOwn)
{
    QDir().mkpath(QFileInfo(root).absolutePath());
    const QByteArray top = QFile::encodeName(root);
    ::mkdir(top.constData(), 0700);
    struct stat st {};
    if (::stat(top.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        !closeToOthers(top, st))
        return false;
    closeInside(root, usersOwn);
    return true;
}

} // namespace

bool AppPaths::isPrivate(const QString& path)
{
    return !privateRoot(path).isEmpty();
}

bool AppPaths::leavesDataFolder(const QString& path)
{
    const QString data = dataFolder();
    if (privateRoot(path) != data)
        return false;
    const QString inside = QFileInfo(data).canonicalFilePath();
    // A file not there yet is placed by its folder.
    const QFileInfo file(path);
    QString resolved = file.canonicalFilePath();
    if (resolved.isEmpty()) {
        const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
        if (folder.isEmpty())
            return false;
        resolved = folder + QLatin1Char('/') + file.fileName();
    }
    return inside.isEmpty() || (resolved != inside && !resolved.startsWith(inside + QLatin1Char('/')));
}

bool AppPaths::ensureFolder(const QString& path)
{
    const QString root = privateRoot(path);
    if (root.isEmpty())
        return QDir().mkpath(path);
    // From the private folder down, each missing folder is made private as it
    // is made; one already there keeps its mode (openPrivateFolders tightened it).
    if (!QDir().mkpath(QFileInfo(root).absolutePath()))
        return false;
    QString folder = root;
    const QStringList below = QDir::cleanPath(QFileInfo(path).absoluteFilePath())
                                  .mid(root.size())
                                  .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    for (const QString& name : below) {
        folder += QLatin1Char('/') + name;
        ::mkdir(QFile::encodeName(folder).constData(), 0700);
    }
    return QFileInfo(path).isDir();
}

bool AppPaths::openPrivateFolders(const QStringList& usersOwn)
{
    QSet<QString> kept;
    for (const QString& folder : usersOwn)
        kept.insert(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    const struct {
        QString folder;
        const char* which;
        const char* exposed;
    } folders[] = {
        {dataFolder(), "папку данных", "— заметки и история буфера могут быть видны другим"},
        {configFolder(), "папку настроек", "— настройки могут быть видны другим"},
        {stateFolder(), "папку журнала", "— журнал может быть виден другим"},
    };
    bool closed = true;
    for (const auto& f : folders) {
        if (closeFolder(f.folder, kept))
            continue;
        closed = false;
        DebugLog::warn(QStringLiteral("storage"), QString::fromUtf8(f.which),
                       QStringLiteral("не закрыть от других:"), f.folder, QString::fromUtf8(f.exposed));
    }
    return closed;
}

bool AppPaths::ensurePrivateFolder(const QString& path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const QByteArray native = QFile::encodeName(path);
    ::mkdir(native.constData(), 0700);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    return (st.st_mode & 077) == 0 || ::chmod(native.constData(), 0700) == 0;
}
