/*
 * Drives the music watcher from a fake player and checks what it writes into the music state, what
 * it sends back on a seek, and when it reports that the row changed. Records go in through the
 * fake player, the watcher turns them into state, and the tests read that state, the callback
 * counter and the log. Time is virtual, so the beat and the one-minute limit on player ends are
 * stepped by hand. The lyrics test differs: it fetches from a local server and waits in real time.
 */
#include "system/music/MusicWatcher.h"

#include "support/FakeNowPlaying.h"
#include "support/LogCapture.h"
#include "support/web/LoopbackHttpServer.h"
#include "support/ScopedDefaults.h"
#include "support/VirtualTime.h"
#include "system/music/Lyrics.h"
#include "system/music/MusicState.h"

#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Builds a record as the player would send it. Durations and elapsed times are in microseconds
// here, while the state holds seconds: 200e6 becomes 200. Rate, album and timestamp are left
// unset, so tests that need them must fill them in.
NowPlayingTrack track(const QString& id, bool playing = true, QImage artwork = {})
{
    NowPlayingTrack t;
    t.title = QStringLiteral("Song ") + id;
    t.artist = QStringLiteral("Artist");
    t.playing = playing;
    t.duration = 200e6;
    t.elapsed = 30e6;
    t.artwork = artwork;
    t.uniqueID = id;
    return t;
}

