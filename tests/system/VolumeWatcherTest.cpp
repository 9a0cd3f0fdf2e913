/*
 * Drives a VolumeWatcher with a fake sound server and virtual time, and checks when it reports
 * full volume or mute. The fixture starts the watcher on speakers at 0.5; each test then changes
 * the volume, the mute state or the default output and looks at the reports gathered in `calls`. A
 * report needs a change against the last known state of the same output, and the two kinds of
 * report share one waiting time.
 */
#include "system/watchers/VolumeWatcher.h"

#include "support/FakeSoundServer.h"
#include "support/LogCapture.h"
#include "support/ScopedDefaults.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

namespace {

const QString speakers = QStringLiteral("speakers");
const QString headset = QStringLiteral("headset");

struct VolumeWatcherTest : ::testing::Test {
    ScopedDefaults defaults;
    VirtualTime time;
    FakeSoundServer sound;
    LogCapture log;
    VolumeWatcher watcher{sound, time};
    QStringList calls;

    // Outputs, default and callbacks are all in place before start(), so the watcher begins from
    // the speakers at 0.5 and a later 1.0 counts as a step up.
    VolumeWatcherTest()
    {
        sound.add(FakeSoundServer::output(speakers, OutputTransport::builtIn, 0.5));
        sound.add(FakeSoundServer::output(headset, OutputTransport::external, 1.0));
        sound.setDefault(speakers);
        watcher.onMax = [this] { calls.append(QStringLiteral("max")); };
        watcher.onMute = [this] { calls.append(QStringLiteral("mute")); };
        watcher.start();
    }
};

TEST_F(VolumeWatcherTest, TheTopIsToldOnTheStepUpAtMostEveryTwentySeconds)
{
    sound.setVolume(speakers, 0.8);
    sound.setVolume(speakers, 1.0);
    EXPECT_EQ(calls, QStringList{QStringLiteral("max")});
    time.advance(5);
    sound.setVolume(speakers, 0.9);
    sound.setVolume(speakers, 1.0);
    EXPECT_EQ(calls.size(), 1) << "within 20 s";
    // Now 5 + 16 = 21 s after the report. The rise at 5 s went untold and did not restart the
    // wait, or 16 s would still be too soon.
    time.advance(16);
    sound.setVolume(speakers, 0.9);
    sound.setVolume(speakers, 1.0);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("max"), QStringLiteral("max")}));
}

TEST_F(VolumeWatcherTest, MuteSharesTheSpacingWithTheTop)
{
    sound.setVolume(speakers, 1.0);
    time.advance(5);
    sound.setMuted(speakers, true);
    EXPECT_EQ(calls, QStringList{QStringLiteral("max")});
    time.advance(16);
    // The mute at 5 s was dropped, not queued, so it takes a new change from unmuted to muted to
    // be told.
    sound.setMuted(speakers, false);
    sound.setMuted(speakers, true);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("max"), QStringLiteral("mute")}));
    EXPECT_EQ(log.lines(QStringLiteral("system")),
              (QStringList{QStringLiteral("громкость на максимуме"), QStringLiteral("звук выключен")}));
}

TEST_F(VolumeWatcherTest, AnOutputAlreadyAtTheTopIsNoStepUp)
{
    sound.setDefault(headset);
    Q_EMIT sound.outputsChanged();
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(VolumeWatcherTest, NewsOfTheOutputsBeforeNewsOfTheDefaultIsNoStepUp)
{
    // The server's word about the outputs can arrive first.
    sound.blockSignals(true);
    // With signals blocked the default changes silently, and the signals are then sent by hand,
    // outputs first. Comparing the headset's 1.0 with the speakers' 0.5 would look like a step up.
    sound.setDefault(headset);
    sound.blockSignals(false);
    Q_EMIT sound.outputsChanged();
    Q_EMIT sound.defaultOutputChanged();
    EXPECT_TRUE(calls.isEmpty());
    sound.setVolume(headset, 0.5);
    sound.setVolume(headset, 1.0);
    EXPECT_EQ(calls, QStringList{QStringLiteral("max")});
}

TEST_F(VolumeWatcherTest, AVolumeThatCannotBeReadKeepsTheLastOne)
{
    sound.setVolume(speakers, std::nullopt);
    sound.setVolume(speakers, 1.0);
    EXPECT_EQ(calls, QStringList{QStringLiteral("max")}) << "0.5 was kept";
}

TEST_F(VolumeWatcherTest, AnUnreadVolumeAtTheStartNeverStepsUp)
{
    // With no earlier reading of the headset there is nothing to rise from, so 1.0 only becomes
    // its starting point.
    sound.setVolume(headset, std::nullopt);
    sound.setDefault(headset);
    sound.setVolume(headset, 1.0);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(VolumeWatcherTest, WithTheSwitchOffTheStateIsStillFollowed)
{
    defaults->set(QStringLiteral("setting.volume"), false);
    sound.setVolume(speakers, 1.0);
    sound.setMuted(speakers, true);
    defaults->set(QStringLiteral("setting.volume"), true);
    // The top and the mute were already noted while the switch was off, so this new look finds no
    // change.
    Q_EMIT sound.outputsChanged();
    EXPECT_TRUE(calls.isEmpty());
}

} // namespace
