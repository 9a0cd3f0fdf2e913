/*
 * Pins down the table of game kinds: their raw names, titles, chapter order, music, medal goals
 * and the wording of scores. Checks of the whole set walk allCases, so a kind added without a
 * title or description fails here, while order, music and wording are sampled in tables of
 * expected values. The kinds split into seven menu entries and 28 platformer levels in four
 * chapters of seven, and the tests on order, finish titles and music rest on that split. The
 * functions are called on plain values, so the tests share no state and can run in any order.
 */
#include "games/kinds/GameKind.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

TEST(GameKind, ThirtyFiveKindsByCaseName)
{
    EXPECT_EQ(caseCount<GameKind>(), 35u);
    EXPECT_EQ(fromRawValue<GameKind>(u"murburg"), GameKind::murburg);
    EXPECT_EQ(fromRawValue<GameKind>(u"dragon7"), GameKind::dragon7);
    // Raw names match by exact case, and the first level is plain "city", so "city1" names
    // nothing.
    EXPECT_EQ(fromRawValue<GameKind>(u"Chase"), std::nullopt);
    EXPECT_EQ(fromRawValue<GameKind>(u"city1"), std::nullopt);
    EXPECT_EQ(rawValue(GameKind::city2), QStringLiteral("city2"));

    EXPECT_EQ(title(GameKind::runner), QStringLiteral("Кот-бегун"));
    EXPECT_EQ(title(GameKind::city7), QStringLiteral("Мурбург: Башня Доктора"));
    EXPECT_EQ(title(GameKind::dragon7), QStringLiteral("Мурбург: Морозильник"));
    EXPECT_EQ(about(GameKind::witch4), QStringLiteral("Уровень 4: ночной парк — тьма и светлячки."));
    for (GameKind kind : allCases<GameKind>()) {
        EXPECT_FALSE(title(kind).isEmpty()) << caseName(kind);
        EXPECT_FALSE(about(kind).isEmpty()) << caseName(kind);
        // A finish title exists exactly for the platformer levels. isCityLevel is true for the
        // witch, guard and dragon levels too, not just for those named city.
        EXPECT_EQ(finishTitle(kind).has_value(), isCityLevel(kind)) << caseName(kind);
    }
    EXPECT_EQ(finishTitle(GameKind::city7), QStringLiteral("Доктор Пылесос повержен! Город спасён!"));
    EXPECT_EQ(finishTitle(GameKind::guard6), QStringLiteral("Небоскрёб пройден!"));
}

TEST(GameKind, ChaptersAndTheirOrder)
{
    EXPECT_EQ(GameKinds::menuCases,
              (std::array<GameKind, 7>{GameKind::chase, GameKind::runner, GameKind::fish, GameKind::pong,
                                       GameKind::typing, GameKind::snake, GameKind::murburg}));
    EXPECT_EQ(GameKinds::menuCases.back(), GameKind::murburg);
    // The map hub sits in the menu with the small games and does not count as a level itself.
    for (GameKind kind : GameKinds::menuCases)
        EXPECT_FALSE(isCityLevel(kind));

    // For one kind: the level that follows it, the level that must come before it, and its index
    // among the platformer levels. An empty optional means there is none.
    struct Case {
        GameKind kind;
        std::optional<GameKind> next;
        std::optional<GameKind> required;
        std::optional<int> level;
    };
    // Indexes run on across chapters: guard3 is the third level of the third chapter, 2 * 7 + 2 =
    // 16. The hub has -1, unlike chase, which has no index at all. Links stop at a chapter's edge:
    // city7 has no next and witch1 requires nothing, though their indexes 6 and 7 are neighbours.
    const std::vector<Case> cases{
        {GameKind::chase, std::nullopt, std::nullopt, std::nullopt},
        {GameKind::snake, std::nullopt, std::nullopt, std::nullopt},
        {GameKind::murburg, std::nullopt, std::nullopt, -1},
        {GameKind::city, GameKind::city2, std::nullopt, 0},
        {GameKind::city2, GameKind::city3, GameKind::city, 1},
        {GameKind::city7, std::nullopt, GameKind::city6, 6},
        {GameKind::witch1, GameKind::witch2, std::nullopt, 7},
        {GameKind::guard1, GameKind::guard2, std::nullopt, 14},
        {GameKind::guard3, GameKind::guard4, GameKind::guard2, 16},
        {GameKind::dragon1, GameKind::dragon2, std::nullopt, 21},
        {GameKind::dragon7, std::nullopt, GameKind::dragon6, 27},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nextCity(c.kind), c.next) << caseName(c.kind);
        EXPECT_EQ(requiredKind(c.kind), c.required) << caseName(c.kind);
        EXPECT_EQ(platformerLevel(c.kind), c.level) << caseName(c.kind);
    }

    // Each predicate adds 0 or 1. The 28 levels are the three counted chapters, 21, plus the seven
    // city ones.
    int witch = 0, guard = 0, dragon = 0, levels = 0;
    for (GameKind kind : allCases<GameKind>()) {
        witch += isWitchLevel(kind);
        guard += isGuardLevel(kind);
        dragon += isDragonLevel(kind);
        levels += isCityLevel(kind);
    }
    EXPECT_EQ(witch, 7);
    EXPECT_EQ(guard, 7);
    EXPECT_EQ(dragon, 7);
    EXPECT_EQ(levels, 28);
    EXPECT_TRUE(isWitchLevel(GameKinds::witchLevels.back()));
    EXPECT_TRUE(isDragonLevel(GameKind::dragon1));
    EXPECT_FALSE(isGuardLevel(GameKind::witch7));

    EXPECT_EQ(lockLabel(GameKind::city2), QStringLiteral("Сначала «Мурбург: Крыши»"));
    // A kind that requires nothing still gets a label, with empty quotes.
    EXPECT_EQ(lockLabel(GameKind::chase), QStringLiteral("Сначала «»"));
}

