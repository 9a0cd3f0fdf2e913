#include "platform/storage/AppPaths.h"

#include "platform/log/DebugLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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

bool AppPaths::inDataFolder(const QString& path)
{
    const QString data = dataFolder();
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return clean == data || clean.startsWith(data + QLatin1Char('/'));
}

bool AppPaths::ensureFolder(const QString& path)
{
    if (!inDataFolder(path))
        return QDir().mkpath(path);
    // From the data folder down, each missing folder is made private as it is
    // made; one already there keeps its mode (openDataFolder tightened it).
    const QString data = dataFolder();
    if (!QDir().mkpath(QFileInfo(data).absolutePath()))
        return false;
    QString folder = data;
    const QStringList below = QDir::cleanPath(QFileInfo(path).absoluteFilePath())
                                  .mid(data.size())
                                  .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    for (const QString& name : below) {
        folder += QLatin1Char('/') + name;
        ::mkdir(QFile::encodeName(folder).constData(), 0700);
    }
    return QFileInfo(path).isDir();
}

bool AppPaths::openDataFolder()
{
    const QString data = dataFolder();
    const uid_t me = ::getuid();
    // Others lose their rights; the owner's are left as they are (a folder
    // its owner made read-only stays so). A link to the folder is followed.
    const auto closeToOthers = [me](const QByteArray& native, const struct stat& st) {
        const mode_t others = S_ISDIR(st.st_mode) ? mode_t(077) : mode_t(0177);
        return st.st_uid != me || (st.st_mode & others) == 0
               || ::chmod(native.constData(), st.st_mode & 07777 & ~others) == 0;
    };
    QDir().mkpath(QFileInfo(data).absolutePath());
    const QByteArray top = QFile::encodeName(data);
    ::mkdir(top.constData(), 0700);
    struct stat st {};
    if (::stat(top.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != me
        || !closeToOthers(top, st)) {
        DebugLog::warn(QStringLiteral("storage"), QStringLiteral("папку данных не закрыть от других:"), data,
                       QStringLiteral("— заметки и история буфера могут быть видны другим"));
        return false;
    }
    QDirIterator it(data,
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QByteArray native = QFile::encodeName(it.next());
        if (::lstat(native.constData(), &st) == 0 && (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)))
            closeToOthers(native, st);
    }
    return true;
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
