// Buoys: they sink under the hero and rise again once he has left.

#include "CityFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr double tick = 1.0 / 60;

// A buoy at column 20 of row 9: its top rests at 148.
MapSections harbour()
{
    return {{
        "........................................",
        "........................................",
        "........................................",
        "........................................",
        "........................................",
        "........................................",
        "........................................",
        "........................................",
        "........................................",
        "....................b...................",
        ".S....................................E.",
        "########################################",
    }};
}

TEST(CityBuoys, ABuoySinksUnderTheHeroAndRisesWhenHeLeaves)
{
    const struct {
        double standing; // seconds on the buoy
        double away;     // then seconds off it
        double sunk;     // how far below its rest it floats then, give or take its 1.5 px bob
    } cases[] = {
        {0, 0, 0},   {0.25, 0, 3.5}, {0.5, 0, 7}, {1, 0, 9}, {3, 0, 9}, // no deeper than 9
        {1, 0.5, 5}, {1, 1, 1},      {1, 1.5, 0},
    };
    for (const auto& c : cases) {
        auto game = cityLevel(7, harbour());
        ASSERT_EQ(game->plats.size(), 1u);
        const Plat& buoy = game->plats[0];
        const double rest = buoy.baseY;
        ASSERT_EQ(rest, 148);
        standAt(*game, buoy.x + 10, buoy.y);
        for (int frame = 0; frame < int(std::lround(c.standing * 60)); ++frame) {
            game->update(tick, {});
            ASSERT_NEAR(game->hero.bottom(), buoy.y, 1.5) << c.standing << ": he rides it down";
            ASSERT_TRUE(game->hero.onGround) << c.standing;
        }
        standAt(*game, 60);
        for (int frame = 0; frame < int(std::lround(c.away * 60)); ++frame)
            game->update(tick, {});
        EXPECT_NEAR(buoy.y - rest, c.sunk, 1.5 + 1e-9) << c.standing << " on, " << c.away << " off";
    }
}

TEST(CityBuoys, TwoBuoysBobOutOfStep)
{
    // Their phase follows their place, so a row of them does not bob as one.
    auto game = cityLevel(7, {{
                                 "........................................",
                                 "........................................",
                                 "........................................",
                                 "........................................",
                                 "........................................",
                                 "........................................",
                                 "........................................",
                                 "........................................",
                                 "........................................",
                                 "..........b.........b...................",
                                 ".S....................................E.",
                                 "########################################",
                             }});
    ASSERT_EQ(game->plats.size(), 2u);
    double apart = 0;
    for (int frame = 0; frame < 120; ++frame) {
        game->update(tick, {});
        apart = std::max(apart, std::abs(game->plats[0].y - game->plats[1].y));
        EXPECT_LE(std::abs(game->plats[0].y - game->plats[0].baseY), 1.5);
    }
    EXPECT_GT(apart, 1);
}

} // namespace
