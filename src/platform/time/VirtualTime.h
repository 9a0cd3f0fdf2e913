#pragma once

#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Virtual time for tests and headless simulations: the clock stands still
// until advance() moves it, running every task that falls due on the way, in
// time order (the one scheduled first when two are due together).
class VirtualTime final : public Clock, public Scheduler {
public:
    // Starts on a Monday morning in Moscow unless told otherwise.
    explicit VirtualTime(const QDateTime& start = defaultStart(),
                         const QTimeZone& zone = QTimeZone(QByteArrayLiteral("Europe/Moscow")));

    double uptime() const override { return uptime_; }
    QDateTime now() const override;
    QTimeZone timeZone() const override { return zone_; }

    void advance(double seconds);
    // Runs what is due now without moving the clock.
    void runDue() { advance(0); }
    // Moves the clock and runs nothing, as a main thread held up elsewhere:
    // what fell due meanwhile runs late, at the next advance().
    void stall(double seconds) { uptime_ += std::max(0.0, seconds); }
    // Moves the wall clock only, as when the user sets the system time.
    void setWallTime(const QDateTime& time);
    void setTimeZone(const QTimeZone& zone) { zone_ = zone; }

    // Tasks still waiting (cancelled ones not counted).
    int pendingTasks() const;
    // Seconds until the next waiting task runs; -1 when none waits.
    double nextDueIn() const;
    // Runs so far, each of a repeating task's counted: the times a real
    // scheduler would have woken its thread.
    std::uint64_t runs() const { return runs_; }

    static QDateTime defaultStart();

protected:
    void arm(const std::shared_ptr<ScheduledTask>& task, double delay) override;

private:
    struct Entry {
        double due;
        std::uint64_t order;
        std::shared_ptr<ScheduledTask> task;
        // A repeating task's runs are counted from its first due time, so
        // periods like 0.1 s add up without drift.
        double firstDue;
        std::uint64_t run;
    };

    double uptime_ = 1000;
    qint64 wallMsAtStart_;
    double uptimeAtStart_ = 1000;
    QTimeZone zone_;
    std::uint64_t nextOrder_ = 0;
    std::uint64_t runs_ = 0;
    std::vector<Entry> entries_;
};
