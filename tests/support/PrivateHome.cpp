/*
 * Changes the environment of the whole process, so it has to run before anything looks up these
 * folders.
 */
#include "support/PrivateHome.h"

#include <QDir>
#include <QFile>

void PrivateHome::pointInto(const QString& root)
{
    const QByteArray path = QFile::encodeName(root);
    qputenv("HOME", path);
    qputenv("XDG_CONFIG_HOME", path + "/config");
    qputenv("XDG_DATA_HOME", path + "/data");
    qputenv("XDG_STATE_HOME", path + "/state");
    qputenv("XDG_CACHE_HOME", path + "/cache");
    QDir().mkpath(root + QStringLiteral("/runtime"));
    // The XDG specification wants the runtime folder open to its owner alone.
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", path + "/runtime");
}
