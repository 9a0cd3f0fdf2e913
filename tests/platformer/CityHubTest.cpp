/*
 * Drives the level map, which is a CityGame made with level -1, by key presses and reads back what
 * it selects, opens, stores and draws. Hub prepares the saved records and chapter first and then
 * runs setup(), which takes the starting chapter and selection from them. After that a test calls
 * update() with pressed keys, where switchTo names the level to open, or render() to look at the
 * texts. The last test checks the chapter names, stories and kinds without a map.
 */
#include "games/kinds/GameStats.h"
#include "platformer/game/CityChapters.h"
#include "platformer/game/CityGame.h"
#include "support/ScopedDefaults.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Arrows: ↑ 126, ↓ 125, ← 123, → 124; Space 49.
GameInput press(QSet<int> keys)
{
    GameInput input;
    input.pressed = keys;
    return input;
}

struct Hub {
    // The chapter is a raw stored value, not an int, so that a test can also save one of the wrong
    // type.
    explicit Hub(std::initializer_list<std::pair<GameKind, int>> records = {},
                 std::optional<Defaults::Value> chapter = {})
    {
        for (const auto& [kind, score] : records)
            stats.submit(kind, score);
        if (chapter)
            defaults->set(QStringLiteral("city.mapChapter"), *chapter);
        game.screen = QSizeF(1512, 982);
        game.notch = QRectF(656, 0, 200, 32);
        game.stats = &stats;
        game.setup();
    }
    // The order of these members matters: stats is built on the store of defaults, and game keeps
    // a pointer to stats. Destruction runs the other way, so the game goes first.
    ScopedDefaults defaults;
    GameStats stats{defaults.store()};
    CityGame game{-1};
};

TEST(CityHub, FirstRunOpensTheFirstLevel)
{
    Hub hub;
    EXPECT_FALSE(hub.game.introOn);
    EXPECT_EQ(hub.game.mapCh, 0);
    EXPECT_EQ(hub.game.mapSel, 0);
    hub.game.update(1.0 / 60, press({124}));
    EXPECT_EQ(hub.game.mapSel, 0) << "nothing unlocked to the right";
    EXPECT_FALSE(hub.game.switchTo);
    hub.game.update(1.0 / 60, press({49}));
    EXPECT_EQ(hub.game.switchTo, GameKind::city);
    // Two updates have run, and the map's clock counts both.
    EXPECT_NEAR(hub.game.mapT, 2.0 / 60, 1e-12);
}

TEST(CityHub, SelectionFollowsTheRecords)
{
    Hub one({{GameKind::city, 300}});
    // One finished level opens the next, and the map starts on the furthest open one; the right
    // arrow stops there.
    EXPECT_EQ(one.game.mapSel, 1);
    one.game.update(1.0 / 60, press({124}));
    EXPECT_EQ(one.game.mapSel, 1);
    one.game.update(1.0 / 60, press({123}));
    EXPECT_EQ(one.game.mapSel, 0);

    Hub all({{GameKind::city, 300}, {GameKind::city2, 300}, {GameKind::city3, 300}, {GameKind::city4, 300},
             {GameKind::city5, 300}, {GameKind::city6, 300}, {GameKind::city7, 300}});
    // With all seven finished there is no eighth to go to, so the selection rests on the last.
    EXPECT_EQ(all.game.mapSel, 6);

    Hub zero({{GameKind::city, 0}});
    EXPECT_FALSE(zero.game.mapUnlocked(1)) << "a record of 0 unlocks nothing";
    EXPECT_EQ(zero.game.mapSel, 0);
    EXPECT_FALSE(zero.game.mapUnlocked(7));
}

TEST(CityHub, ChaptersWrapAndAreStored)
{
    Hub hub;
    hub.game.update(1.0 / 60, press({126}));
    EXPECT_EQ(hub.game.mapCh, 3);
    EXPECT_EQ(hub.defaults->integer(QStringLiteral("city.mapChapter")), 3);
    hub.game.update(1.0 / 60, press({125}));
    EXPECT_EQ(hub.game.mapCh, 0);
    hub.game.update(1.0 / 60, press({126, 125}));
    EXPECT_EQ(hub.game.mapCh, 1) << "down wins";
}

