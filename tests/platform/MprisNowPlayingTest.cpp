#include "platform/linux/MprisNowPlaying.h"

#include "support/LogCapture.h"
#include "support/web/LoopbackHttpServer.h"
#include "support/PrivateBus.h"
#include "support/VirtualTime.h"

#include <QBuffer>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// A player on a connection of its own (players are separate programs): its
// properties answer GetAll, its method calls are recorded, and it sends
// PropertiesChanged and Seeked as a player does.
class FakePlayer final : public QDBusVirtualObject {
public:
    FakePlayer(PrivateBus& bus, const QString& name)
        : name_(QStringLiteral("org.mpris.MediaPlayer2.") + name), connection_(bus.client(name))
    {
        properties = {{QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")},
                      {QStringLiteral("Rate"), 1.0},
                      {QStringLiteral("CanSeek"), true},
                      {QStringLiteral("Position"), qlonglong(30'000'000)}};
        metadata = {{QStringLiteral("xesam:title"), QStringLiteral("Song of ") + name},
                    {QStringLiteral("xesam:artist"), QStringList{QStringLiteral("One"), QStringLiteral("Two")}},
                    {QStringLiteral("xesam:album"), QStringLiteral("Album")},
                    {QStringLiteral("mpris:length"), qlonglong(200'000'000)},
                    {QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(QStringLiteral("/track/1")))}};
    }
    ~FakePlayer() override { leave(); }

    void join()
    {
        connection_.registerVirtualObject(objectPath, this);
        connection_.registerService(name_);
    }
    void leave()
    {
        connection_.unregisterService(name_);
        connection_.unregisterObject(objectPath);
    }
    // Tells listeners that something changed (whatever it was).
    void announce(const QVariantMap& changed)
    {
        for (auto it = changed.begin(); it != changed.end(); ++it)
            properties.insert(it.key(), it.value());
        QDBusMessage signal = QDBusMessage::createSignal(objectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                         QStringLiteral("PropertiesChanged"));
        signal.setArguments({playerInterface, changed, QStringList()});
        connection_.send(signal);
    }
    void seeked(qlonglong position)
    {
        properties.insert(QStringLiteral("Position"), position);
        QDBusMessage signal = QDBusMessage::createSignal(objectPath, playerInterface, QStringLiteral("Seeked"));
        signal.setArguments({position});
        connection_.send(signal);
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() == QLatin1String("GetAll")) {
            QVariantMap all = properties;
            all.insert(QStringLiteral("Metadata"), metadata);
            connection.send(message.createReply(QVariant::fromValue(all)));
            return true;
        }
        calls.append(message.member());
        arguments.append(message.arguments());
        connection.send(message.createReply());
        return true;
    }

    QVariantMap properties;
    QVariantMap metadata;
    QStringList calls;
    QList<QVariantList> arguments;

private:
    QString name_;
    QDBusConnection connection_;
};

struct MprisNowPlayingTest : ::testing::Test {
    PrivateBus bus;
    VirtualTime time;
    HttpFetch http{QStringLiteral(KESTROVA_FETCH_PROGRAM), time};
    MprisNowPlaying players{[this] { return bus.client(); }, http, time, time};
    QList<std::optional<NowPlayingTrack>> records;

    MprisNowPlayingTest()
    {
        players.onTrack = [this](const std::optional<NowPlayingTrack>& track) { records.append(track); };
    }

    // The next record that satisfies `want`.
    std::optional<NowPlayingTrack> waitFor(const std::function<bool(const std::optional<NowPlayingTrack>&)>& want)
    {
        std::optional<NowPlayingTrack> found;
        qsizetype seen = 0;
        const bool ok = QTest::qWaitFor([&] {
            for (; seen < records.size(); ++seen)
                if (want(records.at(seen))) {
                    found = records.at(seen);
                    return true;
                }
            return false;
        }, 5000);
        EXPECT_TRUE(ok);
        records.clear();
        return found;
    }
    std::optional<NowPlayingTrack> waitForTitle(const QString& title)
    {
        return waitFor([&](const auto& t) { return t && t->title == title; });
    }
    void waitForCall(const FakePlayer& player, qsizetype count)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return player.calls.size() >= count; }, 5000));
    }
};

