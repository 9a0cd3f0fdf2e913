// The wind's push: how far a gust carries the hero, on the ground, in the air
// and on the broom.

#include "CityFixture.h"

#include "platform/input/KeyCodes.h"

#include <gtest/gtest.h>

namespace {

constexpr double tick = 1.0 / 60;

MapSections open()
{
    return {plainSection(), plainSection()};
}

void run(CityGame& game, double seconds, const GameInput& input = {})
{
    for (int frame = 0; frame < int(std::lround(seconds / tick)); ++frame)
        game.update(tick, input);
}

TEST(CityWindPush, AGustCarriesTheHeroByItsPlaceAndHisFooting)
{
    GameInput glide;
    glide.held = {KeyCode::space};
    const struct {
        const char* what;
        int level;
        double bottom; // where the hero starts; in the air above the floor's 176
        GameInput input;
        double dx; // in the first second of the first gust
        double dy;
    } cases[] = {
        {"standing in the streets", 5, 176, {}, -35, 0},
        {"standing on the night roofs", 16, 176, {}, -35, 0},
        {"standing in the dragon's land", 26, 176, {}, -35, 0},
        {"gliding over the night roofs", 16, 40, glide, -65, 45}, // a glide sinks 45 px/s
        {"standing where no wind blows", 4, 176, {}, 0, 0},
    };
    for (const auto& c : cases) {
        auto game = cityLevel(c.level, open());
        standAt(*game, 300, c.bottom);
        game->hero.onGround = c.bottom == 176;
        game->windPhase = 2;
        game->windT = 2;
        const V2 from{game->hero.x, game->hero.y};
        run(*game, 1, c.input);
        EXPECT_NEAR(game->hero.x - from.x, c.dx, 1) << c.what;
        EXPECT_NEAR(game->hero.y - from.y, c.dy, 2) << c.what;
        EXPECT_EQ(game->hero.dead, 0) << c.what;
    }
}

TEST(CityWindPush, OnTheBroomTheGustLiftsFirstThenPressesDown)
{
    // Level 11 flies; its gusts push up or down, 45 px/s, the first one up.
    auto game = cityLevel(11, open());
    game->hero.y = 110;
    double lastY = game->hero.y;
    double shift[2] = {0, 0};
    int gust = 0;
    bool blowing = false;
    for (int frame = 0; frame < 12 * 60; ++frame) {
        game->update(tick, {});
        const bool now = game->windPhase == 2;
        if (blowing && !now)
            ++gust;
        blowing = now;
        if (now && gust < 2)
            shift[gust] += game->hero.y - lastY;
        lastY = game->hero.y;
    }
    ASSERT_EQ(gust, 2);
    EXPECT_NEAR(shift[0], -90, 2) << "2 s up";
    EXPECT_NEAR(shift[1], 90, 2) << "2 s down";
    EXPECT_EQ(game->hero.dead, 0);
}

TEST(CityWindPush, StandingThroughTwoGustsLeavesTheHeroWhereHeWas)
{
    // Calm 3 s, warned 0.8 s, then 2 s of wind: 70 px to the left, the next
    // gust as far to the right.
    auto game = cityLevel(5, open());
    standAt(*game, 300);
    run(*game, 3.8 - tick);
    EXPECT_NEAR(game->hero.x, 300, 1e-9) << "no push before the gust";
    run(*game, 2.2);
    EXPECT_NEAR(game->hero.x, 230, 1);
    run(*game, 5.8);
    EXPECT_NEAR(game->hero.x, 300, 1);
}

} // namespace
