// The vacuum bosses' suction and the doctor's intake: how hard they pull a
// hero on foot, from where, and whether running away beats them.

#include "CityFixture.h"

#include "platform/input/KeyCodes.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace {

constexpr double tick = 1.0 / 60;

// The boss character at column 25 of row 10 on a floor along row 11.
MapSections arena(char boss)
{
    static std::array<std::string, 128> bossRows;
    std::string& row = bossRows[std::size_t(boss)];
    row = ".S....................................................E.";
    row[25] = boss;
    static const std::string empty(56, '.');
    static const std::string floor(56, '#');
    return {{empty, empty, empty, empty, empty, empty, empty, empty, empty, empty, row, floor}};
}

struct Outcome {
    double moved = 0; // the hero's x after the time, less his x before
    std::optional<double> died;
};

// The hero's centre `fromMouth` px from the mouth of a boss facing left (its
// left side), on his feet at `vx`, for `seconds` of the level.
Outcome suck(CityGame& game, double fromMouth, double seconds, const GameInput& input = {}, double vx = 0)
{
    standAt(game, game.boss->x + fromMouth - 6);
    game.hero.vx = vx;
    const double x0 = game.hero.x;
    Outcome out;
    for (int frame = 1; frame <= int(std::lround(seconds * 60)) && !out.died; ++frame) {
        game.update(tick, input);
        if (game.hero.dead > 0)
            out.died = frame * tick;
    }
    out.moved = game.hero.x - x0;
    return out;
}

TEST(CityBossSuction, AVacuumBossPullsTheHeroIntoItsMouthWhileItSucks)
{
    GameInput away;
    away.held = {KeyCode::leftArrow};
    const struct {
        const char* what;
        char boss;
        int level;
        int hp;    // 4 and less: its angry phase
        int state; // 1 sucks, 3 overheated
        double fromMouth;
        GameInput input;
        double moved; // in one second
        bool dies;    // within its 2.4 s of sucking
    } cases[] = {
        {"the Megavacuum", 'M', 4, 8, 1, -160, {}, 75, false},
        {"the angry Megavacuum", 'M', 4, 4, 1, -160, {}, 95, false},
        {"the Warden", 'A', 18, 8, 1, -160, {}, 75, false},
        {"the Ice Megavacuum", 'a', 25, 8, 1, -160, {}, 75, false},
        {"running away from it", 'M', 4, 8, 1, -160, away, -25, false},
        {"running away from it angry", 'M', 4, 4, 1, -160, away, -5, false},
        {"standing near its mouth", 'M', 4, 8, 1, -70, {}, 0, true},
        {"while it is overheated", 'M', 4, 8, 3, -160, {}, 0, false},
    };
    for (const auto& c : cases) {
        auto game = cityLevel(c.level, arena(c.boss));
        Boss& b = *game->boss;
        b.on = true;
        b.hp = c.hp;
        b.phase = c.hp >= 5 ? 1 : 2;
        b.state = c.state;
        b.timer = 2.4;
        b.spawnT = 99;
        b.dir = -1;
        if (c.dies) {
            const Outcome out = suck(*game, c.fromMouth, 2.4 - tick, c.input);
            EXPECT_TRUE(out.died) << c.what;
            continue;
        }
        // A runner is at his 100 px/s already.
        const Outcome out = suck(*game, c.fromMouth, 1, c.input, c.input.held.isEmpty() ? 0 : -100);
        EXPECT_FALSE(out.died) << c.what;
        EXPECT_NEAR(out.moved, c.moved, 1) << c.what;
    }
}

TEST(CityBossSuction, TheSuctionWaitsForTheHeroToReachTheArenaAndEndsWithTheBoss)
{
    for (const bool dead : {false, true}) {
        auto game = cityLevel(4, arena('M'));
        Boss& b = *game->boss;
        b.state = 1;
        b.timer = 2.4;
        b.dead = dead;
        b.on = dead;
        // His centre 12 px short of the arena, where it wakes.
        const Outcome out = suck(*game, b.minX - 22 - b.x, 1);
        EXPECT_EQ(out.moved, 0) << dead;
        EXPECT_EQ(b.on, dead) << "still asleep";
    }
}

TEST(CityBossSuction, TheDoctorDrawsTheHeroToTwentyPixelsFromItsIntake)
{
    const struct {
        double fromIntake;
        double seconds;
        double endsAt; // the hero's centre from the intake
    } cases[] = {
        {-150, 1, -105}, // 45 px/s
        {-60, 2, -20},   // and no nearer
        {-15, 1, -15},   // already that near: left alone
        {90, 1, 45},     // from behind it too (it turns to face him)
    };
    for (const auto& c : cases) {
        auto game = cityLevel(6, arena('D'));
        Boss& b = *game->boss;
        b.on = true;
        b.state = 2;
        b.y = b.lowY;
        b.timer = 99;
        // The intake is its left side facing left, its right (x + 64) facing right.
        const double intake = c.fromIntake < 0 ? b.x : b.x + 64;
        standAt(*game, intake + c.fromIntake - 6);
        for (int frame = 0; frame < int(std::lround(c.seconds * 60)); ++frame)
            game->update(tick, {});
        EXPECT_EQ(game->hero.dead, 0) << c.fromIntake;
        EXPECT_NEAR(game->hero.cx() - intake, c.endsAt, 1) << c.fromIntake;
    }
}

} // namespace
