/*
 * Checks the short cues and the background music of the games against a fake output that records
 * plays, volumes and live voices. The fixture lays out a few sound files, and the tests then
 * start, switch and stop music while virtual time carries the fades. A fade-out has two steps: the
 * volume reaches 0, and 0.05 s later the voice is stopped. Many checks fall just before or after
 * one of these moments, so changing a fade's length means changing the steps here too.
 */
#include "expression/sound/GameAudio.h"

#include "expression/sound/SoundFolder.h"
#include "support/FakeAudioOutput.h"
#include "support/ScopedDefaults.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

namespace {

struct GameAudioTest : ::testing::Test {
    ScopedDefaults defaults;
    VirtualTime time;
    FakeAudioOutput output;
    SoundFolder folder;
    std::unique_ptr<GameAudio> audio;

    // Some files lie at the top and some in Sounds, so both places are searched. Other names used
    // below, such as music_chase, music_city3 and the cup's cue, have no file on purpose.
    GameAudioTest()
    {
        for (const char* name : {"g_jump.wav", "Sounds/g_hit.wav", "music_city.wav",
                                 "Sounds/music_runner.wav", "music_city_boss.wav"})
            folder.add(QString::fromLatin1(name));
        audio = std::make_unique<GameAudio>(output, time, folder.folders());
    }