TEST_F(MprisNowPlayingTest, APlayersRecordWithWronglyTypedFieldsAbsent)
{
    FakePlayer a(bus, QStringLiteral("a"));
    a.join();
    players.start();
    std::optional<NowPlayingTrack> t = waitForTitle(QStringLiteral("Song of a"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->artist, QStringLiteral("One, Two"));
    EXPECT_EQ(t->album, QStringLiteral("Album"));
    EXPECT_EQ(t->duration, 200e6);
    EXPECT_EQ(t->playing, true);
    EXPECT_EQ(t->rate, 1.0);
    EXPECT_EQ(t->elapsed, 30e6);
    EXPECT_EQ(t->timestamp, double(time.now().toMSecsSinceEpoch()) * 1000);
    EXPECT_EQ(t->uniqueID, QStringList({QStringLiteral("org.mpris.MediaPlayer2.a"), QStringLiteral("/track/1"),
                                        QStringLiteral("Song of a"), QStringLiteral("One, Two"), QStringLiteral("Album")})
                               .join(QChar(0x1f)));

    a.metadata.insert(QStringLiteral("xesam:artist"), QStringLiteral("not a list"));
    a.metadata.insert(QStringLiteral("mpris:length"), QStringLiteral("200"));
    a.metadata.insert(QStringLiteral("xesam:album"), 7);
    a.announce({{QStringLiteral("PlaybackStatus"), QStringLiteral("Paused")}});
    t = waitFor([](const auto& t) { return t && t->playing == false; });
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->artist);
    EXPECT_FALSE(t->duration);
    EXPECT_FALSE(t->album);
    EXPECT_EQ(t->title, QStringLiteral("Song of a"));

    // Seeked moves the position, stamped on receipt.
    time.advance(3);
    a.seeked(90'000'000);
    t = waitFor([](const auto& t) { return t && t->elapsed == 90e6; });
    ASSERT_TRUE(t);
    EXPECT_EQ(t->timestamp, double(time.now().toMSecsSinceEpoch()) * 1000);
}

