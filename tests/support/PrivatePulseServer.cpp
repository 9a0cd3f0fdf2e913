/*
 * Runs pulseaudio as a child process in a temporary home and talks to it through pactl. The
 * constructor starts the server and returns only once `pactl info` succeeds or a failure is noted
 * in `why_`, so a filled `address_` means the server has answered. Later pactl runs, and tools the
 * test starts itself, find the server through the environment that `toolEnvironment` builds from
 * that address.
 */
#include "support/PrivatePulseServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <signal.h>

PrivatePulseServer::PrivatePulseServer(const QStringList& modules)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty()) {
        why_ = QStringLiteral("pulseaudio and pactl are needed");
        return;
    }
    const QString socket = home_.filePath(QStringLiteral("native"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home_.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path());
    // Without the desktop's session bus in its environment, the server is not led to the services
    // there.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    server_.setProcessEnvironment(environment);
    // `-n` skips the default startup script, so just the modules named here are loaded; the idle
    // time of -1 keeps the server up while no client is connected.
    QStringList arguments{QStringLiteral("-n"),
                          QStringLiteral("--daemonize=no"),
                          QStringLiteral("--exit-idle-time=-1"),
                          QStringLiteral("--disable-shm=yes"),
                          QStringLiteral("--use-pid-file=no"),
                          QStringLiteral("--log-target=stderr"),
                          QStringLiteral("-L"),
                          QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket};
    for (const QString& module : modules)
        arguments << QStringLiteral("-L") << module;
    server_.start(QStringLiteral("pulseaudio"), arguments);
    if (!server_.waitForStarted()) {
        why_ = QStringLiteral("pulseaudio did not start");
        return;
    }
    // The socket appears while the server is still loading the modules after
    // it and before it has begun to answer, which on a loaded machine can take
    // seconds: ready is when a client's question is answered. A test's own
    // time limits then count only what it does itself.
    address_ = "unix:" + QFile::encodeName(socket);
    // One limit covers the whole wait, but it is checked between questions: a pactl that hangs can
    // add its own 60 seconds.
    const QDeadlineTimer deadline(60'000);
    QString answer = QStringLiteral("no socket");
    while (!deadline.hasExpired() && server_.state() == QProcess::Running) {
        // An empty answer is pactl's success; any other is kept, so the last one explains a
        // failure in `why_`.
        if (QFileInfo::exists(socket) && (answer = pactl({QStringLiteral("info")})).isEmpty())
            return;
        QThread::msleep(20);
    }
    // The address was set early because pactl needs it for the question; emptied again, it tells
    // callers that there is no server.
    address_.clear();
    why_ = QStringLiteral("pulseaudio did not answer (%1): %2")
               .arg(answer, QString::fromLocal8Bit(server_.readAllStandardError()));
}

PrivatePulseServer::~PrivatePulseServer()
{
    stop();
}

void PrivatePulseServer::stop()
{
    // A server halted by SIGSTOP would leave SIGTERM pending and not end, so it is woken first.
    signal(SIGCONT);
    server_.terminate();
    server_.waitForFinished();
}

QProcessEnvironment PrivatePulseServer::toolEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_SERVER"), QString::fromUtf8(address_));
    return environment;
}

QString PrivatePulseServer::pactl(const QStringList& arguments, QByteArray* printed)
{
    QProcess tool;
    tool.setProcessEnvironment(toolEnvironment());
    tool.start(QStringLiteral("pactl"), arguments);
    // Generous: a loaded machine starts a program slowly; only a fault waits this long.
    if (!tool.waitForFinished(60'000))
        return QStringLiteral("pactl did not finish");
    // A crash is checked apart from the exit code, which means nothing when the tool did not exit
    // normally.
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return QStringLiteral("pactl failed: ") + QString::fromLocal8Bit(tool.readAllStandardError());
    if (printed)
        *printed = tool.readAllStandardOutput();
    return {};
}

void PrivatePulseServer::signal(int number)
{
    // Once the process has ended its id reads 0, and kill() with 0 would signal the test program's
    // own process group.
    if (server_.state() == QProcess::Running)
        ::kill(pid_t(server_.processId()), number);
}
