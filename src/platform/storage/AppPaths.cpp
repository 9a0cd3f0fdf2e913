#include "platform/storage/AppPaths.h"

#include <QDir>
#include <QStandardPaths>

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

bool AppPaths::ensureFolder(const QString& path)
{
    return QDir().mkpath(path);
}