// Larger than the stored artwork and not square, so a result of 64 by 64 shows that the watcher
// scaled it.
QImage picture(Qt::GlobalColor colour)
{
    QImage image(300, 200, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The order of the members matters: they are built from top to bottom and destroyed in reverse.
// Lyrics needs the server's address, and the watcher holds on to what stands above it, so it comes
// last and goes first. The watcher isn't started here; each test calls start itself, often after
// preparing something.
struct MusicWatcherTest : ::testing::Test {
    ScopedDefaults defaults;
    VirtualTime time;
    LogCapture log;
    FakeNowPlaying player;
    MusicState music{time.now()};
    LoopbackHttpServer service;
    HttpFetch http{QStringLiteral(KESTROVA_FETCH_PROGRAM), time};
    Lyrics lyrics{http, service.url()};
    MusicWatcher watcher{player, music, lyrics, time, time};
    int trackChanges = 0;
    int artworkChanges = 0;

    MusicWatcherTest()
    {
        watcher.onTrackChange = [this] { ++trackChanges; };
        // The state has one signal for its changes, so the lambda keeps the last image it saw and
        // counts just those signals that come with a different one.
        QObject::connect(&music, &MusicState::changed, [this, last = QImage()]() mutable {
            if (music.artwork() != last) {
                last = music.artwork();
                ++artworkChanges;
            }
        });
    }
};

TEST_F(MusicWatcherTest, RecordsAreIgnoredUntilListeningStarts)
{
    player.send(track(QStringLiteral("a")));
    EXPECT_FALSE(music.hasTrack());
    watcher.start();
    // A second start must neither start the player again nor log a second line.
    watcher.start();
    EXPECT_EQ(player.starts, 1);
    EXPECT_EQ(log.lines(QStringLiteral("music")), QStringList{QStringLiteral("слушаю")});
}

TEST_F(MusicWatcherTest, ARecordFillsTheStateAndWrongNumbersReadAsAbsent)
{
    watcher.start();
    NowPlayingTrack t = track(QStringLiteral("a"));
    t.album = QStringLiteral("Album");
    // The timestamp is in microseconds since the epoch, hence the factor of 1000 on milliseconds.
    // The record was taken 2 s ago at 30 s elapsed, so the position now is 30 + 2 = 32.
    t.timestamp = double(time.now().toMSecsSinceEpoch() - 2000) * 1000;
    player.send(t);
    EXPECT_EQ(music.title(), QStringLiteral("Song a"));
    EXPECT_EQ(music.album(), QStringLiteral("Album"));
    EXPECT_DOUBLE_EQ(music.duration(), 200);
    EXPECT_DOUBLE_EQ(music.rate(), 1) << "absent rate while playing";
    EXPECT_DOUBLE_EQ(music.position(time.now()), 32);
    EXPECT_TRUE(music.showRow());
    EXPECT_EQ(trackChanges, 1);

    t.duration = std::numeric_limits<double>::infinity();
    t.elapsed = std::numeric_limits<double>::quiet_NaN();
    // An absent playing flag reads as paused, and an absent rate then reads as 0 instead of the 1
    // used while playing.
    t.playing.reset();
    t.rate.reset();
    player.send(t);
    EXPECT_DOUBLE_EQ(music.duration(), 0);
    EXPECT_DOUBLE_EQ(music.elapsed(), 0);
    EXPECT_FALSE(music.playing());
    EXPECT_DOUBLE_EQ(music.rate(), 0);
    EXPECT_EQ(trackChanges, 1) << "the row stayed";
}

TEST_F(MusicWatcherTest, PausingStopsTheBeatAndKeepsTheRow)
{
    watcher.start();
    player.send(track(QStringLiteral("a")));
    // The beat flips every half second of playback: on at 0.5 s, off at 1 s. The pause below comes
    // after a third half second, when the same rhythm would have it on, so the beat must be
    // switched off by the pause itself.
    time.advance(0.5);
    EXPECT_TRUE(music.beat());
    time.advance(0.5);
    EXPECT_FALSE(music.beat());
    time.advance(0.5);
    player.send(track(QStringLiteral("a"), false));
    EXPECT_FALSE(music.playing());
    EXPECT_FALSE(music.beat());
    time.advance(3);
    EXPECT_FALSE(music.beat());
    EXPECT_TRUE(music.showRow());
}

TEST_F(MusicWatcherTest, AHiddenRowComesBackOnResumeNewTrackOrRestore)
{
    watcher.start();
    player.send(track(QStringLiteral("a")));
    music.setDismissedID(music.trackID());
    player.send(track(QStringLiteral("a")));
    EXPECT_FALSE(music.showRow()) << "still playing: still hidden";
    // Only the step from paused to playing undoes the dismissal. The repeated playing record above
    // left the row hidden, so a player that resends its state doesn't bring it back.
    player.send(track(QStringLiteral("a"), false));
    player.send(track(QStringLiteral("a")));
    EXPECT_TRUE(music.showRow()) << "resumed";

    music.setDismissedID(music.trackID());
    player.send(track(QStringLiteral("b")));
    EXPECT_TRUE(music.showRow()) << "a new track";

    music.setDismissedID(music.trackID());
    // Reset so that the count below covers the restore calls alone.
    trackChanges = 0;
    watcher.restore();
    EXPECT_TRUE(music.showRow());
    EXPECT_EQ(trackChanges, 1);
    watcher.restore();
    EXPECT_EQ(trackChanges, 1) << "nothing was hidden";
}

TEST_F(MusicWatcherTest, ArtworkIsDrawnOncePerTrack)
{
    watcher.start();
    player.send(track(QStringLiteral("a"), true, picture(Qt::red)));
    EXPECT_EQ(music.artwork().size(), QSize(64, 64));
    // The same ID with another picture: the first one drawn is kept, and the artwork counter stays
    // at 1.
    player.send(track(QStringLiteral("a"), true, picture(Qt::blue)));
    EXPECT_EQ(music.artwork().pixelColor(5, 5), QColor(Qt::red)) << "kept for the same track";
    EXPECT_EQ(artworkChanges, 1);

    // Without this record the red picture of "a" could stay beside the title of "b". An empty
    // artwork isn't final, though: the green one sent next for the same ID is taken.
    player.send(track(QStringLiteral("b")));
    EXPECT_TRUE(music.artwork().isNull()) << "a new track without artwork has none";
    player.send(track(QStringLiteral("b"), true, picture(Qt::green)));
    EXPECT_EQ(music.artwork().pixelColor(5, 5), QColor(Qt::green)) << "arrived later";
}

TEST_F(MusicWatcherTest, NoTitleEmptiesTheRowButKeepsTheTimeline)
{
    watcher.start();
    player.send(track(QStringLiteral("a"), true, picture(Qt::red)));
    // Same ID and times as before, but no title. That alone takes the row away, counted as the
    // second row change, while the duration of 200 s stays in the state.
    NowPlayingTrack untitled = track(QStringLiteral("a"));
    untitled.title = QString();
    player.send(untitled);
    EXPECT_FALSE(music.hasTrack());
    EXPECT_TRUE(music.title().isEmpty());
    EXPECT_TRUE(music.artwork().isNull());
    EXPECT_FALSE(music.beat());
    EXPECT_DOUBLE_EQ(music.duration(), 200);
    EXPECT_EQ(trackChanges, 2);
    player.send(std::nullopt);
    EXPECT_EQ(trackChanges, 2) << "no row to take away";
}

TEST_F(MusicWatcherTest, TheSwitchStopsAndStartsListening)
{
    watcher.start();
    player.send(track(QStringLiteral("a")));
    // Changing an unrelated key, here while listening and again below while stopped, must not
    // start or stop anything. The log would show an extra line if it did.
    defaults->set(QStringLiteral("setting.other"), true);
    defaults->set(QStringLiteral("setting.music"), false);
    EXPECT_FALSE(music.hasTrack());
    EXPECT_FALSE(music.beat());
    EXPECT_EQ(player.stops, 1);
    defaults->set(QStringLiteral("setting.other"), false);
    EXPECT_EQ(log.lines(QStringLiteral("music")),
              (QStringList{QStringLiteral("слушаю"), QStringLiteral("остановлено")}));
    player.send(track(QStringLiteral("a")));
    EXPECT_FALSE(music.hasTrack()) << "records are ignored while off";
    defaults->set(QStringLiteral("setting.music"), true);
    EXPECT_TRUE(watcher.running());
    EXPECT_EQ(player.starts, 2);
}

TEST_F(MusicWatcherTest, TheFourthEndWithinAMinuteTurnsListeningOff)
{
    // An end 60 s old or older no longer counts.
    for (double firstEndAgo : {59.0, 60.0, 61.0}) {
        // Each round has its own state, player and watcher, since ends counted in one round would
        // otherwise spill into the next. The fixture's watcher is never started in this test.
        MusicState state(time.now());
        FakeNowPlaying source;
        MusicWatcher w(source, state, lyrics, time, time);
        int rowChanges = 0;
        w.onTrackChange = [&rowChanges] { ++rowChanges; };
        w.start();
        source.send(track(QStringLiteral("a")));
        ASSERT_EQ(rowChanges, 1);
        source.end();
        // The four ends fall at 0, firstEndAgo - 20, firstEndAgo - 10 and firstEndAgo seconds. For
        // 59 that is 0, 39, 49 and 59, four within the minute, so the watcher gives up after its
        // first start and three restarts: 4 starts. For 60 the first end has just dropped out, so
        // the fourth end restarts the player too: 5 starts.
        time.advance(firstEndAgo - 20);
        source.end();
        time.advance(10);
        source.end();
        time.advance(10);
        source.end();
        const bool gaveUp = firstEndAgo < 60;
        EXPECT_EQ(w.running(), !gaveUp) << firstEndAgo;
        EXPECT_EQ(source.starts, gaveUp ? 4 : 5) << firstEndAgo;
        // Given up, nothing reports on the track: its row goes rather than play on.
        EXPECT_EQ(state.hasTrack(), !gaveUp) << firstEndAgo;
        EXPECT_EQ(state.playing(), !gaveUp) << firstEndAgo;
        EXPECT_EQ(rowChanges, gaveUp ? 2 : 1) << firstEndAgo;
    }
    EXPECT_TRUE(log.contains(QStringLiteral("music"),
                             QStringLiteral("процесс падает — выключаю музыку до перезапуска")));
}

TEST_F(MusicWatcherTest, OnlyTheMusicSwitchRestartsAListenerGivenUp)
{
    // The switch is stored as on before the start, and it stays on when the watcher gives up. A
    // change of another key must therefore not be taken as a reason to read the switch and start
    // again.
    defaults->set(QStringLiteral("setting.music"), true);
    watcher.start();
    // No time passes between these ends, so all four count within one minute.
    for (int end = 0; end < 4; ++end)
        player.end();
    ASSERT_FALSE(watcher.running());
    defaults->set(QStringLiteral("setting.other"), true);
    EXPECT_FALSE(watcher.running());
    // Off comes first because the key already holds true; the restart needs a real change of this
    // key.
    defaults->set(QStringLiteral("setting.music"), false);
    defaults->set(QStringLiteral("setting.music"), true);
    EXPECT_TRUE(watcher.running());
}

TEST_F(MusicWatcherTest, SeekStaysInsideTheTrack)
{
    struct Case {
        double duration, to, sent;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The target is held between 0 and one second before the end: 250 in a track of 200 s becomes
    // 199. For a track of 0.6 s the upper limit would be -0.4, so the lower limit wins and 0 is
    // sent. NaN also becomes 0, and the infinities go to the nearer limit.
    const Case cases[] = {{200, -5, 0},    {200, 250, 199}, {200, 42.5, 42.5}, {0.6, 0.3, 0},
                          {200, -inf, 0}, {200, inf, 199}, {200, std::numeric_limits<double>::quiet_NaN(), 0}};
    watcher.start();
    for (const Case& c : cases) {
        NowPlayingTrack t = track(QStringLiteral("a"));
        t.duration = c.duration * 1e6;
        player.send(t);
        player.times.clear();
        watcher.seek(c.to);
        EXPECT_EQ(player.times, QList<double>{c.sent}) << c.to;
        // The state moves at once, without waiting for the player to send a new record.
        EXPECT_DOUBLE_EQ(music.elapsed(), c.sent);
    }
    NowPlayingTrack none = track(QStringLiteral("a"));
    // Without a duration there is no upper limit to hold the target to, so nothing is sent to the
    // player.
    none.duration.reset();
    player.send(none);
    player.times.clear();
    watcher.seek(10);
    EXPECT_TRUE(player.times.isEmpty());
}

} // namespace

namespace {

TEST_F(MusicWatcherTest, LyricsFollowTheTrackAndOneToggleServesEveryButton)
{
    // The server answers each request with one timed line, so the line count below is 1 whichever
    // track asks.
    service.respond = [](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::Response{200, "{\"syncedLyrics\":\"[00:01.00] words\"}", {}, false};
    };
    watcher.start();
    player.send(track(QStringLiteral("a")));
    EXPECT_TRUE(lyrics.trackID().isEmpty()) << "lyrics are off";
    trackChanges = 0;

    watcher.toggleLyrics();
    EXPECT_TRUE(lyrics.enabled());
    EXPECT_EQ(defaults->boolean(QStringLiteral("music.lyrics")), true);
    EXPECT_EQ(lyrics.trackID(), QStringLiteral("a"));
    EXPECT_TRUE(lyrics.loading());
    EXPECT_EQ(trackChanges, 1) << "the row grows";
    // The answer comes over a real local connection, so the event loop has to run; advancing
    // virtual time wouldn't deliver it. The wait ends as soon as loading does, or after 30 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lyrics.loading(); }, 30000));
    EXPECT_EQ(lyrics.lines().size(), 1);

    // A new track brings its own words; never the old track's lines.
    player.send(track(QStringLiteral("b")));
    EXPECT_EQ(lyrics.trackID(), QStringLiteral("b"));
    EXPECT_TRUE(lyrics.lines().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lyrics.loading(); }, 30000));

    watcher.toggleLyrics();
    EXPECT_FALSE(lyrics.enabled());
    EXPECT_TRUE(lyrics.trackID().isEmpty());
    EXPECT_TRUE(lyrics.lines().isEmpty());
    EXPECT_EQ(trackChanges, 2);
    // One request per track. Neither the record sent while lyrics were off nor switching them off
    // again may cause another.
    EXPECT_EQ(service.requests.size(), 2);
}

} // namespace