    const FakeAudioVoice* voice(const char* file) const { return output.voiceOf(QString::fromLatin1(file)); }
    QString music() const { return QFileInfo(audio->musicPath()).fileName(); }
};

TEST_F(GameAudioTest, CuesPlayLoudOrAtHalfVolumeWhileGameSoundsAreOn)
{
    struct Case {
        std::optional<Defaults::Value> stored;
        GameSound sound;
        bool loud;
        double volume; // -1: silent
    };
    // Only a stored false silences the cues. An integer 0 is not taken for false, so that row
    // still plays, at the half volume of a cue that is not loud.
    const Case cases[] = {
        {std::nullopt, GameSound::jump, true, 1.0},
        {std::nullopt, GameSound::hit, false, 0.5},
        {Defaults::Value(qint64(0)), GameSound::jump, false, 0.5},
        {Defaults::Value(false), GameSound::jump, true, -1},
        {std::nullopt, GameSound::cup, true, -1}, // no file
    };
    for (const Case& c : cases) {
        // All rows share one fixture, so the setting and the list of plays are cleared before
        // each.
        defaults->remove(QStringLiteral("setting.gameSounds"));
        if (c.stored)
            defaults->set(QStringLiteral("setting.gameSounds"), *c.stored);
        output.clearPlays();
        audio->play(c.sound, c.loud);
        if (c.volume < 0) {
            EXPECT_TRUE(output.plays().empty()) << rawValue(c.sound).toStdString();
        } else {
            ASSERT_EQ(output.plays().size(), 1u);
            EXPECT_EQ(output.plays()[0].fileName, GameAudio::fileName(c.sound) + QStringLiteral(".wav"));
            EXPECT_EQ(output.plays()[0].volume, c.volume);
            EXPECT_FALSE(output.plays()[0].looping);
        }
    }
}

TEST_F(GameAudioTest, StartedMusicLoopsAndFadesInAfterStoppingTheOldAtOnce)
{
    audio->startMusic(QStringLiteral("music_runner"), {});
    time.advance(2);
    audio->startMusic(QStringLiteral("music_city"), {});
    // No time has passed since the second start, so the old track was cut off and not faded.
    EXPECT_EQ(output.playing(), QStringList{QStringLiteral("music_city.wav")});
    EXPECT_EQ(output.plays().back().volume, 0);
    EXPECT_TRUE(output.plays().back().looping);
    time.advance(0.4);
    // The rise to 0.3 takes 0.8 s: after 0.4 s it is halfway, at 0.15. It moves in steps, hence
    // the tolerance, and is exactly 0.3 once 0.8 s are over.
    EXPECT_NEAR(voice("music_city.wav")->volume(), 0.15, 0.02);
    time.advance(0.41);
    EXPECT_EQ(voice("music_city.wav")->volume(), 0.3);
    EXPECT_EQ(music(), QStringLiteral("music_city.wav"));
}

TEST_F(GameAudioTest, AMissingTrackFallsBackToTheFirstExistingOne)
{
    const QStringList fallbacks{QStringLiteral("music_chase"), QStringLiteral("music_runner"),
                                QStringLiteral("music_fish"), QStringLiteral("music_city")};
    // music_chase has no file, so music_runner is next. music_city exists too but comes later in
    // the list.
    audio->startMusic(QStringLiteral("music_city3"), fallbacks);
    EXPECT_EQ(music(), QStringLiteral("music_runner.wav"));

    // With no file for any name the track from before is stopped as well, and the path is emptied.
    audio->startMusic(QStringLiteral("music_city3"), {QStringLiteral("music_chase")});
    EXPECT_TRUE(audio->musicPath().isEmpty());
    EXPECT_TRUE(output.playing().isEmpty());
}

TEST_F(GameAudioTest, WithMusicOffStartingOnlyStopsAndSwitchingOnlyFadesOut)
{
    audio->startMusic(QStringLiteral("music_city"), {});
    time.advance(1);
    defaults->set(QStringLiteral("setting.gameMusic"), false);
    audio->switchMusic(QStringLiteral("music_city_boss"));
    // The setting does not cut the old track: it fades for 0.3 s and is stopped at 0.35 s, so it
    // is gone after 0.36 s.
    EXPECT_EQ(output.playing(), QStringList{QStringLiteral("music_city.wav")});
    time.advance(0.36);
    EXPECT_TRUE(output.playing().isEmpty());

    defaults->remove(QStringLiteral("setting.gameMusic"));
    audio->startMusic(QStringLiteral("music_city"), {});
    defaults->set(QStringLiteral("setting.gameMusic"), false);
    // Starting, unlike switching, ends the music at once; no time passes before the checks.
    audio->startMusic(QStringLiteral("music_city"), {});
    EXPECT_TRUE(output.playing().isEmpty());
    EXPECT_TRUE(audio->musicPath().isEmpty());
}

TEST_F(GameAudioTest, SwitchingFadesTheOldOutAndPlaysTheNewAtOnce)
{
    audio->startMusic(QStringLiteral("music_city"), {});
    time.advance(1);
    audio->switchMusic(QStringLiteral("music_city_boss"));
    EXPECT_EQ(music(), QStringLiteral("music_city_boss.wav"));
    // A switched track begins at its full 0.3, with no rise as after a start.
    EXPECT_EQ(voice("music_city_boss.wav")->volume(), 0.3);
    EXPECT_TRUE(voice("music_city_boss.wav")->looping());
    time.advance(0.31);
    // At 0.31 s the old track is silent but its voice still runs, so two are playing until the
    // stop at 0.35 s.
    EXPECT_EQ(voice("music_city.wav")->volume(), 0);
    EXPECT_EQ(output.playing().size(), 2);
    time.advance(0.05);
    EXPECT_EQ(output.playing(), QStringList{QStringLiteral("music_city_boss.wav")});

    // A missing file: the old music still fades out and nothing replaces it.
    audio->switchMusic(QStringLiteral("music_city_final"));
    time.advance(1);
    EXPECT_TRUE(output.playing().isEmpty());
    EXPECT_TRUE(audio->musicPath().isEmpty());
}

TEST_F(GameAudioTest, SwitchingToTheTrackThatPlaysRestartsItAndKeepsIt)
{
    audio->startMusic(QStringLiteral("music_city"), {});
    time.advance(1);
    output.clearPlays();
    audio->switchMusic(QStringLiteral("music_city"));
    EXPECT_EQ(output.played(), QStringList{QStringLiteral("music_city.wav")});
    // Had the old track been faded out as in other switches, its stop at 0.35 s would have ended
    // the restarted music, as both are the same file.
    time.advance(1);
    EXPECT_EQ(output.playing(), QStringList{QStringLiteral("music_city.wav")});
    EXPECT_EQ(voice("music_city.wav")->volume(), 0.3);
}

TEST_F(GameAudioTest, StoppingMusic)
{
    audio->stopMusic(0.6); // none: nothing happens
    // Not even a fade is scheduled when there is no music.
    EXPECT_EQ(time.pendingTasks(), 0);

    audio->startMusic(QStringLiteral("music_city"), {});
    // A fade of 0 stops the voice within the call.
    audio->stopMusic(0);
    EXPECT_TRUE(output.playing().isEmpty());

    audio->startMusic(QStringLiteral("music_city"), {});
    time.advance(1);
    audio->stopMusic(0.6);
    // The path is emptied when the fade begins, while the voice can still be heard.
    EXPECT_TRUE(audio->musicPath().isEmpty());
    time.advance(0.61);
    EXPECT_EQ(output.playing(), QStringList{QStringLiteral("music_city.wav")});
    time.advance(0.05);
    EXPECT_TRUE(output.playing().isEmpty());
}

TEST_F(GameAudioTest, ATrackStartedAgainJustAsItsFadeOutEndsKeepsPlaying)
{
    // Game over, and at once the same game again: the old fade's stop, due
    // 0.05 s after the fade, must not end the new music before it has risen.
    audio->startMusic(QStringLiteral("music_city"), {});
    time.advance(1);
    audio->stopMusic(0.6);
    // The old stop is due 0.6 + 0.05 = 0.65 s after the call, so the new start comes 0.01 s ahead
    // of it.
    time.advance(0.64);
    audio->startMusic(QStringLiteral("music_city"), {});
    time.advance(0.005);
    EXPECT_EQ(voice("music_city.wav")->volume(), 0);
    // Carries time over the old stop and the whole 0.8 s rise.
    time.advance(2);
    EXPECT_EQ(output.playing(), QStringList{QStringLiteral("music_city.wav")});
    EXPECT_EQ(voice("music_city.wav")->volume(), 0.3);
}

TEST_F(GameAudioTest, UnloadStopsEverythingAndLetsTheVoicesGo)
{
    audio->startMusic(QStringLiteral("music_city"), {});
    audio->play(GameSound::jump);
    audio->switchMusic(QStringLiteral("music_city_boss"));
    audio->unload();
    EXPECT_TRUE(audio->musicPath().isEmpty());
    // Three voices were alive before this: both tracks and the jump.
    EXPECT_EQ(output.liveVoices(), 0);
    time.advance(1); // the fade under way went with its voice

    audio->play(GameSound::jump);
    EXPECT_EQ(output.liveVoices(), 1);
    // Three from before the unload and a new one for the jump, since its old voice was not kept.
    EXPECT_EQ(output.voicesMade(), 4);
}

} // namespace
