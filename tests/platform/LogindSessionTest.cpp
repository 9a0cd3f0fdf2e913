/*
 * Drives a LogindSession with D-Bus signals and counts the four events it makes of them: screens
 * asleep, screens awake, session left, session back. A private bus carries a fake logind that
 * answers the session's first questions; after that the tests send signals from the service side
 * and read the counts from spies. The fake has to be on the bus, with its flags set, before watch
 * makes the session, because the starting state is asked for then. Where a step should cause no
 * event, a sleep and wake pair sent behind it shows that it has been handled.
 */
#include "platform/linux/LogindSession.h"
#include "support/LogCapture.h"
#include "support/PrivateBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What a test waits for comes at once on a quiet machine; the bound is for a
// fully loaded, swapping one: only a fault reaches it.
constexpr int eventually = 60'000;

// The names and paths that logind itself uses on the system bus. The fake answers under them, and
// the tests send their signals from them.
const QString service = QStringLiteral("org.freedesktop.login1");
const QString managerPath = QStringLiteral("/org/freedesktop/login1");
const QString manager = QStringLiteral("org.freedesktop.login1.Manager");
const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/_32");
const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");

// A stand-in for systemd-logind: one session, found by process or, when
// that fails, as the user's display session.
class FakeLogind final : public QDBusVirtualObject {
public:
    // The tests set these before watch. The fake reads them on its own thread and without a lock,
    // so they should not be changed once a session is asking.
    bool knowsProcess = true;
    bool active = true;
    bool lockedHint = false;

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        if (message.interface() == manager && member == QLatin1String("GetSessionByPID")) {
            // The error reply is what sends the session to its second way, the user's display
            // session.
            connection.send(knowsProcess ? message.createReply(QVariant::fromValue(QDBusObjectPath(sessionPath)))
                                         : message.createErrorReply(QStringLiteral("org.freedesktop.login1.NoSessionForPID"),
                                                                    QStringLiteral("no session")));
            return true;
        }
        if (message.interface() == properties && member == QLatin1String("Get")) {
            // Get carries the interface first and the property's name second, hence index 1.
            const QString name = message.arguments().value(1).toString();
            QVariant value;
            if (message.path() == sessionPath && name == QLatin1String("Active"))
                value = active;
            else if (message.path() == sessionPath && name == QLatin1String("LockedHint"))
                value = lockedHint;
            else if (message.path().endsWith(QLatin1String("/user/self")) && name == QLatin1String("Display")) {
                // Display is a structure of the session's id and its object path, so it has to be
                // written field by field between beginStructure and endStructure.
                QDBusArgument display;
                display.beginStructure();
                display << QStringLiteral("32") << QDBusObjectPath(sessionPath);
                display.endStructure();
                value = QVariant::fromValue(display);
            }
            // A property that no branch filled in is still invalid here and is answered with an
            // error, so the caller is not left waiting. A found one is wrapped once more, because
            // Get returns a variant.
            connection.send(value.isValid() ? message.createReply(QVariant::fromValue(QDBusVariant(value)))
                                            : message.createErrorReply(QDBusError::UnknownProperty, name));
            return true;
        }
        return false;
    }
};

