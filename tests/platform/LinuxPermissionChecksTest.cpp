/*
 * Checks how missing desktop services are reported: the tray host on the session bus, and system
 * services and the location service, mostly against private buses. Each question is asked with a
 * callback from Asked, which records the answer and whether it came before the question had
 * returned. An answer holding no text means that nothing is missing; otherwise it holds the text
 * to show. Where a bus is connected, the test marks the question as returned and then turns the
 * event loop until the answer comes. Connections that were never opened play the absent buses.
 */
#include "platform/linux/LinuxPermissionChecks.h"

#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QObject>

#include <gtest/gtest.h>

namespace {

// A stand-in for the StatusNotifier watcher: says whether a host is there,
// or, hung, never answers.
class FakeWatcher final : public QDBusVirtualObject {
public:
    bool host = true;
    bool hung = false;

    QString introspect(const QString&) const override { return {}; }
    // Only property reads are handled; returning false leaves any other call to Qt D-Bus. The flag
    // is wrapped in a QDBusVariant because the reply to a property Get carries a variant, not a
    // bare boolean.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != QLatin1String("Get"))
            return false;
        if (hung) {
            // Marking the reply as delayed keeps Qt from sending one of its own, and returning
            // true claims the call, so the caller hears nothing at all.
            message.setDelayedReply(true);
            return true;
        }
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(host))));
        return true;
    }
};

// Any object will do: only the name's owner is asked about.
class Present final : public QObject {};

// The answer as it comes; never before the question returns.
struct Asked {
    bool returned = false;
    bool early = false;
    // The outer optional tells whether an answer came, the inner one whether something is missing.
    // An outer value with an empty inner one thus means "answered, nothing missing".
    std::optional<std::optional<QString>> answer;

    PermissionChecks::Answer taker()
    {
        // The callback keeps a pointer to this object, so an Asked must stay in place until its
        // answer has arrived.
        return [this](std::optional<QString> missing) {
            early = !returned;
            answer = std::move(missing);
        };
    }
    // Turns the event loop for ten seconds at most. A check that gives up on a silent service must
    // do so within that time, or the wait returns false.
    bool wait()
    {
        const QDeadlineTimer deadline(10'000);
        while (!answer && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return answer.has_value();
    }
};

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString noTray = QString::fromUtf8("нет области значков (в GNOME — расширение AppIndicator)");

TEST(LinuxPermissionChecks, TheTrayAnswerFollowsTheWatcherAndNeverHoldsUpTheAsker)
{
    // The hung case has a name and a host, so its missing text can come only from the silence, not
    // from what the watcher would have said.
    const struct {
        const char* name;
        bool offered;
        bool host;
        bool hung;
        std::optional<QString> missing;
    } cases[] = {
        {"a host is registered", true, true, false, std::nullopt},
        {"a watcher without a host", true, false, false, noTray},
        {"no watcher", false, false, false, noTray},
        {"a watcher that never answers", true, true, true, noTray},
    };
    for (const auto& c : cases) {
        // The watcher is declared before the bus, so it is destroyed after the bus that offers it.
        // Both are new in each pass, and no name is left over from the case before.
        FakeWatcher watcher;
        watcher.host = c.host;
        watcher.hung = c.hung;
        PrivateBus session;
        ASSERT_FALSE(session.address().isEmpty()) << "dbus-daemon";
        if (c.offered) {
            ASSERT_TRUE(session.offer(watcherService, QStringLiteral("/StatusNotifierWatcher"), &watcher)) << c.name;
        }
        LinuxPermissionChecks checks(session.client(), QDBusConnection(QStringLiteral("no system bus")));
        Asked asked;
        checks.trayHost(asked.taker());
        // Set only after the call is back: an answer delivered inside trayHost() would find it
        // false and be recorded as early.
        asked.returned = true;
        ASSERT_TRUE(asked.wait()) << c.name;
        EXPECT_FALSE(asked.early) << c.name;
        EXPECT_EQ(*asked.answer, c.missing) << c.name;
    }
}

TEST(LinuxPermissionChecks, SystemServicesNameWhatDoesNotRunOnTheSystemBus)
{
    {
        LinuxPermissionChecks none(QDBusConnection(QStringLiteral("no session bus")),
                                   QDBusConnection(QStringLiteral("no system bus")));
        Asked asked;
        none.systemServices(asked.taker());
        // There is no wait here: with both buses disconnected, the answer must already be there
        // when the call returns.
        ASSERT_TRUE(asked.answer);
        EXPECT_EQ(*asked.answer, QString::fromUtf8("не отвечают: сеансовая шина, системная шина"));
    }

    // One bus stands in for both.
    Present logind;
    // Only logind is offered on it, so UPower is the one name expected in the answer.
    PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon";
    ASSERT_TRUE(bus.offer(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"), &logind));
    LinuxPermissionChecks checks(bus.client(QStringLiteral("session")), bus.client(QStringLiteral("system")));
    Asked asked;
    checks.systemServices(asked.taker());
    asked.returned = true;
    ASSERT_TRUE(asked.wait());
    EXPECT_FALSE(asked.early);
    EXPECT_EQ(*asked.answer, QString::fromUtf8("не отвечают: UPower"));
}

// The weather's place comes from GeoClue: the row may offer to ask only
// where the system bus has it (running, or started by the bus).
TEST(LinuxPermissionChecks, TheLocationServiceIsGeoClueOnTheSystemBus)
{
    const QString noGeoClue = QString::fromUtf8("нет службы GeoClue");
    {
        LinuxPermissionChecks none(QDBusConnection(QStringLiteral("no session bus")),
                                   QDBusConnection(QStringLiteral("no system bus")));
        Asked asked;
        none.locationService(asked.taker());
        ASSERT_TRUE(asked.answer);
        EXPECT_EQ(*asked.answer, noGeoClue) << "no system bus";
    }
    for (const bool offered : {false, true}) {
        Present geoClue;
        PrivateBus bus;
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon";
        if (offered) {
            ASSERT_TRUE(bus.offer(QStringLiteral("org.freedesktop.GeoClue2"),
                                  QStringLiteral("/org/freedesktop/GeoClue2/Manager"), &geoClue));
        }
        LinuxPermissionChecks checks(bus.client(QStringLiteral("session")), bus.client(QStringLiteral("system")));
        Asked asked;
        checks.locationService(asked.taker());
        asked.returned = true;
        ASSERT_TRUE(asked.wait()) << offered;
        EXPECT_FALSE(asked.early) << offered;
        // The text is wrapped in an optional because both branches of the conditional need a
        // common type with nullopt.
        EXPECT_EQ(*asked.answer, offered ? std::nullopt : std::optional(noGeoClue)) << offered;
    }
}

} // namespace
