#include "platform/storage/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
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

QString AppPaths::runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime;
    return QDir::tempPath();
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

bool AppPaths::ensureFolder(const QString& path)
{
    return QDir().mkpath(path);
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