// A private bus with the fake logind on it, standing in for both the system
// and the session bus. The fake answers on a thread of its own, as the real
// one would from its own process, while the watcher waits for its replies.
class LogindSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a bus no test here can run, and an assertion that fails in SetUp keeps the test
        // body from starting.
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon is needed";
        ASSERT_TRUE(bus.offer(service, managerPath, &logind));
    }

    // The session goes first, while the spies, the bus and the fake are still there.
    void TearDown() override { session.reset(); }

    // Kept out of SetUp so that a test can first change the fake, take its name off the bus or
    // start a log capture. One connection serves as both the system and the session bus. The first
    // spy is what makes the session go to the bus.
    void watch()
    {
        const QDBusConnection client = bus.client();
        session = std::make_unique<LogindSession>(client, client);
        sleeps = std::make_unique<QSignalSpy>(session.get(), &SessionEvents::screensDidSleep);
        wakes = std::make_unique<QSignalSpy>(session.get(), &SessionEvents::screensDidWake);
        resigns = std::make_unique<QSignalSpy>(session.get(), &SessionEvents::sessionDidResignActive);
        returns = std::make_unique<QSignalSpy>(session.get(), &SessionEvents::sessionDidBecomeActive);
    }

    void send(const QString& path, const QString& interface, const QString& name, const QVariantList& arguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
        signal.setArguments(arguments);
        // Everything is sent from one connection, and D-Bus keeps the order of one sender's
        // messages; settle depends on that.
        bus.services().send(signal);
    }
    void sessionChanged(const QVariantMap& changed)
    {
        // PropertiesChanged carries the interface, the new values and a list of names without
        // values, here empty.
        send(sessionPath, properties, QStringLiteral("PropertiesChanged"),
             {sessionInterface, changed, QStringList()});
    }
    // Signals arrive in the order sent; a round trip behind them shows they are all in.
    void settle()
    {
        // Works only while the screens count as awake and no screen saver is on; otherwise the
        // pair sent here would bring no wake, and the wait would run to its bound.
        const qsizetype before = wakes->size();
        send(managerPath, manager, QStringLiteral("PrepareForSleep"), {true});
        send(managerPath, manager, QStringLiteral("PrepareForSleep"), {false});
        while (wakes->size() == before)
            ASSERT_TRUE(wakes->wait(eventually));
        // The pair's own events are taken off again, so that the counts show just what the test
        // caused.
        sleeps->removeLast();
        wakes->removeLast();
    }
    // The counts of sleep, wake, resign and return seen so far.
    std::array<qsizetype, 4> seen() const { return {sleeps->size(), wakes->size(), resigns->size(), returns->size()}; }

    FakeLogind logind;
    // Made after the fake it offers, and gone before it.
    PrivateBus bus;
    // Empty until watch, or until a test makes a session of its own; the spies below are empty
    // until watch as well.
    std::unique_ptr<LogindSession> session;
    std::unique_ptr<QSignalSpy> sleeps, wakes, resigns, returns;
};

using Counts = std::array<qsizetype, 4>;

TEST_F(LogindSessionTest, SuspendAndResumeAreTheScreensSleepingAndWaking)
{
    watch();
    send(managerPath, manager, QStringLiteral("PrepareForSleep"), {true});
    // The wait ends on an event that comes while it runs, so the resume is sent after the sleep
    // has been seen.
    ASSERT_TRUE(sleeps->wait(eventually));
    send(managerPath, manager, QStringLiteral("PrepareForSleep"), {false});
    ASSERT_TRUE(wakes->wait(eventually));
    EXPECT_EQ(seen(), (Counts{1, 1, 0, 0}));
}

TEST_F(LogindSessionTest, TheScreenSaverSleepsTheScreensUntilBothItAndSuspendAreOver)
{
    watch();
    send(QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver"),
         QStringLiteral("ActiveChanged"), {true});
    send(managerPath, manager, QStringLiteral("PrepareForSleep"), {true});
    send(managerPath, manager, QStringLiteral("PrepareForSleep"), {false});
    send(QStringLiteral("/org/gnome/ScreenSaver"), QStringLiteral("org.gnome.ScreenSaver"),
         QStringLiteral("ActiveChanged"), {false});
    // The saver's start is the one sleep, and the suspend adds none. The resume brings no wake, as
    // the saver is still on; its end does. The start came under the freedesktop name and the end
    // under the GNOME one, so both must feed one state. Waiting for the last event is enough,
    // since the others were sent before it.
    ASSERT_TRUE(wakes->wait(eventually));
    EXPECT_EQ(seen(), (Counts{1, 1, 0, 0})) << "one sleep, one wake, however many sources overlap";
}

TEST_F(LogindSessionTest, TheSessionIsInFrontWhileActiveAndUnlocked)
{
    watch();
    // Each step: what logind says, then the resigns and returns seen by then.
    struct Step {
        QVariantMap changed;
        qsizetype resigns;
        qsizetype returns;
    };
    // The counts are running totals. In front means active and not locked: the lock in the third
    // step is the second leaving, the two Active changes under it alter nothing, IdleHint is
    // ignored, and the unlock brings the second return.
    const Step steps[] = {
        {{{QStringLiteral("Active"), false}}, 1, 0},
        {{{QStringLiteral("Active"), true}}, 1, 1},
        {{{QStringLiteral("LockedHint"), true}}, 2, 1},
        {{{QStringLiteral("Active"), false}}, 2, 1},
        {{{QStringLiteral("Active"), true}}, 2, 1},
        {{{QStringLiteral("IdleHint"), true}}, 2, 1},
        {{{QStringLiteral("LockedHint"), false}}, 2, 2},
    };
    for (const Step& step : steps) {
        sessionChanged(step.changed);
        // Several steps expect no event, so there is nothing to wait for but the pair sent behind
        // them.
        settle();
        EXPECT_EQ(resigns->size(), step.resigns) << step.changed.firstKey().toStdString();
        EXPECT_EQ(returns->size(), step.returns) << step.changed.firstKey().toStdString();
    }
}

