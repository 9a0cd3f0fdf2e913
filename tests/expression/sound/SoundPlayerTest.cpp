/*
 * Drives SoundPlayer with real wav files in a temporary folder and checks which files play, at
 * what volume and when. The fixture owns the settings, the virtual time, the scripted draws and
 * the recording output. A test first arranges the files and settings it needs, then builds a
 * player over them with player(). Draws are queued before the play that takes them, and time is
 * stepped by hand, so fades and quiet gaps can be checked at chosen moments. What was heard is
 * read back from the output as a list of plays, cleared between the cases of a loop.
 */
#include "expression/sound/SoundPlayer.h"

#include "expression/sound/SoundFolder.h"
#include "support/FakeAudioOutput.h"
#include "support/LogCapture.h"
#include "support/ScopedDefaults.h"
#include "support/ScriptedRandom.h"
#include "support/VirtualTime.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

// A test's player is a local of the test body, so it is destroyed before these members, and the
// output, time and random it was given outlive it.
struct SoundPlayerTest : ::testing::Test {
    ScopedDefaults defaults;
    VirtualTime time;
    ScriptedRandom random;
    FakeAudioOutput output;
    SoundFolder folder;

    SoundPlayerTest()
    {
        // Only the ordinary meow gets two files, so it alone has a real choice to draw. No swat or
        // coin file is made, which leaves those names free for the lookup and demo tests.
        for (const char* name : {"meow1.wav", "meow2.wav", "purr.wav", "happy.wav", "scared.wav", "alert.wav",
                                 "roar1.wav", "dpurr.wav"})
            folder.add(QString::fromLatin1(name));
    }

    std::unique_ptr<SoundPlayer> player()
    {
        // One virtual time fills both time arguments, so a single advance moves everything the
        // player measures or schedules.
        return std::make_unique<SoundPlayer>(output, time, time, random, folder.folders());
    }

    // False also when no purr voice has been made yet, as voiceOf then gives null.
    bool purrPlaying() const
    {
        const FakeAudioVoice* v = output.voiceOf(QStringLiteral("purr.wav"));
        return v && v->isPlaying();
    }

    // Gives -1 when there is no purr voice, so a missing voice can't pass for one faded to 0.
    double purrVolume() const
    {
        const FakeAudioVoice* v = output.voiceOf(QStringLiteral("purr.wav"));
        return v ? v->volume() : -1;
    }
};

TEST_F(SoundPlayerTest, VariantsAreNumberedFilesThenTheBareNameAndEachIsPickedByTheDraw)
{
    // Leaves a gap at number 1: the search must go on to meow2 instead of stopping at the first
    // missing number.
    folder.remove(QStringLiteral("meow1.wav"));
    folder.add(QStringLiteral("Sounds/meow.wav"));
    auto sounds = player();
    ASSERT_EQ(sounds->variants(CatSound::meow, false),
              (QStringList{folder.path(QStringLiteral("meow2.wav")),
                           folder.path(QStringLiteral("Sounds/meow.wav"))}));

    // The arguments are the drawn value, then the lowest and highest allowed. Two variants make
    // the range 0 to 1, and the draws 1, 0, 1 index the list above: meow.wav, meow2.wav, meow.wav.
    random.pushInteger(1, 0, 1);
    random.pushInteger(0, 0, 1);
    random.pushInteger(1, 0, 1);
    for (int i = 0; i < 3; ++i)
        sounds->play(CatSound::meow);
    EXPECT_EQ(output.played(), (QStringList{QStringLiteral("meow.wav"), QStringLiteral("meow2.wav"),
                                            QStringLiteral("meow.wav")}));
    // One prepared voice per file, reused.
    EXPECT_EQ(output.voicesMade(), 2);
    EXPECT_EQ(output.plays().front().volume, 0.45);
}

TEST_F(SoundPlayerTest, LookupTriesEveryFolderForAnExtensionBeforeTheNextExtension)
{
    // For the bare name, the m4a in the second folder must win over the wav in the first. For
    // number 1, the caf in the second folder must win over the mp3 in the first. A lookup that
    // finished one folder before the next would return the opposite files.
    folder.add(QStringLiteral("Sounds/swat.m4a"));
    folder.add(QStringLiteral("swat.wav"));
    folder.add(QStringLiteral("swat1.mp3"));
    folder.add(QStringLiteral("Sounds/swat1.caf"));
    folder.add(QStringLiteral("swat7.wav")); // past the five numbered names
    auto sounds = player();
    EXPECT_EQ(sounds->variants(CatSound::swat, false),
              (QStringList{folder.path(QStringLiteral("Sounds/swat1.caf")),
                           folder.path(QStringLiteral("Sounds/swat.m4a"))}));
    // The built-in coin sound was the source of every copy here, yet nothing is found: only the
    // folders handed to the player are searched.
    EXPECT_TRUE(sounds->variants(CatSound::coin, false).isEmpty());
}

