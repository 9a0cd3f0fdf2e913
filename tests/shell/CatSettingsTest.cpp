/*
 * Checks how the cat's settings are read from the defaults store: which value stands in when a key
 * is absent, misspelt or of the wrong type, and when a setting gives no value at all. Each test
 * opens its own ScopedDefaults, writes raw keys into it and then calls the free functions of
 * CatSettings, which take no store argument and follow whatever that object holds. The last test
 * prepares a file on disk first, because there the result depends on how much of the file could be
 * read.
 */
#include "shell/CatSettings.h"
#include "support/LogCapture.h"
#include "support/ScopedDefaults.h"
#include "support/VirtualTime.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace CatSettings;

TEST(CatSettings, AFreshUserGetsEveryDefault)
{
    ScopedDefaults defaults;
    // Going through all the cases means a newly added flag is held to the same rule: on until it
    // is switched off.
    for (Flag flag : allCases<Flag>())
        EXPECT_TRUE(on(flag)) << caseName(flag);
    EXPECT_EQ(skin(), CatSkin::ginger);
    EXPECT_EQ(hat(), CatHat::none);
    EXPECT_EQ(neck(), CatNeck::none);
    EXPECT_EQ(bed(), CatBed::none);
    EXPECT_FALSE(yarn());
    EXPECT_EQ(scarf(), Scarf::weather);
    EXPECT_EQ(walkPace(), Pace::normal);
    EXPECT_EQ(huntPace(), Pace::normal);
    EXPECT_EQ(cleanup(), Cleanup::day);
    EXPECT_EQ(shownName(), QStringLiteral("Кот"));
    EXPECT_FALSE(onboarded());
    EXPECT_FALSE(debugNoNotch());
    EXPECT_TRUE(tips() && heat() && music() && sounds() && gameSounds() && gameMusic() && voice() && clipboard());
    EXPECT_FALSE(prank());
    // Compared with EXPECT_EQ because the result is an optional: EXPECT_FALSE would test whether a
    // value is present, not whether that value is false.
    EXPECT_EQ(clipboardPersist(), false);
    EXPECT_EQ(clipLimit(), 10);
    EXPECT_EQ(clipCleanup(), Cleanup::hour);
    EXPECT_EQ(musicSwipe(), MusicSwipe::track);
}

// Keys are matched to flags by position, so a flag inserted in the middle of the enum needs its
// key at the same place in this list.
TEST(CatSettings, FlagsHaveTheirKeysInOrder)
{
    const QStringList keys{
        "setting.walks",   "setting.hops",     "setting.hunt",       "setting.hide",   "setting.speech",
        "setting.haptics", "setting.caps",     "setting.system",     "setting.installers", "setting.away",
        "setting.shelfScreenshots", "setting.camera", "setting.swipe", "setting.grab",  "setting.downloads",
        "setting.network", "setting.volume"};
    // The count is asserted first, so that the loop below neither casts an index past the last
    // flag nor leaves one unchecked.
    ASSERT_EQ(caseCount<Flag>(), std::size_t(keys.size()));
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(key(Flag(i)), keys[i]);
}

// The stored type decides, not what the value looks like: neither the text "false" nor the number
// 0 is converted, and the flag stays on.
TEST(CatSettings, OnlyAStoredBooleanTurnsAFlagOff)
{
    struct Case {
        const char* what;
        std::optional<Defaults::Value> stored;
        bool expected;
    };
    const Case cases[] = {
        {"absent", std::nullopt, true},
        {"Boolean false", Defaults::Value(false), false},
        {"Boolean true", Defaults::Value(true), true},
        {"the text \"false\"", Defaults::Value(QStringLiteral("false")), true},
        {"the number 0", Defaults::Value(qint64(0)), true},
    };
    for (const Case& c : cases) {
        ScopedDefaults defaults;
        if (c.stored)
            defaults->set(QStringLiteral("setting.hunt"), *c.stored);
        EXPECT_EQ(on(Flag::hunt), c.expected) << c.what;
    }
}

