#pragma once

#include "platform/core/SerialQueue.h"
#include "platform/log/LogSink.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class Watchdog;

// The diagnostic log on disk: "kestrova.log" with one backup "kestrova.1.log"
// (rotated past about a megabyte) and the ".running" marker that tells the
// next start whether this run ended with a normal quit. Lines are built on the
// caller's thread and written in order on the log's own thread.
class LogFile final : public LogSink {
public:
    struct Config {
        QString folder;
        QString version = QStringLiteral("?");
        QString build = QStringLiteral("?");
        QString system = QStringLiteral("?");
        QString model = QStringLiteral("?");
        std::uint64_t memoryBytes = 0;
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
        // A log holding more bytes than this is rotated.
        std::uint64_t rotationLimit = 1'000'000;
        // Where the system leaves crash reports; this app's reports of a run
        // that did not quit are copied next to the log. None when empty.
        QString crashReportFolder;
        // The process's own log also installs the crash handlers and watches
        // the main thread.
        bool guardsProcess = false;
    };

    // The folder under $XDG_STATE_HOME, this machine's header fields, the
    // crash handlers and the watchdog.
    static Config standardConfig();

    explicit LogFile(Config config);
    // Waits for the lines already handed over.
    ~LogFile() override;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Who starts the log. A guest is a program that shares the log with the
    // copy that runs (the tab host): it writes its header and lines,
    // but the running marker and the previous run's record belong to the
    // running copy, so the guest neither reads, writes nor removes the marker.
    enum class Role { owner, guest };

    // Opens the log and writes the header; as owner it then starts the
    // watchdog, reports a previous run that did not quit, writes the running
    // marker and installs the crash handlers. Only the first call acts.
    void start(Role role = Role::owner);
    // As owner: writes "выход", flushes to disk and removes the running
    // marker. As guest: flushes only.
    void stop();
    // Waits until every line handed over so far is on disk.
    void flush();

    void append(const QString& tag, const QString& items) override;

    bool isStarted() const { return started_; }
    QString folder() const { return config_.folder; }
    QString logPath() const;
    QString backupPath() const;
    QString markerPath() const;
    // The marker text a previous run left behind, found by start(): that run
    // did not end with a normal quit.
    std::optional<QString> previousRunMarker() const { return previousMarker_; }
    // The open log's descriptor for the crash handlers, -1 when there is none.
    int crashFD() const { return crashFD_.load(std::memory_order_acquire); }

    QString headerText() const;

private:
    void writeOnQueue(const QByteArray& line);
    void openOnQueue();
    void reopenRotatedOnQueue();
    void rotateIfBig();

    Config config_;
    bool started_ = false;
    Role role_ = Role::owner;
    std::optional<QString> previousMarker_;
    // Touched only on queue_.
    int fd_ = -1;
    std::uint64_t written_ = 0;
    std::atomic<int> crashFD_{-1};
    std::unique_ptr<Watchdog> watchdog_;
    SerialQueue queue_;
};
