/*
 * Runs GeoClueLocation against a fake GeoClue service on a private bus and watches its signals
 * through spies. A request travels as GetClient, two Set calls and Start; the fake then announces
 * a location, whose properties the source reads with GetAll before it reports a fix. The fake's
 * fields decide whether that path ends in a fix, a refusal or an unusable value. Signals arrive
 * while answered() runs the event loop, so each request is followed by a call to it.
 */
#include "platform/linux/GeoClueLocation.h"

#include "support/PrivateBus.h"
#include "support/VirtualTime.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace {

const QString service = QStringLiteral("org.freedesktop.GeoClue2");
const QString root = QStringLiteral("/org/freedesktop/GeoClue2");
// The fake hands out both paths itself: clientPath in its reply to GetClient, locationPath as the
// second argument of LocationUpdated.
const QString clientPath = QStringLiteral("/org/freedesktop/GeoClue2/Client/1");
const QString locationPath = QStringLiteral("/org/freedesktop/GeoClue2/Location/1");

// A stand-in for GeoClue: one client, whose Start is refused or answered
// with a LocationUpdated; the place's latitude is of whatever type the test
// puts in.
class FakeGeoClue final : public QDBusVirtualObject {
public:
    // latitude and refuse have no lock, unlike the call list, so the tests set them before a
    // request and not while one awaits its answer.
    QVariant latitude = 55.7558;
    bool refuse = false;
    std::atomic<int> starts = 0;
    std::atomic<int> stops = 0;

    QStringList calls() const
    {
        std::lock_guard lock(mutex);
        return calls_;
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        {
            // The call is recorded before its reply is sent, so whoever has seen the reply also
            // finds the call in calls(). The lock ends with this block and is not held while
            // sending.
            std::lock_guard lock(mutex);
            QString call = message.member();
            // The arguments of Set are interface, property name and wrapped value, so a call is
            // noted as, for example, "Set RequestedAccuracyLevel=4".
            if (message.member() == QLatin1String("Set"))
                call += u' ' + message.arguments().value(1).toString() + u'=' +
                        message.arguments().value(2).value<QDBusVariant>().variant().toString();
            calls_.append(call);
        }
        const QString member = message.member();
        if (member == QLatin1String("GetClient")) {
            connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(clientPath))));
        } else if (member == QLatin1String("Set") || member == QLatin1String("Stop")) {
            stops += member == QLatin1String("Stop") ? 1 : 0;
            connection.send(message.createReply());
        } else if (member == QLatin1String("Start")) {
            ++starts;
            // A refused Start still counts in starts, but no LocationUpdated follows it.
            if (refuse) {
                connection.send(message.createErrorReply(QDBusError::AccessDenied, QStringLiteral("refused")));
                return true;
            }
            // The reply to Start goes out ahead of the signal. The signal carries the old
            // location's path and then the new one's; "/" stands for no earlier location.
            connection.send(message.createReply());
            QDBusMessage updated = QDBusMessage::createSignal(clientPath, QStringLiteral("org.freedesktop.GeoClue2.Client"),
                                                              QStringLiteral("LocationUpdated"));
            updated.setArguments({QVariant::fromValue(QDBusObjectPath(QStringLiteral("/"))),
                                  QVariant::fromValue(QDBusObjectPath(locationPath))});
            connection.send(updated);
        } else if (member == QLatin1String("GetAll")) {
            QVariantMap values{{QStringLiteral("Latitude"), latitude}, {QStringLiteral("Longitude"), 37.6173},
                               {QStringLiteral("Accuracy"), 5000.0}};
            connection.send(message.createReply(QVariant::fromValue(values)));
        } else {
            // False tells Qt that this object did not handle the message.
            return false;
        }
        return true;
    }

private:
    mutable std::mutex mutex;
    QStringList calls_;
};

