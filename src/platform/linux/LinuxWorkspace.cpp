#include "platform/linux/LinuxWorkspace.h"

#include "platform/log/DebugLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QProcess>

void LinuxWorkspace::revealFile(const QString& path)
{
    const QString uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{uri} << QString();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return;
    // No file manager answers on the bus: open the folder instead.
    openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

bool LinuxWorkspace::openUrl(const QUrl& url)
{
    // The URL goes to xdg-open as one argument; no shell sees it.
    const bool started = QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
    if (!started)
        DebugLog::write("workspace", "не открыть:", url.toString());
    return started;
}
