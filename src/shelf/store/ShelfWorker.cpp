/*
 * Runs each job in a process of its own and turns the lines it prints into events for the caller.
 * `run` starts the process and a silence timer, `readLines` cuts the output into lines and arms
 * the timer anew at each, and `finish` settles the job and calls `onEnd`. Several jobs can be
 * under way at once, each with its own `Run`, held in `runs_` until it ends or the worker object
 * goes.
 */
#include "shelf/store/ShelfWorker.h"

#include "platform/log/DebugLog.h"
#include "platform/storage/AppPaths.h"
#include "platform/time/Scheduler.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSet>

namespace {

// More than any one line the worker writes (a page picture is well under a
// megabyte): past it the job is ended rather than the app's memory filled.
constexpr qsizetype longestLine = 64 * 1024 * 1024;

} // namespace

struct ShelfWorker::Run {
    ShelfJob job;
    std::function<void(const ShelfJobEvent&)> onEvent;
    std::function<void(const End&)> onEnd;
    QProcess* process = nullptr;
    QByteArray pending;
    // Set by the worker's own `done` line; exit code 0 without it still counts as a failure.
    bool done = false;
    // Names taken for files not yet reported written: a job that ends
    // badly leaves them empty, and they are removed.
    QSet<QString> reserved;
    double stallAfter = ShelfWorker::stallSeconds;
    TimerHandle stall;

    void removeReserved()
    {
        for (const QString& path : std::as_const(reserved)) {
            const QFileInfo info(path);
            // Only empty plain files go: one that has content, or a link, is left alone.
            if (info.isFile() && !info.isSymLink() && info.size() == 0)
                QFile::remove(path);
        }
        reserved.clear();
    }
};

ShelfWorker::ShelfWorker(QString program, Scheduler& scheduler, QObject* parent)
    : QObject(parent), program_(std::move(program)), scheduler_(scheduler)
{
}

ShelfWorker::~ShelfWorker()
{
    for (const auto& run : runs_) {
        // Disconnected first, so that killing the process does not lead to `finish` and `onEnd`
        // while this object is being destroyed. The wait, at most 3 seconds, lets the process stop
        // before its reserved files are removed.
        run->process->disconnect(this);
        run->process->kill();
        run->process->waitForFinished(3000);
        run->removeReserved();
        delete run->process;
    }
}

QString ShelfWorker::installedProgram()
{
    return AppPaths::workerProgram(QStringLiteral("kestrova-shelf-jobs"));
}

void ShelfWorker::run(const ShelfJob& job, std::function<void(const ShelfJobEvent&)> onEvent,
                      std::function<void(const End&)> onEnd, double stall)
{
    auto owned = std::make_unique<Run>();
    Run* run = owned.get();
    run->job = job;
    run->stallAfter = stall;
    run->onEvent = std::move(onEvent);
    run->onEnd = std::move(onEnd);
    run->process = new QProcess;
    runs_.push_back(std::move(owned));

    QProcess* process = run->process;
    // The worker's error output goes to the app's own, which keeps standard output for event lines
    // alone.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(process, &QProcess::readyReadStandardOutput, this, [this, run] { readLines(*run); });
    connect(process, &QProcess::finished, this, [this, run](int code, QProcess::ExitStatus status) {
        // Output still in the pipe is read before judging the exit, since the `done` line may be
        // in it.
        readLines(*run);
        if (status == QProcess::CrashExit)
            finish(run, {false, QStringLiteral("упало")});
        else if (code != 0)
            finish(run, {false, QStringLiteral("код выхода %1").arg(code)});
        else if (!run->done)
            finish(run, {false, QStringLiteral("оборвалось")});
        else
            finish(run, {true, {}});
    });
    connect(process, &QProcess::errorOccurred, this, [this, run](QProcess::ProcessError error) {
        // Other errors are left to `finished`, which a process that failed to start does not send.
        if (error == QProcess::FailedToStart)
            finish(run, {false, QStringLiteral("не запустилось")});
    });
    armStall(*run);
    // The files and options go as arguments, one each; no shell reads them.
    process->start(program_, job.arguments(), QIODevice::ReadOnly);
}

void ShelfWorker::armStall(Run& run)
{
    run.stall = scheduler_.after(run.stallAfter, [r = &run] {
        DebugLog::write("shelf", "задание", r->job.kind, "молчит", int(r->stallAfter), "с — остановлено");
        // Nothing is settled here: the kill brings `finished` with a crash status, and that
        // handler calls `finish`.
        r->process->kill();
    });
}

void ShelfWorker::readLines(Run& run)
{
    const QPointer<ShelfWorker> alive(this);
    run.pending += run.process->readAllStandardOutput();
    qsizetype start = 0;
    // With "ab", a newline and "cd" pending, "ab" is handled and "cd" waits for the next read.
    // Handled bytes are removed once, after the loop.
    for (qsizetype end = run.pending.indexOf('\n'); end >= 0; end = run.pending.indexOf('\n', start)) {
        const QByteArrayView line = QByteArrayView(run.pending).sliced(start, end - start);
        start = end + 1;
        armStall(run);
        const std::optional<ShelfJobEvent> event = ShelfJobEvent::fromLine(line);
        if (!event)
            continue;
        switch (event->kind) {
        case ShelfJobEvent::Kind::reserved: run.reserved.insert(event->path); break;
        case ShelfJobEvent::Kind::output: run.reserved.remove(event->path); break;
        case ShelfJobEvent::Kind::done: run.done = true; break;
        case ShelfJobEvent::Kind::log: DebugLog::write(event->tag, event->text); continue;
        default: break;
        }
        if (run.onEvent)
            run.onEvent(*event);
        // A caller may end everything from its callback (the store going away).
        if (!alive)
            return;
    }
    run.pending.remove(0, start);
    if (run.pending.size() > longestLine) {
        run.pending.clear();
        run.process->kill();
    }
}

void ShelfWorker::finish(Run* run, End end)
{
    // The pointer is only compared, not followed, so a job that has already ended is simply not
    // found.
    const auto it = std::find_if(runs_.begin(), runs_.end(), [&](const auto& r) { return r.get() == run; });
    if (it == runs_.end())
        return;
    // Taken out of `runs_` before `onEnd` is called, because that callback may start another job,
    // as the thumbnails do, and so change the list.
    std::unique_ptr<Run> ended = std::move(*it);
    runs_.erase(it);
    ended->stall.cancel();
    ended->process->disconnect(this);
    // Deleted later, since this runs inside one of the process's own signals.
    ended->process->deleteLater();
    if (!end.finished) {
        ended->removeReserved();
        DebugLog::write("shelf", "задание", ended->job.kind, "не вышло:", end.failure);
    }
    if (ended->onEnd)
        ended->onEnd(end);
}