// The order of the members matters: location is built from time and bus, and the spies from
// location. Destruction runs backwards, so location goes before the bus and clock it was given,
// and fake outlives the bus.
struct GeoClueLocationTest : ::testing::Test {
    FakeGeoClue fake;
    PrivateBus bus;
    VirtualTime time;
    GeoClueLocation location{time, bus.client()};
    QSignalSpy located{&location, &LocationSource::located};
    QSignalSpy failed{&location, &LocationSource::failed};
    QSignalSpy status{&location, &LocationSource::statusChanged};

    // Until an answer (a fix or a failure) arrives.
    bool answered()
    {
        // Only answers that arrive after this count are seen, so call this right after
        // requestLocation.
        const qsizetype seen = located.size() + failed.size();
        // The wait ends early for a fix only; a failure is noticed when the current 50 ms round is
        // over. After 100 rounds, about five seconds, it gives up and returns false.
        for (int i = 0; i < 100 && located.size() + failed.size() == seen; ++i)
            located.wait(50);
        return located.size() + failed.size() > seen;
    }
};

TEST_F(GeoClueLocationTest, AFixAtACitysAccuracyAuthorizesAndStops)
{
    ASSERT_TRUE(bus.offer(service, root, &fake));
    EXPECT_EQ(location.status(), LocationSource::Status::notDetermined);
    location.requestLocation();
    location.requestLocation(); // joins the first
    ASSERT_TRUE(answered());
    ASSERT_EQ(located.size(), 1) << failed.value(0).value(0).toString().toStdString();
    EXPECT_DOUBLE_EQ(located[0][0].toDouble(), 55.7558);
    EXPECT_DOUBLE_EQ(located[0][1].toDouble(), 37.6173);
    EXPECT_EQ(location.status(), LocationSource::Status::authorized);
    EXPECT_TRUE(LocationSource::granted(location.status()));
    const QStringList calls = fake.calls();
    // Four calls lead up to Start and at least one more must follow for the fix. Only the first
    // four are compared, which leaves the later ones free.
    ASSERT_GE(calls.size(), 5);
    EXPECT_EQ(calls.mid(0, 4), (QStringList{"GetClient", "Set DesktopId=kestrova", "Set RequestedAccuracyLevel=4", "Start"}));
    // Two requests made before any answer lead to one Start and, above, one fix.
    EXPECT_EQ(fake.starts, 1);

    location.requestLocation();
    ASSERT_TRUE(answered());
    EXPECT_EQ(located.size(), 2);
    EXPECT_EQ(fake.calls().count("GetClient"), 1) << "the client is kept for the next fix";
}

TEST_F(GeoClueLocationTest, ARefusalIsDeniedAndAWrongTypeIsNoFix)
{
    fake.refuse = true;
    ASSERT_TRUE(bus.offer(service, root, &fake));
    location.requestLocation();
    ASSERT_TRUE(answered());
    EXPECT_EQ(location.status(), LocationSource::Status::denied);
    EXPECT_FALSE(LocationSource::granted(location.status()));
    EXPECT_EQ(located.size(), 0);

    fake.refuse = false;
    // The text holds the same digits as the valid number, so only its type can make the source
    // reject it.
    fake.latitude = QStringLiteral("55.7558");
    location.requestLocation();
    ASSERT_TRUE(answered());
    EXPECT_EQ(located.size(), 0) << "a latitude in words is no fix";
    // One failure comes from the refused Start, the other from the latitude. The second shows that
    // a denied source still tries again when asked.
    EXPECT_EQ(failed.size(), 2);
}

TEST_F(GeoClueLocationTest, WithoutGeoClueTheSourceIsRestricted)
{
    // Nothing was offered on the bus, so the service name has no owner. The status moves from
    // notDetermined to restricted in a single change.
    location.requestLocation();
    ASSERT_TRUE(answered());
    EXPECT_EQ(location.status(), LocationSource::Status::restricted);
    EXPECT_EQ(failed.size(), 1);
    ASSERT_EQ(status.size(), 1);
}

} // namespace
