// The built-in sound set: every name the code can ask for is there and
// readable, loops meet themselves at the seam, one-shots start and end quietly.

#include "expression/sound/GameAudio.h"
#include "expression/sound/SoundBank.h"
#include "expression/sound/SoundPlayer.h"
#include "expression/sound/SoundResources.h"
#include "platform/audio/AudioClip.h"
#include "support/FakeAudioOutput.h"
#include "support/ScriptedRandom.h"
#include "support/VirtualTime.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// The music the games ask for: each mini-game's and each hero level's own
// track (the other chapters reuse those), and the platformer's three.
const QStringList musicNames{
    QStringLiteral("music_chase"),      QStringLiteral("music_runner"),    QStringLiteral("music_fish"),
    QStringLiteral("music_pong"),       QStringLiteral("music_typing"),    QStringLiteral("music_snake"),
    QStringLiteral("music_city"),       QStringLiteral("music_city2"),     QStringLiteral("music_city3"),
    QStringLiteral("music_city4"),      QStringLiteral("music_city5"),     QStringLiteral("music_city6"),
    QStringLiteral("music_city7"),      QStringLiteral("music_city_boss"), QStringLiteral("music_city_final"),
    QStringLiteral("music_city_chase"),
};

// The ring sounds a timer may store.
const QStringList alertNames{QStringLiteral("Glass"),     QStringLiteral("Ping"), QStringLiteral("Hero"),
                             QStringLiteral("Submarine"), QStringLiteral("Funk"), QStringLiteral("Purr"),
                             QStringLiteral("Tink")};

// Members are built in the order they are declared, so the output, time and random must stay above
// the player and the bank that take them. The player gets no folders here and falls back on its
// default ones.
struct SoundSet : ::testing::Test {
    VirtualTime time;
    ScriptedRandom random;
    FakeAudioOutput output;
    SoundPlayer cat{output, time, time, random};
    SoundBank bank{output, time, SoundBank::bundledFolders()};

    // Failures are reported without stopping the test and an unreadable file comes back as null,
    // so a caller that goes on to use the clip has to check it.
    static std::shared_ptr<const AudioClip> clip(const QString& path)
    {
        auto c = AudioClip::read(path);
        EXPECT_TRUE(c) << path.toStdString();
        if (c) {
            EXPECT_GT(c->duration(), 0.03) << path.toStdString();
        }
        return c;
    }

    // Looks for a wav only. Gives null when the name is not found or its file can't be read.
    std::shared_ptr<const AudioClip> music(const QString& name)
    {
        const auto path = bank.find(name, {QStringLiteral("wav")});
        EXPECT_TRUE(path) << name.toStdString();
        return path ? clip(*path) : nullptr;
    }

    // The jump from the last sample back to the first, as a share of 16-bit full scale. Ends of
    // 300 and -20 give 320 / 32768, about 0.0098, just under the 0.01 allowed for loops. The clip
    // must hold at least one sample.
    static double seam(const AudioClip& c)
    {
        const auto& s = c.samples();
        return std::abs(int(s.front()) - int(s.back())) / 32768.0;
    }
};

TEST_F(SoundSet, EveryCatSoundHasReadableFilesForOrdinaryAndDragonCoats)
{
    for (CatSound sound : allCases<CatSound>()) {
        for (bool dragon : {false, true}) {
            // Both coats are asked for every sound, so a sound without a dragon version still has
            // to yield files for a dragon.
            const QStringList files = cat.variants(sound, dragon);
            EXPECT_FALSE(files.isEmpty()) << rawValue(sound).toStdString() << (dragon ? " (dragon)" : "");
            for (const QString& path : files)
                clip(path);
        }
    }
    // Meows and the moods' sounds come in several variants.
    for (CatSound sound : {CatSound::meow, CatSound::happy, CatSound::scared, CatSound::alert})
        EXPECT_GE(cat.variants(sound, false).size(), 2) << rawValue(sound).toStdString();
    // Dragon meows have files of their own, so their variety is checked separately.
    EXPECT_GE(cat.variants(CatSound::meow, true).size(), 2);
}