TEST_F(SoundPlayerTest, DragonCoatsUseTheirOwnMeowAndPurrOnly)
{
    auto sounds = player();
    struct Case {
        const char* skin;
        CatSound sound;
        const char* file;
    };
    // A dragon's meow becomes a roar, but its happy sound is the ordinary one. The witch row shows
    // that another special coat changes nothing.
    const Case cases[] = {
        {"dragonRuby", CatSound::meow, "roar1.wav"},
        {"dragonAzure", CatSound::happy, "happy.wav"},
        {"ginger", CatSound::meow, "meow1.wav"},
        {"witch", CatSound::scared, "scared.wav"},
    };
    for (const Case& c : cases) {
        // The same player serves every case, so the coat has to be looked up when a sound plays,
        // not when the player is built.
        defaults->set(QStringLiteral("setting.skin"), QString::fromLatin1(c.skin));
        output.clearPlays();
        // Queued for every case although only the ginger meow chooses between two files. All
        // queued values are 0, so it does not matter which case takes which.
        random.pushInteger(0, 0, 1);
        sounds->play(c.sound);
        EXPECT_EQ(output.played(), QStringList{QString::fromLatin1(c.file)}) << c.skin;
    }
    defaults->set(QStringLiteral("setting.skin"), QStringLiteral("dragonEmerald"));
    output.clearPlays();
    sounds->purring(true);
    EXPECT_EQ(output.played(), QStringList{QStringLiteral("dpurr.wav")});
}

TEST_F(SoundPlayerTest, TheSoundSwitchSilencesPlaysAndNewPurrsButNotTheEndOfAPurr)
{
    auto sounds = player();
    struct Case {
        std::optional<Defaults::Value> stored;
        bool plays;
    };
    // Sounds are on unless a real false is stored: a missing value and a text such as "no" both
    // count as on.
    const Case cases[] = {{std::nullopt, true},
                          {Defaults::Value(QStringLiteral("no")), true},
                          {Defaults::Value(true), true},
                          {Defaults::Value(false), false}};
    for (const Case& c : cases) {
        defaults->remove(QStringLiteral("setting.sounds"));
        if (c.stored)
            defaults->set(QStringLiteral("setting.sounds"), *c.stored);
        output.clearPlays();
        sounds->play(CatSound::happy);
        sounds->purring(true);
        // Two plays are the happy sound and the purr loop.
        EXPECT_EQ(output.plays().size(), c.plays ? 2u : 0u);
        // Ends the loop and waits out its fade. A loop still running would be kept by the next
        // purring(true), and that case would count one play instead of two.
        sounds->purring(false);
        time.advance(1);
    }

    defaults->remove(QStringLiteral("setting.sounds"));
    sounds->purring(true);
    time.advance(1);
    // Switched off in the middle of a purr: ending the purr must still work, or the loop would go
    // on with no way to stop it.
    defaults->set(QStringLiteral("setting.sounds"), false);
    sounds->purring(false);
    time.advance(0.4);
    EXPECT_FALSE(purrPlaying());
}

TEST_F(SoundPlayerTest, PlayingPurrDoesNothing)
{
    auto sounds = player();
    // The purr is a loop with fades, started and ended through purring() alone.
    sounds->play(CatSound::purr);
    EXPECT_TRUE(output.plays().empty());
}

TEST_F(SoundPlayerTest, PurrLoopFadesInAndOutAndARestartKeepsIt)
{
    auto sounds = player();
    sounds->purring(true);
    ASSERT_EQ(output.plays().size(), 1u);
    EXPECT_TRUE(output.plays()[0].looping);
    // The loop starts at volume 0 and climbs to 0.3 in about 0.3 s, so halfway, at 0.15 s, it is
    // near 0.15.
    EXPECT_EQ(output.plays()[0].volume, 0);
    time.advance(0.15);
    EXPECT_NEAR(purrVolume(), 0.15, 0.02);
    time.advance(0.16);
    EXPECT_EQ(purrVolume(), 0.3);

    sounds->purring(true); // already purring: one loop only
    EXPECT_EQ(output.plays().size(), 1u);

    sounds->purring(false);
    // The fade has reached 0 but the voice still runs; it is stopped a little later, by 0.36 s.
    // The restart cases below depend on that gap.
    time.advance(0.31);
    EXPECT_EQ(purrVolume(), 0);
    EXPECT_EQ(output.playing(), QStringList{QStringLiteral("purr.wav")});
    time.advance(0.05);
    EXPECT_TRUE(output.playing().isEmpty());

    // Off and on again within the fade: the loop goes on.
    sounds->purring(true);
    time.advance(1);
    sounds->purring(false);
    // Two thirds into the fade out. The restart must cancel both the rest of the fade and the stop
    // that would follow it.
    time.advance(0.2);
    sounds->purring(true);
    time.advance(1);
    EXPECT_EQ(output.playing(), QStringList{QStringLiteral("purr.wav")});
    EXPECT_EQ(purrVolume(), 0.3);

    // Started again in the last moment before the faded loop would stop.
    sounds->purring(false);
    // Here the volume is already 0 and only the stop is left. If that stop stayed pending it would
    // cut off the purr that has just been asked for.
    time.advance(0.345);
    sounds->purring(true);
    time.advance(1);
    EXPECT_TRUE(purrPlaying());
    EXPECT_EQ(purrVolume(), 0.3);

    // A loop that ended by itself starts again.
    output.voiceOf(QStringLiteral("purr.wav"))->finish();
    // The player was never told to stop purring, so it has to look at the voice itself, not just
    // at its last request, to see that a new loop is needed.
    sounds->purring(true);
    EXPECT_EQ(output.playing(), QStringList{QStringLiteral("purr.wav")});
}