TEST_F(LogindSessionTest, LockAndUnlockRequestsCountAsLeavingAndReturning)
{
    watch();
    // A request alone is enough: no LockedHint change goes with it here.
    send(sessionPath, sessionInterface, QStringLiteral("Lock"), {});
    ASSERT_TRUE(resigns->wait(eventually));
    send(sessionPath, sessionInterface, QStringLiteral("Unlock"), {});
    ASSERT_TRUE(returns->wait(eventually));
    EXPECT_EQ(seen(), (Counts{0, 0, 1, 1}));
}

TEST_F(LogindSessionTest, ASessionInactiveAtStartReturnsWhenItBecomesActive)
{
    // The session has to ask for the starting state. If it took itself for active, the signal
    // below would be no change and no return would come. Being inactive from the start is not
    // reported as a leaving.
    logind.active = false;
    watch();
    sessionChanged({{QStringLiteral("Active"), true}});
    ASSERT_TRUE(returns->wait(eventually));
    EXPECT_EQ(seen(), (Counts{0, 0, 0, 1}));
}

TEST_F(LogindSessionTest, AProcessOutsideASessionFollowsTheUsersDisplaySession)
{
    logind.knowsProcess = false;
    LogCapture log;
    watch();
    sessionChanged({{QStringLiteral("Active"), false}});
    ASSERT_TRUE(resigns->wait(eventually));
    // Finding the session by the second way is no trouble worth a line in the log.
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(LogindSessionTest, WithoutLogindItSaysSoOnceAndStillHearsTheScreenSaver)
{
    // The name goes while the bus stays, so the questions to logind fail but the connection still
    // carries the screen saver's signals.
    bus.services().unregisterService(service);
    LogCapture log;
    watch();
    // Read right after watch without any wait: the search for the session is over, and its failure
    // noted, by the time the spies are made.
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("session|сеанс logind не найден: смена сеанса не отслеживается")});
    send(QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver"),
         QStringLiteral("ActiveChanged"), {true});
    ASSERT_TRUE(sleeps->wait(eventually));
}

TEST_F(LogindSessionTest, NoBusIsReachedUntilSomethingListens)
{
    int reached = 0;
    const QDBusConnection client = bus.client();
    // Counts how often a bus is asked for; both buses below share the counter.
    const LazyBus::Connect counted = [&reached, client] {
        ++reached;
        return client;
    };
    session = std::make_unique<LogindSession>(LazyBus(counted), LazyBus(counted));
    QObject other;
    QObject::connect(session.get(), &QObject::destroyed, &other, [] {});
    EXPECT_EQ(reached, 0) << "made, and only its QObject side watched";

    QSignalSpy locks(session.get(), &SessionEvents::sessionDidResignActive);
    // One for each of the two buses. The lock request below then shows that this late start does
    // hear logind.
    EXPECT_EQ(reached, 2);
    send(sessionPath, sessionInterface, QStringLiteral("Lock"), {});
    ASSERT_TRUE(locks.wait(eventually));
    QSignalSpy sleeps(session.get(), &SessionEvents::screensDidSleep);
    EXPECT_EQ(reached, 2) << "once, whatever listens later";
}

TEST(LogindSessionWithoutBus, SaysSoOnceAndGoesOn)
{
    LogCapture log;
    // Nothing listens at this path, so the connection exists but is not connected.
    const QDBusConnection none = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                               QStringLiteral("none"));
    ASSERT_FALSE(none.isConnected());
    LogindSession session(none, none);
    QSignalSpy sleeps(&session, &SessionEvents::screensDidSleep);
    QSignalSpy wakes(&session, &SessionEvents::screensDidWake);
    // Two listeners and two dead buses still give one line, the one about the system bus.
    EXPECT_EQ(log.lines(),
              QStringList{QStringLiteral("session|нет системной шины D-Bus: сон и смена сеанса не отслеживаются")});
}

} // namespace
