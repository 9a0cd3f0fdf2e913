/*
 * Runs one worker process per GET and turns its output, exit code or overrun into a single Reply.
 * get() files a Run under a fresh id and starts the process; the process's signals and the
 * deadline look the Run up by that id, so one that comes late finds nothing and does nothing. A
 * request that ends by itself goes through finish(), which drops the Run by way of cancel() and
 * then calls back. Cancelling through the Handle drops it without a callback.
 */
#include "platform/network/HttpFetch.h"

#include "platform/network/FetchProtocol.h"
#include "platform/storage/AppPaths.h"
#include "platform/time/Scheduler.h"

#include <QProcess>

#include <algorithm>
#include <utility>
#include <cstdio>

namespace {

// The worker keeps to its own time limits; this is the app's last word when
// it does not, after which it is killed.
constexpr double graceSeconds = 5;
// Standard error carries a line or two; a sanitizer report at most a few pages.
constexpr qsizetype longestErrors = 256 * 1024;

} // namespace

// What one request holds until it ends. The process belongs to the HttpFetch as a QObject child,
// so it can outlive its Run while it is being killed.
struct HttpFetch::Run {
    quint64 id = 0;
    qint64 maxBytes = 0;
    QProcess* process = nullptr;
    std::function<void(const Reply&)> done;
    QByteArray out;
    QByteArray errors;
    TimerHandle deadline;

    // What the worker wrote to standard error, its last `longestErrors`
    // bytes: the status line comes last, so it is never the part let go.
    void keepErrors()
    {
        errors += process->readAllStandardError();
        if (errors.size() > longestErrors)
            errors.remove(0, errors.size() - longestErrors);
    }
};

// The source's id becomes 0, which marks a handle without a request, so only one handle can cancel
// this one.
HttpFetch::Handle::Handle(Handle&& other) noexcept : owner_(std::move(other.owner_)), id_(std::exchange(other.id_, 0)) {}