TEST(CatSettings, ChoicesParseExactCaseNames)
{
    struct Case {
        const char* key;
        const char* stored; // nullptr: absent
        // Returns the choice's name as text, which lets one table hold settings of different enum
        // types. It is called after the value is stored, so it reads that value.
        std::function<QString()> read;
        const char* expected;
    };
    // Matching is exact, including letter case, and a name that matches no case gives that
    // setting's own default: "month" reads as "day" for the cleanup, and "none", a valid bed,
    // reads as "track" for the music swipe.
    const Case cases[] = {
        {"setting.skin", "dragonRuby", [] { return rawValue(skin()); }, "dragonRuby"},
        {"setting.skin", "DragonRuby", [] { return rawValue(skin()); }, "ginger"},
        {"setting.skin", "", [] { return rawValue(skin()); }, "ginger"},
        {"setting.hat", "crown", [] { return rawValue(hat()); }, "crown"},
        {"setting.neck", "glassesBlack", [] { return rawValue(neck()); }, "glassesBlack"},
        {"setting.bed", "hoard", [] { return rawValue(bed()); }, "hoard"},
        {"setting.bed", "sofa", [] { return rawValue(bed()); }, "none"},
        {"setting.walkPace", "often", [] { return rawValue(walkPace()); }, "often"},
        {"setting.walkPace", "Often", [] { return rawValue(walkPace()); }, "normal"},
        {"setting.huntPace", "rare", [] { return rawValue(huntPace()); }, "rare"},
        {"setting.cleanup", "week", [] { return rawValue(*cleanup()); }, "week"},
        {"setting.cleanup", "month", [] { return rawValue(*cleanup()); }, "day"},
        {"setting.clipCleanup", "never", [] { return rawValue(*clipCleanup()); }, "never"},
        {"setting.musicSwipe", "seek", [] { return rawValue(musicSwipe()); }, "seek"},
        {"setting.musicSwipe", "none", [] { return rawValue(musicSwipe()); }, "track"},
    };
    for (const Case& c : cases) {
        ScopedDefaults defaults;
        if (c.stored)
            defaults->set(QString::fromLatin1(c.key), QString::fromUtf8(c.stored));
        EXPECT_EQ(c.read(), QString::fromLatin1(c.expected)) << c.key << " = " << (c.stored ? c.stored : "absent");
    }
}

// The text "20" is not parsed as a number, so the limit is the default 10 and not 20.
TEST(CatSettings, AChoiceStoredWithTheWrongTypeReadsAsItsDefault)
{
    ScopedDefaults defaults;
    defaults->set(QStringLiteral("setting.skin"), true);
    defaults->set(QStringLiteral("setting.clipLimit"), QStringLiteral("20"));
    EXPECT_EQ(skin(), CatSkin::ginger);
    EXPECT_EQ(clipLimit(), 10);
}

TEST(CatSettings, TheClipboardLimitIsReadAsStoredWithoutBounds)
{
    ScopedDefaults defaults;
    // Zero and negative limits come back unchanged, so code using the limit has to cope with them.
    // The value (1 << 32) + 5 is 4294967301 and would shrink to 5 if it passed through 32 bits on
    // the way.
    for (const qint64 stored : {qint64(20), qint64(0), qint64(-3), (qint64(1) << 32) + 5, std::numeric_limits<qint64>::max()}) {
        defaults->set(QStringLiteral("setting.clipLimit"), stored);
        EXPECT_EQ(clipLimit(), stored);
    }
}

TEST(CatSettings, TheScarfFallsBackToTheOlderWeatherSwitch)
{
    struct Case {
        std::optional<QString> scarf;
        std::optional<Defaults::Value> weather;
        Scarf expected;
    };
    // A scarf name that parses wins over the weather switch. An absent or unknown name falls
    // through to the switch, where only a Boolean false means never: "sometimes" with false gives
    // never, while no name with the text "false" gives weather.
    const Case cases[] = {
        {std::nullopt, Defaults::Value(false), Scarf::never},
        {std::nullopt, Defaults::Value(true), Scarf::weather},
        {std::nullopt, std::nullopt, Scarf::weather},
        {std::nullopt, Defaults::Value(QStringLiteral("false")), Scarf::weather},
        {QStringLiteral("always"), Defaults::Value(false), Scarf::always},
        {QStringLiteral("never"), Defaults::Value(true), Scarf::never},
        {QStringLiteral("sometimes"), Defaults::Value(false), Scarf::never},
    };
    for (const Case& c : cases) {
        ScopedDefaults defaults;
        if (c.scarf)
            defaults->set(QStringLiteral("setting.scarf"), *c.scarf);
        if (c.weather)
            defaults->set(QStringLiteral("setting.weather"), *c.weather);
        EXPECT_EQ(scarf(), c.expected) << c.scarf.value_or(QStringLiteral("absent")).toStdString();
    }
}

// Trimming happens in setCatName(), so the store itself holds the clean name. A name made only of
// white space trims to nothing, and shownName() then gives the default name.
TEST(CatSettings, TheNameIsTrimmedWhenStored)
{
    ScopedDefaults defaults;
    setCatName(QStringLiteral("  Барсик\n"));
    EXPECT_EQ(defaults->string(QStringLiteral("setting.catName")), QStringLiteral("Барсик"));
    EXPECT_EQ(shownName(), QStringLiteral("Барсик"));

    setCatName(QStringLiteral(" \t\n "));
    EXPECT_EQ(defaults->string(QStringLiteral("setting.catName")), QString());
    EXPECT_EQ(shownName(), QStringLiteral("Кот"));
}

