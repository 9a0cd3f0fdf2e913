/*
 * Keeps a simulated uptime and a list of armed tasks, and derives wall time from the uptime passed
 * since the last wall setting. advance() repeatedly takes the earliest due task, moves the clock
 * to it and runs it, so an action sees its own due time and may arm tasks that still run in the
 * same call.
 */
#include "platform/time/VirtualTime.h"

#include <algorithm>
#include <cmath>

VirtualTime::VirtualTime(const QDateTime& start, const QTimeZone& zone)
    : wallMsAtStart_(start.toMSecsSinceEpoch()), zone_(zone)
{
}

QDateTime VirtualTime::defaultStart()
{
    return QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone(QByteArrayLiteral("Europe/Moscow")));
}

QDateTime VirtualTime::now() const
{
    const double elapsed = uptime_ - uptimeAtStart_;
    // Under a zone the system does not know the wall clock still runs, on
    // UTC, as the C library's does.
    return QDateTime::fromMSecsSinceEpoch(wallMsAtStart_ + qint64(std::llround(elapsed * 1000)),
                                          zone_.isValid() ? zone_ : QTimeZone::utc());
}

void VirtualTime::setWallTime(const QDateTime& time)
{
    wallMsAtStart_ = time.toMSecsSinceEpoch();
    // Elapsed time restarts here: set to 12:00 at uptime 1030, the wall clock reads 12:00:05 at
    // 1035.
    uptimeAtStart_ = uptime_;
}

void VirtualTime::arm(const std::shared_ptr<ScheduledTask>& task, double delay)
{
    const double due = uptime_ + std::max(0.0, delay);
    entries_.push_back({due, nextOrder_++, task, due, 0});
}

void VirtualTime::advance(double seconds)
{
    const double target = uptime_ + std::max(0.0, seconds);
    for (;;) {
        std::erase_if(entries_, [](const Entry& e) { return e.task->cancelled; });
        auto next = std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return a.due < b.due || (a.due == b.due && a.order < b.order);
        });
        // Seconds are reals: a task due within a nanosecond of the target is due.
        if (next == entries_.end() || next->due > target + 1e-9)
            break;
        // Copied and erased before the action runs, since the action may arm tasks and so
        // invalidate the iterator.
        Entry entry = *next;
        entries_.erase(next);
        // After a stall the due time may be past: a task due at 1005 with uptime at 1010 runs at
        // 1010, and the clock never steps back.
        uptime_ = std::max(uptime_, entry.due);
        ++runs_;
        auto task = entry.task;
        if (task->repeats) {
            const std::uint64_t run = entry.run + 1;
            // Queued before the action, so a cancel from inside it drops this entry on the next
            // pass. With a first due time of 1000.1 and a period of 0.1, run 2 is due at 1000.1 +
            // 2 * 0.1.
            entries_.push_back({entry.firstDue + double(run) * task->interval, nextOrder_++, task, entry.firstDue, run});
            auto action = task->action; // the action may cancel its own task
            if (action)
                action();
        } else {
            auto action = std::move(task->action);
            // Makes the handle inactive before the action runs, so the action can assign a new
            // timer to it.
            task->cancelled = true;
            if (action)
                action();
        }
    }
    // An action may itself have moved the clock beyond the target.
    uptime_ = std::max(uptime_, target);
}

int VirtualTime::pendingTasks() const
{
    return int(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.task->cancelled; }));
}

double VirtualTime::nextDueIn() const
{
    double earliest = -1;
    for (const Entry& e : entries_)
        if (!e.task->cancelled && (earliest < 0 || e.due - uptime_ < earliest))
            earliest = e.due - uptime_;
    return earliest;
}