// The chapter changes before Space is handled, and the selection is worked out anew. From chapter
// 0 this opens the witch's first level; from chapter 1 it reaches the guard, whose first level has
// a record, so his second opens.
TEST(CityHub, AChapterSwitchAndAnOpenInOneTickOpenTheNewChaptersPick)
{
    Hub hub({{GameKind::guard1, 500}});
    hub.game.update(1.0 / 60, press({125, 49}));
    EXPECT_EQ(hub.game.mapCh, 1);
    EXPECT_EQ(hub.game.switchTo, GameKind::witch1);
    Hub guard({{GameKind::guard1, 500}}, qint64(1));
    guard.game.update(1.0 / 60, press({125, 49}));
    EXPECT_EQ(guard.game.switchTo, GameKind::guard2);
}

// Integers out of range go to the nearest chapter, 9 to 3 and -4 to 0. A string or a bool is not
// converted, even when it reads as 2, and gives chapter 0.
TEST(CityHub, TheStoredChapterIsReadSafely)
{
    const struct {
        Defaults::Value stored;
        int chapter;
    } cases[] = {{qint64(2), 2}, {qint64(9), 3}, {qint64(-4), 0}, {QStringLiteral("2"), 0}, {true, 0}};
    for (const auto& c : cases) {
        Hub hub({}, c.stored);
        EXPECT_EQ(hub.game.mapCh, c.chapter);
    }
}

TEST(CityHub, TextsOverTheArtLieOnADarkPlateAndALockedNumberLeavesItsPadlockSeen)
{
    // Over lit windows and padlocks the key line and the numbers did not read.
    Hub hub({{GameKind::city, 300}});
    hub.game.render();
    ASSERT_FALSE(hub.game.texts.empty());
    for (const GameText& text : hub.game.texts) {
        // The single record opens levels 1 and 2, so only these two numbers go without a plate.
        const QString shown = text.parts.value(0).first;
        // The open nodes' numbers lie on their plain faces.
        EXPECT_EQ(text.plate, shown != QStringLiteral("1") && shown != QStringLiteral("2")) << shown.toStdString();
    }
    // Gives nothing when the number is not drawn, so the ASSERTs stop the test before an empty
    // value is read.
    const auto numberAt = [&hub](const QString& number) -> std::optional<QPointF> {
        for (const GameText& text : hub.game.texts)
            if (text.parts.value(0).first == number)
                return text.center;
        return std::nullopt;
    };
    const double scale = hub.game.pxScale;
    // Nodes 2 and 3 of the map, in its pixels.
    const std::map<int, QPointF> nodes{{1, {92, 118}}, {2, {144, 158}}};
    const auto node = [&](int i) {
        // Map pixels become screen points by the scale and the frame's corner, the place where a
        // node's number is expected.
        return QPointF(hub.game.frame.left() + scale * nodes.at(i).x(), hub.game.frame.top() + scale * nodes.at(i).y());
    };
    ASSERT_TRUE(numberAt(QStringLiteral("2")));
    EXPECT_EQ(*numberAt(QStringLiteral("2")), node(1)) << "an open node has its number on it";
    ASSERT_TRUE(numberAt(QStringLiteral("3")));
    EXPECT_GT(numberAt(QStringLiteral("3"))->y(), node(2).y() + 12 * scale) << "a locked one's goes under it";
}

TEST(CityChapterTexts, NamesAndStoriesByLevel)
{
    EXPECT_EQ(CityChapters::levelName(0), QStringLiteral("Крыши"));
    EXPECT_EQ(CityChapters::levelName(13), QStringLiteral("Звёздосос"));
    EXPECT_EQ(CityChapters::levelName(20), QStringLiteral("Логово Доктора"));
    EXPECT_EQ(CityChapters::levelName(27), QStringLiteral("Морозильник"));
    // Levels run from 0 to 27, four chapters of seven, so 28 is the first without a name.
    EXPECT_TRUE(CityChapters::levelName(28).isEmpty());
    EXPECT_EQ(CityChapters::story(24).tip, QStringLiteral("Разожги жаровни."));
    EXPECT_EQ(CityChapters::kind(3, 6), GameKind::dragon7);
    EXPECT_EQ(CityChapters::kind(7, 0), GameKind::city) << "another chapter reads as the first";
}

} // namespace
