/*
 * Checks the state behind the music row: it computes the playback position for a given moment,
 * decides whether the row is shown, and signals when a value really changes. Each test builds its
 * own state from one fixed moment, sets fields, then asks for the position, asks whether the row
 * shows, or counts signals. No clock runs here: time enters just as arguments, so results don't
 * depend on when the test runs.
 */
#include "system/music/MusicState.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const QDateTime start = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

QDateTime at(double seconds)
{
    return start.addMSecs(qint64(seconds * 1000));
}

TEST(MusicStateTest, PositionFollowsTheRulesOfDurationPlayingAndRate)
{
    struct Case {
        const char* what;
        double duration, elapsed, rate;
        bool playing;
        double stampAt, askAt, expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // While playing, the time since the stamp is added to the elapsed time, with rates 0 and 0.5
    // counted as 1, and the result is held between 0 and the duration. Rate 0.5 gives 30 + 10 =
    // 40, rate 2 gives 30 + 20 = 50, and a stamp 2 s after the moment asked about gives 5 - 2 = 3.
    const Case cases[] = {
        {"no duration", 0, 30, 1, true, 0, 10, 0},
        {"paused stays", 200, 30, 0, false, 0, 50, 30},
        {"paused below zero", 200, -3, 0, false, 0, 5, 0},
        {"paused past the end", 200, 250, 0, false, 0, 5, 200},
        {"rate 1", 200, 30, 1, true, 0, 10, 40},
        {"rate 0 still runs", 200, 30, 0, true, 0, 10, 40},
        {"rate 0.5 still runs", 200, 30, 0.5, true, 0, 10, 40},
        {"rate 2 runs twice", 200, 30, 2, true, 0, 10, 50},
        {"never past the end", 200, 190, 1, true, 0, 20, 200},
        {"stamp later than the moment", 200, 5, 1, true, 10, 8, 3},
        {"stamp far later never below 0", 200, 5, 1, true, 60, 0, 0},
        {"non-finite elapsed", 200, nan, 1, true, 0, 1, 0},
    };
    for (const Case& c : cases) {
        MusicState music(start);
        music.setDuration(c.duration);
        music.setElapsed(c.elapsed);
        music.setRate(c.rate);
        music.setPlaying(c.playing);
        music.setStamp(at(c.stampAt));
        EXPECT_DOUBLE_EQ(music.position(at(c.askAt)), c.expected) << c.what;
    }
}

TEST(MusicStateTest, ShowRowNeedsATrackNotDismissed)
{
    MusicState music(start);
    EXPECT_FALSE(music.showRow()) << "before any track";
    music.setTrackID(QStringLiteral("a"));
    music.setHasTrack(true);
    EXPECT_TRUE(music.showRow());
    music.setDismissedID(QStringLiteral("a"));
    EXPECT_FALSE(music.showRow()) << "hidden for this track";
    // The dismissed ID is still "a" here; the row returns because the two IDs now differ.
    music.setTrackID(QStringLiteral("b"));
    EXPECT_TRUE(music.showRow()) << "a new track brings it back";
    music.setHasTrack(false);
    EXPECT_FALSE(music.showRow());
}

TEST(MusicStateTest, SignalsOnlyRealChangesAndTheBeatApart)
{
    MusicState music(start);
    int changes = 0, beats = 0;
    QObject::connect(&music, &MusicState::changed, [&] { ++changes; });
    QObject::connect(&music, &MusicState::beatChanged, [&] { ++beats; });

    music.setTitle(QStringLiteral("Song"));
    music.setTitle(QStringLiteral("Song"));
    // The state already holds this stamp from its constructor and a duration of 0, so neither call
    // may signal.
    music.setStamp(start);
    music.setDuration(0);
    EXPECT_EQ(changes, 1);

    QImage art(64, 64, QImage::Format_ARGB32);
    art.fill(Qt::red);
    music.setArtwork(art);
    // Built separately, with its own pixels, so that comparing the images by identity instead of
    // content would fail the test.
    QImage same(64, 64, QImage::Format_ARGB32);
    same.fill(Qt::red);
    music.setArtwork(same);
    EXPECT_EQ(changes, 2) << "an equal image is no change";

    music.setBeat(true);
    music.setBeat(true);
    music.setBeat(false);
    EXPECT_EQ(beats, 2);
    EXPECT_EQ(changes, 2) << "the beat does not redraw the row";
}

} // namespace