TEST_F(SoundSet, EveryGameCueMusicAndRingSoundIsThere)
{
    for (GameSound sound : allCases<GameSound>()) {
        const auto path = bank.find(GameAudio::fileName(sound), {QStringLiteral("wav")});
        // Has to stop the test, since the path is dereferenced on the next line.
        ASSERT_TRUE(path) << GameAudio::fileName(sound).toStdString();
        clip(*path);
    }
    for (const QString& name : musicNames)
        music(name);
    // Ring sounds live in folders of their own, so they need a bank of their own.
    SoundBank alerts(output, time, SoundBank::bundledAlertFolders());
    for (const QString& name : alertNames) {
        const auto path = alerts.find(name, {QStringLiteral("wav")});
        ASSERT_TRUE(path) << name.toStdString();
        // A ring repeats every 1.6 s; each must be over before the next.
        EXPECT_LT(clip(*path)->duration(), 1.6) << name.toStdString();
    }
}

TEST_F(SoundSet, LoopsMeetThemselvesAtTheSeam)
{
    QStringList loops = musicNames;
    // Purr loops are reduced to their base names, "purr.wav" to "purr", so that music() can look
    // them up like any track. The purr files must therefore also be reachable through the bank's
    // folders.
    for (const QString& path : cat.variants(CatSound::purr, false) + cat.variants(CatSound::purr, true))
        loops << QFileInfo(path).completeBaseName();
    for (const QString& name : loops) {
        const auto c = music(name);
        ASSERT_TRUE(c);
        EXPECT_GT(c->duration(), 2.0) << name.toStdString();
        // A larger jump at the seam would be heard as a click on every pass.
        EXPECT_LT(seam(*c), 0.01) << name.toStdString();
    }
}

TEST_F(SoundSet, OneShotsStartAndEndInSilence)
{
    QStringList files;
    // The purr is left out because it loops: its ends have to match each other, not be silent.
    for (CatSound sound : allCases<CatSound>())
        if (sound != CatSound::purr)
            files << cat.variants(sound, false) << cat.variants(sound, true);
    for (GameSound sound : allCases<GameSound>())
        files << *bank.find(GameAudio::fileName(sound), {QStringLiteral("wav")});
    SoundBank alerts(output, time, SoundBank::bundledAlertFolders());
    for (const QString& name : alertNames)
        files << *alerts.find(name, {QStringLiteral("wav")});
    // Both coats are listed for each sound and may share files; each file needs checking once.
    files.removeDuplicates();
    for (const QString& path : files) {
        const auto c = clip(path);
        ASSERT_TRUE(c);
        // 200 out of 32768 is about 0.6 % of full scale. A clip that began or ended further from
        // zero would click.
        EXPECT_LT(std::abs(c->samples().front()), 200) << path.toStdString();
        EXPECT_LT(std::abs(c->samples().back()), 200) << path.toStdString();
    }
}

// Every read of a built-in file gives the packed set's pages back; what is
// read afterwards comes again from the binary byte for byte, cat sounds and
// music alike.
TEST_F(SoundSet, TheSetReadsTheSameAfterItsPagesAreGivenBack)
{
    // Takes small cat sounds together with music tracks, so that the comparison covers both kinds.
    QStringList files = cat.variants(CatSound::meow, false) + cat.variants(CatSound::purr, true);
    for (const QString& name : {QStringLiteral("music_city2"), QStringLiteral("music_city_boss")})
        files << *bank.find(name, {QStringLiteral("wav")});
    // A file that does not open is reported and read as empty; the loop below catches the empty
    // result.
    const auto read = [](const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    };
    // Read in full before anything is released, as the reference for both rounds.
    QList<QByteArray> before;
    for (const QString& path : files)
        before << read(path);
    // The second round shows that pages brought back by the reads of the first can be released
    // again.
    for (int round = 0; round < 2; ++round) {
        // More than 4 MiB, that is 4194304 bytes, must be reported as released each time.
        // Otherwise the reads below might just see pages that never left memory.
        EXPECT_GT(SoundResources::release(), std::size_t(4) << 20) << "round " << round;
        for (qsizetype i = 0; i < files.size(); ++i) {
            // Two failed reads would both be empty and compare equal, so an empty reference must
            // stop the test.
            ASSERT_FALSE(before[i].isEmpty()) << files[i].toStdString();
            EXPECT_EQ(read(files[i]), before[i]) << files[i].toStdString() << ", round " << round;
        }
    }
}

} // namespace
