/*
 * Checks that the network watcher reports a lost or restored connection just once it has lasted 3
 * s, and keeps quiet about short drops. Reachability reports go in through a fake, virtual time is
 * advanced past the delay, and the tests compare the delivered calls with the log. The two can
 * differ: a change may be logged and remembered without being delivered, and what was remembered
 * decides whether the next report counts as a change.
 */
#include "system/watchers/NetworkWatcher.h"

#include "platform/desktop/SessionEvents.h"
#include "support/FakeNetworkReachability.h"
#include "support/LogCapture.h"
#include "support/ScopedDefaults.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

namespace {

struct NetworkWatcherTest : ::testing::Test {
    ScopedDefaults defaults;
    VirtualTime time;
    FakeNetworkReachability network;
    SessionEvents session;
    LogCapture log;
    NetworkWatcher watcher{network, session, time, time};
    QList<bool> calls;

    NetworkWatcherTest()
    {
        watcher.onChange = [this](bool online) { calls.append(online); };
        watcher.start();
        // The first report after the start sets the state that later ones are compared with, so it
        // must neither be delivered nor logged.
        network.report(true);
    }
    QStringList logged() const { return log.lines(QStringLiteral("net")); }
};

TEST_F(NetworkWatcherTest, TheStateAtTheStartIsNeverReported)
{
    time.advance(10);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(logged().isEmpty());
}

TEST_F(NetworkWatcherTest, AShortDropSaysNothingALongOneIsToldBothWays)
{
    time.advance(20);
    network.report(false);
    time.advance(2);
    network.report(true);
    time.advance(10);
    EXPECT_TRUE(calls.isEmpty()) << "off for 2 s";
    EXPECT_TRUE(logged().isEmpty());

    network.report(false);
    // Stops just short of the 3 s, then the next step reaches them exactly, which pins the delay
    // from both sides.
    time.advance(2.99);
    EXPECT_TRUE(calls.isEmpty());
    time.advance(0.01);
    EXPECT_EQ(calls, QList<bool>{false});
    time.advance(2);
    network.report(true);
    time.advance(3);
    EXPECT_EQ(calls, (QList<bool>{false, true}));
    EXPECT_EQ(logged(), (QStringList{QStringLiteral("пропала"), QStringLiteral("вернулась")}));
}

TEST_F(NetworkWatcherTest, ALossJustAfterWakeIsLoggedButNotDelivered)
{
    time.advance(100);
    Q_EMIT session.screensDidWake();
    // The loss is reported 10 s after the wake and has lasted long enough at 13 s, yet it isn't
    // delivered. The return below settles 21 s after the wake and is.
    time.advance(10);
    network.report(false);
    time.advance(3);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(logged(), QStringList{QStringLiteral("пропала")});
    time.advance(5);
    network.report(true);
    time.advance(3);
    EXPECT_EQ(calls, QList<bool>{true}) << "the remembered state is offline, so the return is normal";
}

TEST_F(NetworkWatcherTest, WithTheSwitchOffChangesAreLoggedAndRememberedOnly)
{
    time.advance(20);
    defaults->set(QStringLiteral("setting.network"), false);
    network.report(false);
    time.advance(3);
    defaults->set(QStringLiteral("setting.network"), true);
    // Repeats offline with the switch back on. If the change had not been remembered while the
    // switch was off, this would be delivered as a fresh loss.
    network.report(false);
    time.advance(3);
    EXPECT_TRUE(calls.isEmpty()) << "offline was remembered: no change";
    EXPECT_EQ(logged(), QStringList{QStringLiteral("пропала")});
}

TEST(NetworkWatcherWithoutService, StaysQuiet)
{
    VirtualTime time;
    FakeNetworkReachability network;
    network.available = false;
    SessionEvents session;
    NetworkWatcher watcher{network, session, time, time};
    watcher.start();
    // Even when the service is unavailable, a second start doesn't ask it again.
    watcher.start();
    EXPECT_EQ(network.starts, 1);
}

} // namespace