TEST(GameKind, MusicFollowsTheHeroChapter)
{
    // The track follows the level's number within its chapter, so witch3 and guard3 share one. The
    // hub and a chapter's first level take the name without a number.
    const std::vector<std::pair<GameKind, const char*>> cases{
        {GameKind::pong, "music_pong"},    {GameKind::chase, "music_chase"},
        {GameKind::murburg, "music_city"}, {GameKind::city, "music_city"},
        {GameKind::city2, "music_city2"},  {GameKind::dragon5, "music_city5"},
        {GameKind::witch3, "music_city3"}, {GameKind::guard3, "music_city3"},
        {GameKind::witch1, "music_city"},  {GameKind::guard7, "music_city7"},
    };
    for (const auto& [kind, name] : cases)
        EXPECT_EQ(musicName(kind), QString::fromLatin1(name)) << caseName(kind);
}

TEST(GameKind, GoalsAndTheirLabels)
{
    struct Case {
        GameKind kind;
        std::array<int, 3> goals;
        std::array<const char*, 3> labels;
    };
    // Labels needn't show the goal's number: a level's first goal, 300, reads as reaching the
    // exit, and pong's goals 1 to 3 are described in words.
    const std::vector<Case> cases{
        {GameKind::chase, {30, 60, 95}, {"30 с", "60 с", "95 с"}},
        {GameKind::runner, {15, 30, 60}, {"15", "30", "60"}},
        {GameKind::fish, {15, 30, 50}, {"15", "30", "50"}},
        {GameKind::pong, {1, 2, 3}, {"победа", "−1 жизнь", "без потерь"}},
        {GameKind::typing, {10, 20, 35}, {"10", "20", "35"}},
        {GameKind::snake, {10, 20, 35}, {"10", "20", "35"}},
        {GameKind::murburg, {1, 7, 21}, {"1 кр.", "7 кр.", "21 кр."}},
        {GameKind::city, {300, 800, 1100}, {"выход", "800", "1100"}},
        {GameKind::dragon7, {300, 800, 1100}, {"выход", "800", "1100"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(goals(c.kind), c.goals) << caseName(c.kind);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(goalLabel(c.kind, i), QString::fromUtf8(c.labels[std::size_t(i)]))
                << caseName(c.kind) << i;
    }
    // A goal counts once the score equals it: runner's first is 15, so 14 earns nothing. 1150 is
    // past all three city goals.
    EXPECT_EQ(medalsReached(GameKind::runner, 14), 0);
    EXPECT_EQ(medalsReached(GameKind::runner, 15), 1);
    EXPECT_EQ(medalsReached(GameKind::city, 1150), 3);
    EXPECT_EQ(GameKinds::medalNames(), (QStringList{"Бронза", "Серебро", "Золото"}));
    EXPECT_EQ(GameKinds::medalCoins, (std::array<int, 3>{5, 10, 15}));
}

TEST(GameKind, UnitsAreDeclinedForTheNumber)
{
    // Russian picks the noun's form by the last digit, except that 11 to 14 take the plural of 5:
    // 21 goes like 1 and 104 like 4, but 112 ends in 12 and goes like 5. Seconds are abbreviated
    // and don't change. Pong names an outcome instead of a number, with -1 a loss and 5, above its
    // top goal, still gold.
    const std::vector<std::tuple<GameKind, int, const char*>> cases{
        {GameKind::runner, 1, "1 прыжок"},
        {GameKind::runner, 2, "2 прыжка"},
        {GameKind::runner, 11, "11 прыжков"},
        {GameKind::runner, 21, "21 прыжок"},
        {GameKind::runner, 112, "112 прыжков"},
        {GameKind::runner, 0, "0 прыжков"},
        {GameKind::runner, 104, "104 прыжка"},
        {GameKind::fish, 5, "5 рыбок"},
        {GameKind::snake, 3, "3 рыбки"},
        {GameKind::typing, 31, "31 слово"},
        {GameKind::typing, 14, "14 слов"},
        {GameKind::murburg, 2, "2 уровня"},
        {GameKind::murburg, 21, "21 уровень"},
        {GameKind::city, 42, "42 очка"},
        {GameKind::guard2, 1100, "1100 очков"},
        {GameKind::chase, 42, "42 с"},
        {GameKind::chase, 1, "1 с"},
        {GameKind::pong, 5, "золотой кубок"},
        {GameKind::pong, -1, "проигрыш"},
        {GameKind::pong, 2, "серебряный кубок"},
    };
    for (const auto& [kind, score, text] : cases)
        EXPECT_EQ(unit(kind, score), QString::fromUtf8(text)) << caseName(kind) << " " << score;
}