TEST_F(SoundPlayerTest, MoodsPlayTheirSoundsAndOnlyPurringKeepsThePurr)
{
    auto sounds = player();
    struct Case {
        const char* mood;
        const char* file;
    };
    const Case cases[] = {{"scared", "scared.wav"}, {"happy", "happy.wav"}, {"alert", "alert.wav"},
                          {"calm", nullptr},        {"asleep", nullptr},    {"meowing", "meow1.wav"}};
    for (const Case& c : cases) {
        // Each case begins with the purr at full volume, then the new mood has a second to fade it
        // out.
        sounds->moodChanged(u"purring");
        time.advance(1);
        output.clearPlays();
        random.pushInteger(0, 0, 1);
        sounds->moodChanged(QString::fromLatin1(c.mood));
        time.advance(1);
        EXPECT_EQ(output.played(), c.file ? QStringList{QString::fromLatin1(c.file)} : QStringList{})
            << c.mood;
        EXPECT_FALSE(output.playing().contains(QStringLiteral("purr.wav"))) << c.mood;
    }
}

TEST_F(SoundPlayerTest, AMeowingMoodRightAfterAMeowStaysQuiet)
{
    auto sounds = player();
    struct Case {
        double after;
        int meows;
    };
    // The quiet gap ends somewhere after 1.5 s and no later than 2 s. One play is the direct meow;
    // a second comes from the mood.
    for (const Case& c : {Case{1.0, 1}, Case{1.5, 1}, Case{2.0, 2}}) {
        output.clearPlays();
        sounds->meow();
        time.advance(c.after);
        sounds->moodChanged(u"meowing");
        EXPECT_EQ(int(output.plays().size()), c.meows) << c.after;
        // Takes the next case well clear of this one's meows.
        time.advance(5);
    }
}

// A resting run holds no clip: nothing is read ahead, not even when the
// sounds are switched on, and a sound's first play reads its file whole.
TEST_F(SoundPlayerTest, NothingIsReadUntilASoundFirstPlays)
{
    defaults->set(QStringLiteral("setting.sounds"), false);
    auto sounds = player();
    defaults->set(QStringLiteral("setting.sounds"), true);
    time.advance(60);
    // Lets any background read finish and then delivers what it may have queued for this thread.
    // Without both, a clip read ahead could go unnoticed by the count below.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(output.voicesMade(), 0);

    sounds->play(CatSound::happy);
    EXPECT_EQ(output.played(), QStringList{QStringLiteral("happy.wav")});
    EXPECT_EQ(output.voicesMade(), 1);
    sounds->play(CatSound::happy);
    EXPECT_EQ(output.voicesMade(), 1);
}

TEST_F(SoundPlayerTest, AnUnreadableFileIsSilentAndTriedAgainLater)
{
    folder.remove(QStringLiteral("happy.wav"));
    folder.addUnreadable(QStringLiteral("happy.wav"));
    auto sounds = player();
    sounds->play(CatSound::happy);
    EXPECT_TRUE(output.plays().empty());
    // The bad file must go first, because QFile::copy does not overwrite an existing file. The
    // second play then proves that the failed read was not remembered.
    folder.remove(QStringLiteral("happy.wav"));
    folder.add(QStringLiteral("happy.wav"));
    sounds->play(CatSound::happy);
    EXPECT_EQ(output.played(), QStringList{QStringLiteral("happy.wav")});
}

TEST_F(SoundPlayerTest, DemoPlaysEveryFileInTurnEvenWithSoundsOff)
{
    defaults->set(QStringLiteral("setting.sounds"), false);
    folder.addUnreadable(QStringLiteral("swat.wav"));
    LogCapture log;
    auto sounds = player();
    sounds->demo();
    // Seven are counted: two meows, happy, alert, scared, purr and the unreadable swat. The roar
    // and the dragon purr are left out for an ordinary coat.
    EXPECT_EQ(log.lines(QStringLiteral("sound")), QStringList{QStringLiteral("найдено файлов: 7")});
    time.runDue();
    EXPECT_EQ(output.played(), QStringList{QStringLiteral("meow1.wav")});
    time.advance(60);
    // Six of the seven play: the swat that can't be read is passed over and does not end the run.
    EXPECT_EQ(output.played(), (QStringList{QStringLiteral("meow1.wav"), QStringLiteral("meow2.wav"),
                                            QStringLiteral("happy.wav"), QStringLiteral("alert.wav"),
                                            QStringLiteral("scared.wav"), QStringLiteral("purr.wav")}));
    // In the demo the purr plays once; as a loop it would never end.
    EXPECT_FALSE(output.plays().back().looping);
    EXPECT_TRUE(log.contains(QStringLiteral("sound"), QStringLiteral("purr.wav")));
}

} // namespace
