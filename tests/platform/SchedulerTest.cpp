/*
 * Pins down the scheduler's rules on a clock that moves only when a test moves it, so no test
 * waits in real time. Tasks are scheduled with after, every or post, and then advance runs those
 * that fall due, in order of time. A task from after or every lives as long as its handle, while a
 * posted block depends on its owner object instead.
 */
#include "support/VirtualTime.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(Scheduler, RunsDueTasksInTimeOrderAndFirstScheduledFirstWhenEqual)
{
    VirtualTime time;
    QStringList order;
    // The handles are kept in variables because a dropped handle would cancel its task at once.
    auto late = time.after(2.0, [&] { order << QStringLiteral("late"); });
    auto first = time.after(1.0, [&] { order << QStringLiteral("first"); });
    auto second = time.after(1.0, [&] { order << QStringLiteral("second"); });

    time.advance(0.999);
    EXPECT_TRUE(order.isEmpty());
    time.advance(0.001);
    EXPECT_EQ(order, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    time.advance(5);
    EXPECT_EQ(order.last(), QStringLiteral("late"));
}

TEST(Scheduler, TaskSeesTheClockAtItsOwnDueTime)
{
    VirtualTime time;
    const double start = time.uptime();
    const QDateTime wallStart = time.now();
    double seenUptime = 0;
    QDateTime seenWall;
    auto task = time.after(1.5, [&] {
        // Although the clock is advanced by 10 in one go, it stands at 1.5 while this task runs
        // and reaches 10 only afterwards.
        seenUptime = time.uptime();
        seenWall = time.now();
    });
    time.advance(10);
    EXPECT_DOUBLE_EQ(seenUptime - start, 1.5);
    EXPECT_EQ(wallStart.msecsTo(seenWall), 1500);
    EXPECT_DOUBLE_EQ(time.uptime() - start, 10);
}

TEST(Scheduler, RepeatingTaskRunsOnItsPeriodWithoutDrift)
{
    VirtualTime time;
    const double start = time.uptime();
    std::vector<double> runs;
    auto tick = time.every(0.1, [&] { runs.push_back(time.uptime() - start); }, 0.01);
    time.advance(1.0);
    ASSERT_EQ(runs.size(), 10u);
    // 0.1 has no exact binary form, so the tenth run is compared with a tolerance. An error that
    // grew with each period would show here.
    EXPECT_NEAR(runs.back(), 1.0, 1e-9);
    EXPECT_TRUE(tick.isActive());
}

TEST(Scheduler, CancelledTasksNeverRun)
{
    VirtualTime time;
    int oneShot = 0, repeating = 0;
    auto a = time.after(1, [&] { ++oneShot; });
    auto b = time.every(1, [&] { ++repeating; });
    time.advance(1.5);
    b.cancel();
    // This one has already run at 1, so cancelling it changes nothing. The repeating task ran at 1
    // too and is stopped before its next turn at 2.
    a.cancel();
    time.advance(5);
    EXPECT_EQ(oneShot, 1);
    EXPECT_EQ(repeating, 1);
    EXPECT_FALSE(b.isActive());
    EXPECT_EQ(time.pendingTasks(), 0);
}

TEST(Scheduler, ARepeatingTaskMayCancelItselfFromItsAction)
{
    VirtualTime time;
    int runs = 0;
    // Declared before the task is made, so that the action can capture it and cancel through it.
    TimerHandle handle;
    handle = time.every(1, [&] {
        if (++runs == 3)
            handle.cancel();
    });
    time.advance(10);
    EXPECT_EQ(runs, 3);
}

TEST(Scheduler, DroppingOrReplacingTheHandleCancels)
{
    VirtualTime time;
    int runs = 0;
    {
        // The handle goes at the closing brace, before the clock has moved, so its task must not
        // add 1 to the total.
        auto handle = time.after(1, [&] { ++runs; });
    }
    TimerHandle kept = time.after(1, [&] { runs += 10; });
    kept = time.after(2, [&] { runs += 100; }); // replaces, so cancels, the first
    time.advance(3);
    EXPECT_EQ(runs, 100);
}

TEST(Scheduler, OneShotHandleIsInactiveOnceItHasRun)
{
    VirtualTime time;
    auto handle = time.after(1, [] {});
    EXPECT_TRUE(handle.isActive());
    time.advance(1);
    EXPECT_FALSE(handle.isActive());
}

TEST(Scheduler, PostedBlockIsDroppedWhenItsOwnerIsGone)
{
    VirtualTime time;
    int runs = 0;
    auto owner = std::make_unique<QObject>();
    QObject keeper;
    time.post(1, owner.get(), [&] { ++runs; });
    time.post(1, &keeper, [&] { runs += 10; });
    // Both blocks are due at 1, and the owner of the first is destroyed before then. A total of 11
    // would mean its block ran anyway.
    owner.reset();
    time.advance(2);
    EXPECT_EQ(runs, 10);
}

TEST(Scheduler, TasksScheduledByATaskRunInTheSameAdvanceWhenDue)
{
    VirtualTime time;
    QStringList order;
    // Kept outside the action: a handle local to it would be destroyed on return and cancel the
    // inner task.
    TimerHandle inner;
    auto outer = time.after(1, [&] {
        order << QStringLiteral("outer");
        // Counted from the outer task's own time, so due at 1 + 0.5 = 1.5, just within the advance
        // below.
        inner = time.after(0.5, [&] { order << QStringLiteral("inner"); });
    });
    time.advance(1.5);
    EXPECT_EQ(order, (QStringList{QStringLiteral("outer"), QStringLiteral("inner")}));
}

TEST(Scheduler, ZeroDelayRunsOnTheNextAdvance)
{
    VirtualTime time;
    bool ran = false;
    auto now = time.after(0, [&] { ran = true; });
    // Even with no delay the action is not run from inside after; it waits until the due tasks are
    // run.
    EXPECT_FALSE(ran);
    time.runDue();
    EXPECT_TRUE(ran);
}

} // namespace
