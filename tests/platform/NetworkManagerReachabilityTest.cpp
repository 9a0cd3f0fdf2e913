#include "platform/linux/NetworkManagerReachability.h"

#include "support/LogCapture.h"
#include "support/PrivateBus.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>

namespace {

const QString service = QStringLiteral("org.freedesktop.NetworkManager");
const QString path = QStringLiteral("/org/freedesktop/NetworkManager");

// A stand-in for NetworkManager: its State property, of whatever type the
// test puts in, and its StateChanged signal.
class FakeNetworkManager final : public QDBusVirtualObject {
public:
    QVariant state = 70u;
    std::atomic<int> asked = 0;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != QLatin1String("Get") ||
            message.arguments().value(1) != QStringLiteral("State"))
            return false;
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(state))));
        ++asked;
        return true;
    }
};

struct NetworkManagerReachabilityTest : ::testing::Test {
    FakeNetworkManager fake;
    PrivateBus bus;
    NetworkManagerReachability network{bus.client()};
    QSignalSpy changed{&network, &NetworkReachability::changed};

    void announce(uint state)
    {
        QDBusMessage signal = QDBusMessage::createSignal(path, service, QStringLiteral("StateChanged"));
        signal.setArguments({state});
        bus.services().send(signal);
    }
    // The next reported state.
    std::optional<bool> next()
    {
        const qsizetype seen = changed.size();
        if (!changed.wait(5000) && changed.size() == seen)
            return std::nullopt;
        return changed.at(seen).at(0).toBool();
    }
};

TEST_F(NetworkManagerReachabilityTest, TheStateAtTheStartComesFirstThenEveryChange)
{
    ASSERT_TRUE(bus.offer(service, path, &fake));
    ASSERT_TRUE(network.start());
    EXPECT_EQ(next(), true);
    // Beyond the local network is online; the rest is not.
    const std::pair<uint, bool> states[] = {{20, false}, {60, true}, {50, false},
                                            {40, false}, {70, true}, {10, false}};
    for (const auto& [state, online] : states) {
        announce(state);
        EXPECT_EQ(next(), online) << "state " << state;
    }
}

TEST_F(NetworkManagerReachabilityTest, AnAnswerOfAnotherTypeIsNoState)
{
    fake.state = QStringLiteral("70");
    ASSERT_TRUE(bus.offer(service, path, &fake));
    ASSERT_TRUE(network.start());
    const QDeadlineTimer deadline(5000);
    while (fake.asked == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_EQ(fake.asked, 1);
    announce(20);
    EXPECT_EQ(next(), false);
    EXPECT_EQ(changed.size(), 1) << "the string was taken for a state";
}

TEST_F(NetworkManagerReachabilityTest, WithoutItTheLogSaysSoAndItIsFollowedOnceItComes)
{
    LogCapture log;
    EXPECT_FALSE(network.start());
    EXPECT_EQ(log.lines(QStringLiteral("net")),
              QStringList{QStringLiteral("нет NetworkManager: сеть не отслеживается")});
    fake.state = 60u;
    ASSERT_TRUE(bus.offer(service, path, &fake));
    EXPECT_EQ(next(), true);
}

TEST(NetworkManagerReachability, WithoutASystemBusTheLogSaysSo)
{
    LogCapture log;
    NetworkManagerReachability network(QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("nowhere")));
    EXPECT_FALSE(network.start());
    EXPECT_EQ(log.lines(QStringLiteral("net")),
              QStringList{QStringLiteral("нет системной шины D-Bus: сеть не отслеживается")});
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

} // namespace
