/*
 * Shows files in a file manager and opens URLs by handing both to other programs. revealFile()
 * asks over D-Bus for the file to be shown and, if that call fails, passes the containing folder
 * to openUrl(). openUrl() runs xdg-open, detached when no outcome is wanted and watched to its end
 * otherwise. An outcome receives nothing for success and a readable reason for failure.
 */
#include "platform/linux/LinuxWorkspace.h"

#include "platform/log/DebugLog.h"
#include "platform/time/Clock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QProcess>

namespace {

const QString opener = QStringLiteral("xdg-open");
// xdg-open's status when it found nothing that opens the URL.
constexpr int noMethod = 3;

// The crash is checked first because the exit code means nothing after one.
QString failure(int code, QProcess::ExitStatus status)
{
    if (status == QProcess::CrashExit)
        return QStringLiteral("xdg-open упал");
    if (code == noMethod)
        return QStringLiteral("xdg-open не нашёл, чем открыть (код %1)").arg(code);
    return QStringLiteral("xdg-open: код %1").arg(code);
}

} // namespace

LinuxWorkspace::LinuxWorkspace(const Clock& clock, LazyBus bus)
    : clock_(clock)
    , bus_(std::move(bus))
{
}

void LinuxWorkspace::revealFile(const QString& path, Outcome outcome)
{
    const QFileInfo file(path);
    // ShowItems takes URIs, not paths. The path is made absolute first, and the encoding turns a
    // space into %20.
    const QString uri = QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{uri} << QString();
    // The watcher is a child of calls_, so it is deleted with the workspace and its handler can't
    // run on a dead `this`; the outcome is then not called at all.
    auto* answer = new QDBusPendingCallWatcher(bus_->asyncCall(call, 3000), &calls_);
    QObject::connect(answer, &QDBusPendingCallWatcher::finished, answer,
                     [this, answer, folder = file.absolutePath(), outcome = std::move(outcome)] {
                         answer->deleteLater();
                         // A reply that takes longer than 3000 ms is an error as well and leads to
                         // the folder being opened.
                         if (!answer->isError()) {
                             if (outcome)
                                 outcome(std::nullopt);
                             return;
                         }
                         // No file manager answers on the bus: open the folder instead.
                         openUrl(QUrl::fromLocalFile(folder), outcome);
                     });
}

// The result says only that xdg-open was started. Whether the URL was opened is known later and
// goes to the outcome.
bool LinuxWorkspace::openUrl(const QUrl& url, Outcome outcome)
{
    // The URL goes to xdg-open as one argument; no shell sees it.
    const QStringList arguments{url.toString(QUrl::FullyEncoded)};
    if (!outcome) {
        const bool started = QProcess::startDetached(opener, arguments);
        if (!started)
            DebugLog::write("workspace", "не открыть:", url.toString());
        return started;
    }
    // Watched to its end: only xdg-open's status says whether anything took
    // the URL. Its output goes where ours does, as a detached one's would.
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // Reading input gives end of file at once, instead of waiting on a pipe that nobody writes to.
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(opener, arguments);
    if (!process->waitForStarted()) {
        // A process that never started emits no finished signal, so the handler below could not
        // delete it. The outcome is called here before openUrl() returns.
        delete process;
        DebugLog::write("workspace", "не открыть:", url.toString(), "— нет xdg-open");
        outcome(QStringLiteral("нет xdg-open"));
        return false;
    }
    // The process has no parent and is deleted by this handler. The handler captures the clock and
    // not `this`, so the workspace may go before xdg-open ends, but the clock must outlive both.
    QObject::connect(process, &QProcess::finished, process,
                     [process, url, outcome = std::move(outcome), &clock = clock_,
                      since = clock_.uptime()](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         // Code 3 after half a second is a failure; code 1 after 60 seconds counts
                         // as opened.
                         const bool opened =
                             (status == QProcess::NormalExit && code == 0) || clock.uptime() - since > answerSeconds;
                         if (opened)
                             return outcome(std::nullopt);
                         const QString why = failure(code, status);
                         DebugLog::write("workspace", "не открылось:", url.toString(), "—", why);
                         outcome(why);
                     });
    return true;
}
