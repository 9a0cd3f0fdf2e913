#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class Scheduler;

// HTTP GETs for the app, each run by the worker program kestrova-fetch
// (FetchProtocol.h) in a process of its own, so Qt Network never loads into
// the app. Only https is fetched (and http to this computer, for tests); no
// cookies, no cache. Main thread only.
class HttpFetch : public QObject {
    Q_OBJECT
public:
    struct Request {
        QUrl url;
        QString userAgent;
        // Given up when nothing arrives for this long (seconds)…
        double transferTimeout = 8;
        // …or when the whole request takes longer.
        double timeout = 60;
        // A longer answer is no answer.
        qint64 maxBytes = 5 * 1024 * 1024;
    };

    struct Reply {
        // The answer's HTTP status (its body whatever the status); 0 when no
        // answer came, and `error` says why, for the log.
        int status = 0;
        QByteArray body;
        QString error;

        bool answered() const { return status > 0; }
    };

    // A request under way. Letting it go (destroyed, reassigned or
    // `cancel`ed) ends the request without its callback.
    class Handle {
    public:
        Handle() = default;
        Handle(Handle&& other) noexcept;
        Handle& operator=(Handle&& other) noexcept;
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;
        ~Handle() { cancel(); }

        void cancel();
        // Started and its callback not yet run.
        bool isActive() const;

    private:
        friend class HttpFetch;
        Handle(HttpFetch* owner, quint64 id) : owner_(owner), id_(id) {}
        QPointer<HttpFetch> owner_;
        quint64 id_ = 0;
    };

    HttpFetch(QString program, Scheduler& scheduler, QObject* parent = nullptr);
    // Ends the requests under way without their callbacks.
    ~HttpFetch() override;

    // `done` runs once on the main thread with the answer or the failure,
    // never after the handle or this object is gone.
    [[nodiscard]] Handle get(const Request& request, std::function<void(const Reply&)> done);
    // Requests started and not ended.
    int running() const { return int(runs_.size()); }

    // The worker beside the app ($KESTROVA_FETCH when set: the build's own
    // program for tests and tools run from elsewhere).
    static QString installedProgram();
    const QString& program() const { return program_; }

private:
    struct Run;
    void finish(quint64 id, Reply reply);
    void cancel(quint64 id);
    bool isRunning(quint64 id) const;
    Run* find(quint64 id) const;

    QString program_;
    Scheduler& scheduler_;
    std::vector<std::unique_ptr<Run>> runs_;
    quint64 nextId_ = 1;
};
