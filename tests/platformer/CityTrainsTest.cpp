// Metro trains: warned, then run through their track; a ledge above is safe.

#include "CityFixture.h"

#include "platform/input/KeyCodes.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr double tick = 1.0 / 60;

// A track from column 5 to 30 on row 10 (x 80 to 496), a ledge over it on
// row 8 (its top at 128, a jump up from the track) from column 12 to 16.
MapSections tracks()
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
        "............=====.......................",
        "........................................",
        ".S...R........................r.......E.",
        "########################################",
    }};
}

TEST(CityTrains, ATrainHitsOnlyWhoStandsOnItsTrackAndWarnsWhoIsNear)
{
    const struct {
        const char* where;
        double x;
        double bottom;
        std::optional<double> diesAt; // seconds after the level starts
        bool warned;
    } cases[] = {
        // Warned at 4 s, in at 5.4 s from the track's left end at 430 px/s:
        // its front meets the hero's left side 120 px in.
        {"on the track", 200, 176, 5.4 + 120.0 / 430, true},
        {"near its far end", 460, 176, 5.4 + 380.0 / 430, true},
        {"on the ledge over it", 200, 128, {}, true},
        {"just short of its start", 40, 176, {}, true},
        {"far left of it", 0, 176, {}, false},
        {"past its end", 520, 176, {}, false},
    };
    for (const auto& c : cases) {
        auto game = cityLevel(2, tracks());
        ASSERT_EQ(game->trains.size(), 1u);
        standAt(*game, c.x, c.bottom);
        std::optional<double> died;
        for (int frame = 1; frame <= 12 * 60 && !died; ++frame) {
            game->update(tick, {});
            if (game->hero.dead > 0)
                died = frame * tick;
        }
        if (c.diesAt) {
            ASSERT_TRUE(died) << c.where;
            EXPECT_NEAR(*died, *c.diesAt, 2 * tick) << c.where;
        } else {
            EXPECT_FALSE(died) << c.where << " died at " << died.value_or(0);
        }
        EXPECT_EQ(game->trainHint, c.warned) << c.where;
    }
}

TEST(CityTrains, JumpingToTheLedgeWhenWarnedSavesTheHero)
{
    // Warned at 4 s while standing left of the ledge: right and a jump onto
    // it in the 1.4 s before the train comes.
    auto game = cityLevel(2, tracks());
    standAt(*game, 150);
    for (int frame = 0; frame < 5 * 60 && !game->trainHint; ++frame)
        game->update(tick, {});
    ASSERT_TRUE(game->trainHint);
    ASSERT_NEAR(game->time, 4, 2 * tick);
    GameInput run;
    run.held = {KeyCode::rightArrow};
    GameInput jump = run;
    jump.held.insert(KeyCode::space);
    jump.pressed = {KeyCode::space};
    game->update(tick, jump);
    jump.pressed.clear();
    for (int frame = 0; frame < 20; ++frame)
        game->update(tick, jump);
    for (int frame = 0; frame < 60 && !game->hero.onGround; ++frame)
        game->update(tick, {});
    ASSERT_TRUE(game->hero.onGround);
    EXPECT_EQ(game->hero.bottom(), 128) << "on the ledge";
    for (int frame = 0; frame < 3 * 60; ++frame)
        game->update(tick, {});
    EXPECT_EQ(game->hero.dead, 0);
    EXPECT_EQ(game->trains[0].phase, 0) << "the train has passed under him";
}

} // namespace
