// The storm bosses' pull on the broom: while they suck (and the star vacuum
// when it rages) the flying hero drifts towards their muzzle.

#include "CityFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

namespace {

constexpr double tick = 1.0 / 60;

// Open sky 80 columns wide over a floor, the boss character at column 30 of row 5.
MapSections sky(char boss)
{
    static std::array<std::string, 128> bossRows;
    std::string& row = bossRows[std::size_t(boss)];
    row = std::string(80, '.');
    row[30] = boss;
    static const std::string empty(80, '.');
    static const std::string start = "...S" + std::string(76, '.');
    static const std::string floor(80, '#');
    return {{empty, empty, empty, empty, empty, row, start, empty, empty, empty, empty, floor}};
}

// Where the flying hero is after a second with the boss as `setUp` leaves it.
V2 flyOneSecond(int level, char boss, const std::function<void(Boss&)>& setUp)
{
    auto game = cityLevel(level, sky(boss));
    EXPECT_TRUE(game->flying);
    Boss& b = *game->boss;
    b.on = true;
    b.timer = 99;
    b.shot = 99;
    b.beamT = 99;
    setUp(b);
    game->hero = Hero{};
    game->hero.x = 100;
    game->hero.y = 20;
    game->cam = 0;
    for (int frame = 0; frame < 60; ++frame)
        game->update(tick, {});
    EXPECT_EQ(game->hero.dead, 0);
    return {game->hero.x, game->hero.y};
}

TEST(CityStormPull, TheBroomDriftsTowardsTheStormBossWhileItSucks)
{
    const struct {
        const char* what;
        int level;
        char boss;
        int hp;
        int state; // 0 shoots, 1 sucks, 3 overheated
        double strength;
    } cases[] = {
        {"the Cloud Sucker sucking", 11, 'Q', 8, 1, 1},
        {"the angry Cloud Sucker sucking", 11, 'Q', 4, 1, 1},
        {"the Cloud Sucker shooting", 11, 'Q', 8, 0, 0},
        {"the star vacuum sucking", 13, 'K', 12, 1, 1},
        {"the star vacuum shooting", 13, 'K', 6, 0, 0},
        {"the raging star vacuum shooting", 13, 'K', 3, 0, 0.6},
        {"the raging star vacuum overheated", 13, 'K', 3, 3, 0},
    };
    for (const auto& c : cases) {
        // Against the same second with the boss beaten: the broom's own drift
        // is the level's scroll.
        const V2 calm = flyOneSecond(c.level, c.boss, [](Boss& b) { b.dead = true; });
        const V2 pulled = flyOneSecond(c.level, c.boss, [&c](Boss& b) {
            b.hp = c.hp;
            b.state = c.state;
        });
        // The hero is above and left of the muzzle: pulled right and down.
        EXPECT_NEAR(pulled.x - calm.x, 70 * c.strength, 1) << c.what;
        EXPECT_NEAR(pulled.y - calm.y, 40 * c.strength, 1) << c.what;
    }
}

} // namespace
