// Key scripts of the headless runs: runs that wait for what a player sees.

#include "CityFixture.h"

#include "KeyScript.h"
#include "SimRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The fixed name "test.keys" is what the reader puts in front of the line number in its errors. A
// script that can't be read comes back empty, with the reason in error.
std::optional<KeyScript> parsed(const char* text, QString& error)
{
    return KeyScript::parse(QByteArray(text), QStringLiteral("test.keys"), error);
}

// Neighbouring runs of the same keys join when neither has a condition: 2 right and 3 right come
// back as 5 right. A run with an until stays apart from the next even when both hold left, since
// its 2 ticks may end early.
TEST(KeyScript, ARunWaitsForConditionsAndWritesBackAsItWasRead)
{
    // The script read, and as text() writes it back (empty: not read).
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"60 right\n12 right+jump\n", "60 right\n12 right+jump\n"},
        {"2 right\n3 right\n", "5 right\n"},
        {"400 - until boss-open\n", "400 - until boss-open\n"},
        {"2 left until boss-shut\n3 left\n", "2 left until boss-shut\n3 left\n"},
        {"90 left until boss-near 24\n", "90 left until boss-near 24\n"},
        {"300 right until boss-tell or zap-near 60\n", "300 right until boss-tell or zap-near 60\n"},
        {"40 up+action until boss-open or no zap-up 100\n", "40 up+action until boss-open or no zap-up 100\n"},
        {"30 up until\n", ""},
        {"30 up until boss-asleep\n", ""},
        {"30 up until boss-near\n", ""},
        {"30 up until boss-near far\n", ""},
        {"30 up until boss-open and boss-tell\n", ""},
        {"30 up until no\n", ""},
    };
    for (const auto& c : cases) {
        QString error;
        const auto script = parsed(c.in, error);
        if (std::string(c.out).empty()) {
            EXPECT_FALSE(script) << c.in;
            EXPECT_TRUE(error.startsWith(QStringLiteral("test.keys:1: "))) << qPrintable(error);
        } else {
            ASSERT_TRUE(script) << c.in << qPrintable(error);
            EXPECT_EQ(script->text().toStdString(), c.out);
        }
    }
}

TEST(KeyScript, AWaitEndsWhenItsConditionHoldsOrStopsOrTheBossIsBeaten)
{
    // The charging boss of level 2 (a 'B' at column 25 of row 10).
    MapSection arena(12, "........................................");
    std::string bossRow = ".S.......................B............E.";
    arena[10] = bossRow;
    arena[11] = "########################################";
    const struct {
        const char* line;
        bool on;
        // By these cases boss-open holds in state 3 and not in state 0, and boss-waits needs state
        // 4 as well as the right x. With on false even state 3 doesn't end the wait.
        int state;
        bool dead;
        bool ends;
        double x = 384;
    } cases[] = {
        {"9 - until boss-open", false, 3, false, false},
        {"9 - until boss-open", true, 3, false, true},
        {"9 - until boss-open", true, 0, false, false},
        {"9 - until no boss-open", true, 3, false, false},
        {"9 - until no boss-open", true, 0, false, true},
        {"9 - until boss-tell or boss-charge", true, 2, false, true},
        {"9 - until boss-shut", true, 1, false, false},
        {"9 - until boss-tell", true, 0, true, true},
        {"9 -", true, 3, true, false},
        // Keeping off counts once it stands in its arena's middle (x 380).
        {"9 - until boss-waits", true, 4, false, true, 380},
        {"9 - until boss-waits", true, 4, false, false, 300},
        {"9 - until boss-waits", true, 0, false, false, 380},
    };
    for (const auto& c : cases) {
        auto game = cityLevel(2, {arena});
        ASSERT_TRUE(game->boss);
        // The fields are set by hand and the game isn't updated before the question, so the boss
        // can't move on to another state. A fresh level for each case keeps one case's values out
        // of the next.
        game->boss->on = c.on;
        game->boss->state = c.state;
        game->boss->dead = c.dead;
        game->boss->x = c.x;
        QString error;
        const auto script = parsed(c.line, error);
        ASSERT_TRUE(script) << qPrintable(error);
        EXPECT_EQ(KeyScript::ends(script->runs.front(), *game), c.ends) << c.line << " state " << c.state;
    }
}

TEST(KeyScript, APlayStopsWhenItsWatcherSaysSo)
{
    // A tool that wants the play only up to a moment stops it there.
    QString error;
    const auto script = parsed("100 right\n50 -\n", error);
    ASSERT_TRUE(script) << qPrintable(error);
    MapChoice choice;
    choice.level = 2;
    SimRun whole(choice, 1);
    EXPECT_EQ(whole.play(*script).size(), 150u);
    SimRun cut(choice, 1);
    // The watcher is asked whether to go on: true while fewer than 30 ticks are played, so the
    // play stops with 30 entries of the 150. It needs a SimRun of its own, because it reads that
    // run's tick count.
    EXPECT_EQ(cut.play(*script, [&cut] { return cut.ticks < 30; }).size(), 30u);
    EXPECT_EQ(cut.ticks, 30);
}

} // namespace