// Ages are in seconds: a day is 24 × 3600 = 86400 and a week seven times that, 604800. Never has
// no age at all, which callers must keep apart from an age of zero.
TEST(CatSettings, CleanupAges)
{
    EXPECT_EQ(cleanupAge(Cleanup::never), std::nullopt);
    EXPECT_EQ(cleanupAge(Cleanup::hour), 3600.0);
    EXPECT_EQ(cleanupAge(Cleanup::day), 86400.0);
    EXPECT_EQ(cleanupAge(Cleanup::week), 604800.0);
}

// The value is written straight to the store between two reads, and the second read has to show it
// without any reload or notice.
TEST(CatSettings, ReadsAreNeverCached)
{
    ScopedDefaults defaults;
    EXPECT_TRUE(on(Flag::speech));
    defaults->set(QStringLiteral("setting.speech"), false);
    EXPECT_FALSE(on(Flag::speech));
}

// The choices stores drop data by are no value while the settings could not
// tell them: a default standing in must not empty the clipboard history or
// the shelf.
TEST(CatSettings, ChoicesTheSettingsCouldNotTellGiveNoValue)
{
    struct Case {
        const char* what;
        const char* file; // nullptr: a file in place of the folder, so nothing can be told
        bool known;
    };
    const Case cases[] = {
        {"a file read whole", R"({"setting.clipLimit": {"int": 30}})", true},
        {"no file: a first start", "", true},
        {"a trailing comma: nothing lost", R"({"setting.yarn": {"bool": true},})", true},
        {"a file cut short: which keys it held cannot be told",
         R"({"setting.yarn": {"bool": true}, "setting.cl)", false},
        {"a folder that cannot be read", nullptr, false},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        VirtualTime time;
        LogCapture log;
        QString path = dir.filePath(QStringLiteral("defaults.json"));
        // A plain file takes the place of the parent folder, so the path below it cannot be
        // opened. This differs from a missing file, which counts as a known, empty start.
        if (!c.file) {
            QFile blocker(dir.filePath(QStringLiteral("Kestrova")));
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            path = blocker.fileName() + QStringLiteral("/defaults.json");
        } else if (*c.file) {
            // This local QFile closes at the end of its block, which puts the buffered bytes on
            // disk before ScopedDefaults is given the path.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.file);
        }
        ScopedDefaults defaults(path, time);
        // The four settings are known or unknown together: once a file is cut short, even a key
        // that does not appear in the readable part may have been lost with the rest.
        EXPECT_EQ(cleanup().has_value(), c.known) << c.what;
        EXPECT_EQ(clipboardPersist().has_value(), c.known) << c.what;
        EXPECT_EQ(clipLimit().has_value(), c.known) << c.what;
        EXPECT_EQ(clipCleanup().has_value(), c.known) << c.what;

        // What the user sets (or resets) since is theirs again.
        defaults->set(QStringLiteral("setting.clipboardPersist"), false);
        // Removing a key also settles it: its absence is now certain, so clipLimit() gives its
        // default 10 even where it gave no value before.
        defaults->remove(QStringLiteral("setting.clipLimit"));
        EXPECT_EQ(clipboardPersist(), false) << c.what;
        EXPECT_EQ(clipLimit(), 10) << c.what;
        // Nothing has written this key, so it stays as it was: settling two keys tells nothing
        // about the others.
        EXPECT_EQ(cleanup().has_value(), c.known) << c.what;
    }

    // A damaged value of the key alone: the rest of the file is told.
    QTemporaryDir dir;
    VirtualTime time;
    LogCapture log;
    QFile file(dir.filePath(QStringLiteral("defaults.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"setting.clipLimit": {"int": "тридцать"}, "setting.cleanup": {"string": "never"}})");
    // Closed by hand because this QFile lives as long as the settings below, and unflushed bytes
    // would be missing when they read the file.
    file.close();
    ScopedDefaults defaults(file.fileName(), time);
    // A value marked as an int that holds text is damaged and gives no value, unlike a sound text
    // stored under the same key, which reads as the default. The key missing from this file,
    // clipCleanup, still gets its default, since the file was read to its end.
    EXPECT_EQ(clipLimit(), std::nullopt);
    EXPECT_EQ(cleanup(), Cleanup::never);
    EXPECT_EQ(clipCleanup(), Cleanup::hour);
}

} // namespace
