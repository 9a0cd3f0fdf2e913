// The real scheduler on Qt timers: only what virtual time cannot show, with
// the shortest waits that prove it.

#include "platform/time/Scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Returns when the condition holds or after five seconds, without telling which, so callers check
// the outcome again themselves.
void processUntil(const std::function<bool()>& done)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
}

TEST(QtScheduler, RunsPostedBlocksOnlyWhileTheirOwnerLives)
{
    QtScheduler scheduler;
    int runs = 0;
    auto gone = std::make_unique<QObject>();
    QObject alive;
    scheduler.post(0, gone.get(), [&] { runs += 1; });
    scheduler.post(0, &alive, [&] { runs += 10; });
    // The owner goes after its block is posted but before the event loop can run it. A total of 11
    // would mean the orphaned block ran as well.
    gone.reset();
    processUntil([&] { return runs >= 10; });
    EXPECT_EQ(runs, 10);
}

TEST(QtScheduler, CancelStopsARepeatingTimer)
{
    QtScheduler scheduler;
    int runs = 0;
    TimerHandle handle;
    handle = scheduler.every(0.001, [&] {
        if (++runs == 3)
            handle.cancel();
    });
    processUntil([&] { return runs >= 3; });
    // Twenty milliseconds is many periods of the 1 ms timer, so one that survived its cancel would
    // push the count past 3 before the marker ends.
    auto marker = scheduler.after(0.02, [] {});
    processUntil([&] { return !marker.isActive(); });
    EXPECT_EQ(runs, 3);
}

} // namespace