HttpFetch::Handle& HttpFetch::Handle::operator=(Handle&& other) noexcept
{
    // The request held so far is cancelled before the new one is taken over; without the self
    // check, assigning a handle to itself would cancel its own request.
    if (this != &other) {
        cancel();
        owner_ = std::move(other.owner_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void HttpFetch::Handle::cancel()
{
    if (owner_ && id_ != 0)
        owner_->cancel(id_);
    id_ = 0;
}

bool HttpFetch::Handle::isActive() const { return owner_ && id_ != 0 && owner_->isRunning(id_); }

HttpFetch::HttpFetch(QString program, Scheduler& scheduler, QObject* parent)
    : QObject(parent), program_(std::move(program)), scheduler_(scheduler)
{
}

HttpFetch::~HttpFetch()
{
    // Also the cancelled ones not yet reaped: every worker is a child.
    for (QProcess* process : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
        // Disconnected first, or the finished signal sent during the wait would call back into an
        // object being destroyed.
        process->disconnect(this);
        process->kill();
        process->waitForFinished(3000);
    }
}

QString HttpFetch::installedProgram()
{
    const QString override = qEnvironmentVariable("KESTROVA_FETCH");
    return override.isEmpty() ? AppPaths::workerProgram(QStringLiteral("kestrova-fetch")) : override;
}

HttpFetch::Handle HttpFetch::get(const Request& request, std::function<void(const Reply&)> done)
{
    auto owned = std::make_unique<Run>();
    Run* run = owned.get();
    const quint64 id = nextId_++;
    run->id = id;
    run->maxBytes = request.maxBytes;
    run->done = std::move(done);
    run->process = new QProcess(this);
    runs_.push_back(std::move(owned));

    QProcess* process = run->process;
    connect(process, &QProcess::readyReadStandardOutput, this, [this, id] {
        Run* run = find(id);
        if (!run)
            return;
        run->out += run->process->readAllStandardOutput();
        // Checked as the bytes arrive, so a worker that overruns the limit is stopped early. The
        // limit itself is allowed: with 1000, a body of 1000 bytes passes and 1001 fails.
        if (run->out.size() > run->maxBytes)
            finish(id, {0, {}, QStringLiteral("слишком большой ответ")});
    });
    connect(process, &QProcess::readyReadStandardError, this, [this, id] {
        if (Run* run = find(id))
            run->keepErrors();
    });
    connect(process, &QProcess::finished, this, [this, id](int code, QProcess::ExitStatus status) {
        Run* run = find(id);
        if (!run)
            return;
        // Takes whatever is still in the pipes before judging the result, so the size check and
        // the status line see the full output.
        run->out += run->process->readAllStandardOutput();
        run->keepErrors();
        QByteArrayList lines = run->errors.split('\n');
        // The closing line break leaves an empty piece after the split; without this, that piece
        // would be taken for the last line.
        lines.removeAll(QByteArray());
        const QByteArray last = lines.isEmpty() ? QByteArray() : lines.constLast();
        const QString why = QString::fromUtf8(last);
        // Comes before the exit code, which means nothing after a crash.
        if (status == QProcess::CrashExit)
            return finish(id, {0, {}, QStringLiteral("упало")});
        if (run->out.size() > run->maxBytes)
            return finish(id, {0, {}, QStringLiteral("слишком большой ответ")});
        switch (code) {
        case FetchProtocol::answered: {
            bool ok = false;
            // sizeof counts the closing NUL, hence the minus one: 8 - 1 = 7 characters are skipped
            // and "status 404" gives 404. That is still an answer, handed on with its body.
            const int httpStatus = last.startsWith(FetchProtocol::statusPrefix)
                ? last.mid(qsizetype(sizeof FetchProtocol::statusPrefix - 1)).toInt(&ok) : 0;
            if (!ok || httpStatus <= 0)
                return finish(id, {0, {}, QStringLiteral("ответ без статуса")});
            return finish(id, {httpStatus, std::move(run->out), {}});
        }
        case FetchProtocol::refused: return finish(id, {0, {}, QStringLiteral("адрес не разрешён")});
        case FetchProtocol::network: return finish(id, {0, {}, QStringLiteral("нет ответа: %1").arg(why)});
        case FetchProtocol::timedOut: return finish(id, {0, {}, QStringLiteral("время вышло")});
        case FetchProtocol::tooLarge: return finish(id, {0, {}, QStringLiteral("слишком большой ответ")});
        default:
            // Not the worker's own answer (a sanitizer's report in tests): shown as it came.
            std::fwrite(run->errors.constData(), 1, size_t(run->errors.size()), stderr);
            return finish(id, {0, {}, QStringLiteral("код выхода %1").arg(code)});
        }
    });
    connect(process, &QProcess::errorOccurred, this, [this, id](QProcess::ProcessError error) {
        // Only a failed start is handled here, as no finished signal follows it; a crash does send
        // one and is judged there.
        if (error == QProcess::FailedToStart)
            finish(id, {0, {}, QStringLiteral("не запустилось")});
    });
    // Set later than the worker's own limit: for a timeout of 20 s the worker is told 20 and this
    // fires at 25.
    run->deadline = scheduler_.after(request.timeout + graceSeconds,
                                     [this, id] { finish(id, {0, {}, QStringLiteral("время вышло")}); });

    QStringList arguments{QStringLiteral("--transfer-timeout"), QString::number(request.transferTimeout),
                          QStringLiteral("--timeout"), QString::number(request.timeout),
                          QStringLiteral("--max-bytes"), QString::number(request.maxBytes)};
    if (!request.userAgent.isEmpty())
        arguments << QStringLiteral("--user-agent") << request.userAgent;
    // The address is one argument after "--": no shell, never read as an option.
    arguments << QStringLiteral("--") << QString::fromUtf8(request.url.toEncoded());
    // Started last, with the signals connected and the deadline set, so that no outcome can be
    // missed.
    process->start(program_, arguments, QIODevice::ReadOnly);
    return Handle(this, id);
}

HttpFetch::Run* HttpFetch::find(quint64 id) const
{
    const auto it = std::find_if(runs_.begin(), runs_.end(), [id](const auto& run) { return run->id == id; });
    return it == runs_.end() ? nullptr : it->get();
}

bool HttpFetch::isRunning(quint64 id) const { return find(id) != nullptr; }

void HttpFetch::cancel(quint64 id)
{
    const auto it = std::find_if(runs_.begin(), runs_.end(), [id](const auto& run) { return run->id == id; });
    if (it == runs_.end())
        return;
    // Keeps the Run alive to the end of this function although it has left the list; from here on
    // find() no longer sees the id.
    std::unique_ptr<Run> ended = std::move(*it);
    runs_.erase(it);
    ended->deadline.cancel();
    QProcess* process = ended->process;
    process->disconnect(this);
    // This is the case when finish() was called from the finished signal: no second one would come
    // to trigger the deletion, and the process is still sending, so it is deleted later rather
    // than at once.
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
    } else {
        // Gone once reaped; until then it stays a child, which the destructor waits for.
        connect(process, &QProcess::finished, process, &QObject::deleteLater);
        process->kill();
    }
}

void HttpFetch::finish(quint64 id, Reply reply)
{
    Run* run = find(id);
    if (!run)
        return;
    // Taken out before cancel() destroys the Run. The callback runs last, when the request is no
    // longer listed, so it may start another get().
    std::function<void(const Reply&)> done = std::move(run->done);
    cancel(id);
    if (done)
        done(reply);
}