TEST_F(MprisNowPlayingTest, ThePlayingPlayerIsFollowedElseTheOneThatChangedLast)
{
    FakePlayer a(bus, QStringLiteral("a"));
    FakePlayer b(bus, QStringLiteral("b"));
    b.properties.insert(QStringLiteral("PlaybackStatus"), QStringLiteral("Paused"));
    a.join();
    players.start();
    waitForTitle(QStringLiteral("Song of a"));
    b.join(); // a newcomer, paused: a still plays
    ASSERT_TRUE(QTest::qWaitFor([&] { return !records.isEmpty(); }, 5000));
    QTest::qWait(100);
    EXPECT_EQ(records.constLast()->title, QStringLiteral("Song of a"));

    a.announce({{QStringLiteral("PlaybackStatus"), QStringLiteral("Paused")}});
    waitFor([](const auto& t) { return t && t->title == QStringLiteral("Song of a") && t->playing == false; });
    b.announce({{QStringLiteral("Volume"), 0.5}});
    waitForTitle(QStringLiteral("Song of b"));
    b.announce({{QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")}});
    waitFor([](const auto& t) { return t && t->title == QStringLiteral("Song of b") && t->playing == true; });

    b.leave();
    waitForTitle(QStringLiteral("Song of a"));
    a.leave();
    EXPECT_TRUE(waitFor([](const auto& t) { return !t.has_value(); }) == std::nullopt);
}

TEST_F(MprisNowPlayingTest, CommandsGoToTheFollowedPlayer)
{
    FakePlayer a(bus, QStringLiteral("a"));
    a.join();
    players.start();
    waitForTitle(QStringLiteral("Song of a"));
    players.togglePlayPause();
    players.nextTrack();
    players.previousTrack();
    waitForCall(a, 3);
    EXPECT_EQ(a.calls, (QStringList{QStringLiteral("PlayPause"), QStringLiteral("Next"), QStringLiteral("Previous")}));

    // A real track id and CanSeek: straight to the time.
    players.setTime(12.5);
    waitForCall(a, 4);
    EXPECT_EQ(a.calls.at(3), QStringLiteral("SetPosition"));
    EXPECT_EQ(a.arguments.at(3).at(0).value<QDBusObjectPath>().path(), QStringLiteral("/track/1"));
    EXPECT_EQ(a.arguments.at(3).at(1).toLongLong(), 12'500'000);

    // No track id to name (a browser): by the difference from where it is now.
    a.metadata.insert(QStringLiteral("mpris:trackid"),
                      QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"))));
    a.announce({{QStringLiteral("PlaybackStatus"), QStringLiteral("Paused")}});
    waitFor([](const auto& t) { return t && t->playing == false; });
    players.setTime(10);
    waitForCall(a, 5);
    EXPECT_EQ(a.calls.at(4), QStringLiteral("Seek"));
    EXPECT_EQ(a.arguments.at(4).at(0).toLongLong(), -20'000'000);
}

TEST(MprisNowPlaying, TimesFitTheBusWhateverTheyAre)
{
    struct Case {
        double seconds;
        qlonglong microseconds;
    };
    constexpr double inf = std::numeric_limits<double>::infinity();
    for (const Case& c : {Case{12.5, 12'500'000}, Case{0, 0}, Case{-3, 0}, Case{-inf, 0},
                          Case{std::numeric_limits<double>::quiet_NaN(), 0}, Case{1e-7, 0},
                          Case{9e12, 9'000'000'000'000'000'000}, Case{1e300, 9'000'000'000'000'000'000},
                          Case{inf, 9'000'000'000'000'000'000}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(MprisNowPlaying::microseconds(c.seconds), c.microseconds);
    }
}

TEST_F(MprisNowPlayingTest, AWildRateStillSeeksWithinRange)
{
    // No track id, so the seek goes by the difference from where the
    // player's announced rate says it is now.
    FakePlayer a(bus, QStringLiteral("a"));
    a.metadata.insert(
        QStringLiteral("mpris:trackid"),
        QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"))));
    a.properties.insert(QStringLiteral("Rate"), 1e300);
    a.join();
    players.start();
    waitForTitle(QStringLiteral("Song of a"));
    time.advance(1);
    players.setTime(10);
    waitForCall(a, 1);
    EXPECT_EQ(a.calls.at(0), QStringLiteral("Seek"));
    EXPECT_EQ(a.arguments.at(0).at(0).toLongLong(), 10'000'000 - 9'000'000'000'000'000'000);
}

TEST_F(MprisNowPlayingTest, ArtworkFromAFileOrTheWebAndNoOtherScheme)
{
    QTemporaryDir dir;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString file = dir.filePath(QStringLiteral("cover.png"));
    ASSERT_TRUE(picture.save(file));
    LoopbackHttpServer server;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    server.respond = [&](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Response{200, png, {}, false}; };

    FakePlayer a(bus, QStringLiteral("a"));
    a.metadata.insert(QStringLiteral("mpris:artUrl"), QUrl::fromLocalFile(file).toString());
    a.join();
    players.start();
    std::optional<NowPlayingTrack> t = waitForTitle(QStringLiteral("Song of a"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->artwork.size(), QSize(8, 8));

    // Fetched by the worker (here from loopback), arriving in a later record.
    a.metadata.insert(QStringLiteral("mpris:artUrl"), server.url(QStringLiteral("/cover.png")).toString());
    a.announce({});
    t = waitFor([](const auto& t) { return t && !t->artwork.isNull(); });
    ASSERT_TRUE(t);
    EXPECT_EQ(server.requests.size(), 1);

    a.metadata.insert(QStringLiteral("mpris:artUrl"), QStringLiteral("ftp://127.0.0.1/cover.png"));
    a.announce({});
    t = waitFor([](const auto& t) { return t.has_value(); });
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->artwork.isNull());
}

TEST(MprisNowPlaying, WithoutASessionBusOneLineAndNoRecord)
{
    LogCapture log;
    VirtualTime time;
    HttpFetch http(QStringLiteral(KESTROVA_FETCH_PROGRAM), time);
    MprisNowPlaying players(
        [] { return QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("nowhere")); },
        http, time, time);
    int records = 0;
    players.onTrack = [&](const std::optional<NowPlayingTrack>&) { ++records; };
    players.start();
    players.start();
    EXPECT_EQ(log.lines(QStringLiteral("music")),
              QStringList{QStringLiteral("нет сессионной шины D-Bus: музыка не отслеживается")});
    players.togglePlayPause();
    EXPECT_EQ(records, 0);
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

} // namespace
