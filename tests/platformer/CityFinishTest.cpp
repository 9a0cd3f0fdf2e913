/*
 * Checks how a level ends: the score and rank, the lines of the summary, the outro before the
 * result, and what the frame still shows under the result card. The scoring tests write the run's
 * counters straight into a small level and call finish(), so no play is simulated. The other two
 * put the hero on the exit door and call collide(), which ends the level by way of the door.
 */
#include "CityFixture.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

namespace {

struct LevelRun {
    int fish = 0;
    int kittens = 0;
    double time = 0;
    int deaths = 0;
    // Empty means no boss was beaten; 0 is a real boss kind, so it cannot stand for none.
    std::optional<int> deadBoss;
};

std::unique_ptr<CityGame> finished(const LevelRun& run, int level = 0)
{
    auto game = cityLevel(level, {{".S..", "####"}});
    game->fishGot = run.fish;
    game->kittensGot = run.kittens;
    game->time = run.time;
    game->deaths = run.deaths;
    if (run.deadBoss) {
        game->boss = Boss{};
        game->boss->kind = *run.deadBoss;
        game->boss->dead = true;
    }
    game->finish();
    return game;
}

// The rows fit 300 + 10 a fish + 100 a kitten + 3 for each whole second under 240 - 20 a death,
// plus 500 for boss kind 2 or 200 for kinds 0 and 5. The first row is 300 + 300 + 300 + 3 * 140 =
// 1320. The score is held at 300 or more, while the rank goes by the raw sum: S from 1250, A from
// 1050, B from 800.
TEST(CityFinish, ScoreAndRank)
{
    const struct {
        LevelRun run;
        int score;
        const char* rank;
    } cases[] = {
        {{30, 3, 100, 0, {}}, 1320, "S"},
        {{0, 0, 250, 5, {}}, 300, "C"}, // raw 200, floored
        {{0, 0, 239.9, 0, {}}, 303, "C"},
        {{0, 0, 240.5, 0, {}}, 300, "C"},
        {{0, 0, 240, 0, 2}, 800, "B"},
        {{0, 0, 240, 0, 5}, 500, "C"},
        {{0, 0, 240, 0, 0}, 500, "C"},
        {{0, 0, 240, 17, {}}, 300, "C"}, // raw -40
        // Rank boundaries on the raw sum; 237 s leave a time bonus of 9.
        {{95, 0, 240, 0, {}}, 1250, "S"},
        {{94, 0, 237, 0, {}}, 1249, "A"},
        {{75, 0, 240, 0, {}}, 1050, "A"},
        {{74, 0, 237, 0, {}}, 1049, "B"},
        {{50, 0, 240, 0, {}}, 800, "B"},
        {{49, 0, 237, 0, {}}, 799, "C"},
    };
    for (const auto& c : cases) {
        auto game = finished(c.run);
        EXPECT_EQ(game->score, c.score) << c.run.fish << " " << c.run.time;
        EXPECT_EQ(game->summary.value(0), QStringLiteral("Ранг ") + QString::fromLatin1(c.rank))
            << c.run.fish << " " << c.run.time;
        EXPECT_TRUE(game->over);
    }
}

TEST(CityFinish, TheSummaryReadsTheRun)
{
    auto game = cityLevel(0, {{".S..", "####"}});
    game->fishGot = 33;
    game->totalFish = 38;
    // The length of this list gives the summary its total of kittens; the number saved is set
    // apart from it.
    game->kittens.resize(3);
    game->kittensGot = 3;
    game->time = 100.7;
    game->finish();
    // 300 + 330 + 300 + 3 * 140: the 0.7 s is cut off, as it is in the clock's 1:40.
    EXPECT_EQ(game->score, 1350);
    EXPECT_EQ(game->summary, QStringList({QStringLiteral("Ранг S"), QStringLiteral("Время 1:40 · падений 0"),
                                          QStringLiteral("Рыбки 33 из 38 · котята 3 из 3")}));
    EXPECT_EQ(CityGame::clock(59.99), QStringLiteral("0:59"));
    EXPECT_EQ(CityGame::clock(600), QStringLiteral("10:00"));
}

TEST(CityFinish, AChaptersLastLevelShowsItsOutroFirst)
{
    // Levels count from 0, seven to a chapter, so 6 ends the first chapter and 5 does not.
    for (const int level : {5, 6}) {
        auto game = cityLevel(level, {{".S.E", "####"}});
        game->hero.x = game->exitDoor.x;
        game->hero.y = game->exitDoor.y + 10;
        game->collide(game->hero.bottom(), {});
        if (level == 5) {
            EXPECT_TRUE(game->over);
            continue;
        }
        EXPECT_FALSE(game->over);
        EXPECT_TRUE(game->outroOn);
        game->update(1.0 / 60, {});
        EXPECT_FALSE(game->over) << "waits for a key";
        GameInput action;
        action.pressed = {49};
        game->update(1.0 / 60, action);
        EXPECT_TRUE(game->over);
        EXPECT_TRUE(game->outroDone);
        EXPECT_GE(game->score, 300);
    }
}

TEST(CityFinish, UnderTheResultCardTheFrameKeepsOnlyItsTally)
{
    auto game = cityLevel(0, {{".S.E", "####"}});
    game->time = 5;
    game->chaseOn = true;
    game->chaseLeft = 8.4;
    game->alarmT = 1;
    game->popups.push_back({QStringLiteral("Котёнок спасён!"), 0, 0, 0, Qt::yellow, Popup::Kind::message});
    game->popups.push_back({QStringLiteral("+10"), game->hero.x, game->hero.y, 0, Qt::white});
    // Renders anew at each call, so the same lambda reads the frame before and after the finish.
    const auto texts = [&] {
        game->render();
        QStringList out;
        for (const GameText& text : game->texts)
            out.push_back(text.parts.value(0).first);
        return out;
    };
    const QStringList running = texts();
    const QString tally = running.value(0);
    for (const char* live : {"Бежим к выходу! 8 с", "Тревога! Тебя видят", "←→ бег", "Котёнок спасён!", "+10"})
        EXPECT_TRUE(running.filter(QString::fromUtf8(live)).size() == 1) << live << " while the level runs";

    game->hero.x = game->exitDoor.x;
    game->hero.y = game->exitDoor.y + 10;
    game->collide(game->hero.bottom(), {});
    // If the level had not ended, the comparison below would say nothing about the card.
    ASSERT_TRUE(game->over);
    EXPECT_EQ(texts(), QStringList{tally}) << "no countdown, alarm, hint or message over the card";
}

} // namespace
