// Hazards and moving platforms, the fish machine and the chase.

#include "CityFixture.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr double tick = 1.0 / 60;

MapSections plain()
{
    return {plainSection()};
}

// A ceiling on row 7 from column 10 to 14 over the floor of row 11.
MapSections lowCeiling()
{
    // Cells are 16 units, so the ceiling spans x 160 to 240 with its underside at 8 * 16 = 128,
    // and the floor's top is at 176.
    return {{
        "........................................", "........................................",
        "........................................", "........................................",
        "........................................", "........................................",
        "........................................", "..........#####.........................",
        "........................................", "........................................",
        ".S....................................E.", "########################################",
    }};
}

// Rounds to whole frames, since a quotient such as 0.2 / tick may land just under 12 and lose a
// frame when cut. The same input is given on every frame, presses included.
void run(CityGame& game, double seconds, GameInput input = {})
{
    for (int frame = 0; frame < int(std::lround(seconds / tick)); ++frame)
        game.update(tick, input);
}

// The base is the starting point, so a moving platform swings about the place given here; phase
// shifts where in the swing it begins.
Plat plat(Plat::Kind kind, double x, double y, double w = 48, double phase = 0)
{
    return Plat{.kind = kind, .x = x, .y = y, .w = w, .baseX = x, .baseY = y, .phase = phase};
}

TEST(CityPlats, APlankTouchedOnceFallsAfterFortyFiveHundredthsAndReturnsThreeSecondsAfterDropping)
{
    auto game = cityLevel(0, plain());
    game->plats = {plat(Plat::Kind::plank, 100, 120, 16)};
    standAt(*game, 102, 120);
    run(*game, 0.2);
    // Off the plank after 0.2 s: its timer must run on without him. At 0.4 s it still holds, at
    // 0.5 s it falls, which brackets 0.45.
    standAt(*game, 20);
    run(*game, 0.2);
    EXPECT_FALSE(game->plats[0].falling);
    run(*game, 0.1);
    EXPECT_TRUE(game->plats[0].falling);
    int frames = 0;
    // The cap of 300 frames ends the loop if the plank never drops out. The count of its absence
    // starts only below the map, past 12 * 16 + 20 = 212.
    while (game->plats[0].gone <= 0 && frames++ < 300)
        game->update(tick, {});
    EXPECT_GT(game->plats[0].y, game->rowsN * 16 + 20);
    // 2.95 s and then 0.1 s more bracket the three seconds of absence.
    run(*game, 2.95);
    EXPECT_GT(game->plats[0].gone, 0);
    run(*game, 0.1);
    EXPECT_EQ(game->plats[0].y, 120);
    EXPECT_FALSE(game->plats[0].falling);
}

// 240 frames are one cycle of 4 s: 2.8 s solid are 168 frames and 0.6 s of flicker are 36. One
// frame of slack covers rounding at the edges of the phases.
TEST(CityPlats, ANeonSignIsSolidTwoPointEightOfEveryFourSeconds)
{
    auto game = cityLevel(0, plain());
    game->plats = {plat(Plat::Kind::neon, 100, 120)};
    int solid = 0, flicker = 0;
    for (int frame = 0; frame < 240; ++frame) {
        game->updatePlats(tick);
        // updatePlats() is called without update(), so the test moves the clock on itself.
        game->time += tick;
        solid += game->plats[0].gone <= 0 ? 1 : 0;
        flicker += game->plats[0].touched > 0 ? 1 : 0;
    }
    EXPECT_NEAR(solid, 168, 1);
    EXPECT_NEAR(flicker, 36, 1);
}

TEST(CityPlats, ARiderIsStoppedByWallsAndCeilingsWhileThePlatformGoesOn)
{
    // Mended: the rise used to carry him into the ceiling without collision.
    auto game = cityLevel(0, lowCeiling());
    game->plats = {plat(Plat::Kind::moveY, 170, 150, 48, std::numbers::pi)}; // rising first
    standAt(*game, 180, 150);
    double top = 1e9;
    for (int frame = 0; frame < 90; ++frame) {
        game->time += tick;
        game->updatePlats(tick);
        // y grows downwards and hero.y is his top edge, so the smallest value is the highest his
        // head got.
        top = std::min(top, game->hero.y);
    }
    EXPECT_GE(top, 128) << "the ceiling's underside is at 128";
    EXPECT_LT(game->plats[0].y, 128) << "the platform went on";

    // The wall fills column 14 in rows 9 and 10, so its left face is at 14 * 16 = 224 and its top
    // at 144. The rider spans 137 to 150 and meets it.
    auto walled = cityLevel(0, {{
        "........................................", "........................................",
        "........................................", "........................................",
        "........................................", "........................................",
        "........................................", "........................................",
        "........................................", "..............X.........................",
        ".S............X.......................E.", "########################################",
    }});
    walled->plats = {plat(Plat::Kind::moveX, 150, 150)};
    standAt(*walled, 180, 150);
    for (int frame = 0; frame < 90; ++frame) {
        walled->time += tick;
        walled->updatePlats(tick);
        EXPECT_LE(walled->hero.x + 12, 224.01); // the cell test allows 0.01
    }
    EXPECT_GT(walled->plats[0].x + 48, 224) << "the platform passes under the wall's end";
}

// times[i] is how long a phase lasts and phases[i] is the one that follows it: calm 0, warning 1,
// blowing 2, then calm again.
TEST(CityWind, CalmThreeWarnsEightTenthsBlowsTwoAndNoneNearNeon)
{
    auto game = cityLevel(5, plain());
    // A neon sign near the hero holds the wind off, so the level must start without platforms.
    game->plats.clear();
    standAt(*game, 20);
    const double times[] = {3.0, 0.8, 2.0};
    const int phases[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        const int before = game->windPhase;
        // Stops one frame short of the phase's end; the double step after it then crosses the edge
        // whatever the rounding of the summed ticks.
        for (int frame = 0; frame < int(std::lround(times[i] / tick)) - 1; ++frame)
            game->updateWind(tick);
        EXPECT_EQ(game->windPhase, before) << i;
        game->updateWind(2 * tick);
        EXPECT_EQ(game->windPhase, phases[i]) << i;
    }
    EXPECT_EQ(game->windDir, 1) << "left first, then right";

    game->plats = {plat(Plat::Kind::neon, 100, 120)};
    // The calm is about to run out, but with the sign near, the phase stays 0 and the timer starts
    // again at 3.
    game->windT = 0.01;
    game->updateWind(tick);
    EXPECT_EQ(game->windPhase, 0);
    EXPECT_EQ(game->windT, 3);
}

TEST(CityNozzle, FrostFreezesTheHeroForOneSecondOnce)
{
    auto game = cityLevel(21, plain());
    // With 0.01 s left, less than a tick, the first update turns phase 1 into the frost of phase
    // 2. The nozzle's x of 106 is the middle of the 12-wide hero at 100.
    game->nozzles = {Nozzle{.x = 106, .top = 32, .bottom = 176, .t = 0.01, .phase = 1}};
    standAt(*game, 100);
    game->hero.breathing = true;
    game->update(tick, {});
    ASSERT_EQ(game->nozzles[0].phase, 2);
    // The freeze is set to 1 s and the same update already takes one tick off it.
    EXPECT_EQ(game->hero.frozen, 1 - tick);
    EXPECT_FALSE(game->hero.breathing);
    run(*game, 0.5);
    EXPECT_NEAR(game->hero.frozen, 0.5 - tick, 1e-9) << "not frozen again by the same frost";
    // Out of the frost's column, so that nothing but the timer decides the thaw.
    game->hero.x = 300;
    run(*game, 0.5);
    EXPECT_LE(game->hero.frozen, 0);
}

TEST(CityHazards, LightningKillsAtAnyHeightAndAPressOnlyWhileComingDown)
{
    auto game = cityLevel(0, plain());
    // The timer is shorter than a tick, so the strike lands in this one call; the hero at y -40 is
    // above the top of the map.
    game->strikes = {Strike{.x = 110, .t = 0.01, .phase = 1}};
    game->hero = Hero{};
    game->hero.x = 100;
    game->hero.y = -40;
    game->updateStrikes(tick);
    EXPECT_GT(game->hero.dead, 0);

    for (const int phase : {0, 2, 3}) {
        auto g = cityLevel(0, plain());
        // The head is at 32 over a hero at 40 in phase 0, and at 162 over one standing on the
        // floor at 163 otherwise. The 5 s timer keeps the phase from changing within the tick.
        g->presses = {Press{.x = 99, .floorY = 176, .t = 5, .phase = phase, .headY = phase == 0 ? 32.0 : 162.0}};
        g->hero = Hero{};
        g->hero.x = 100;
        g->hero.y = phase == 0 ? 40 : 163;
        g->updatePresses(tick);
        EXPECT_EQ(g->hero.dead > 0, phase != 0) << phase;
    }
}

TEST(CityHazards, ASawKillsWithinFifteenAndAPendulumsBallWithinFourteen)
{
    for (const double d : {14.9, 15.1}) {
        auto game = cityLevel(0, plain());
        standAt(*game, 100);
        game->saws = {V2{game->hero.cx() + d, game->hero.cy()}};
        game->update(tick, {});
        EXPECT_EQ(game->hero.dead > 0, d < 15) << d;
    }
    for (const double d : {13.9, 14.1}) {
        auto game = cityLevel(0, plain());
        standAt(*game, 100);
        // Phased so that after this frame's tick the ball hangs straight down, 140 below its pivot.
        const double phase = -1.6 * (game->time + tick);
        // The pivot is placed so that the ball, 140 below it, hangs d under the hero's centre. The
        // swing's angle runs at 1.6 a second, which the phase cancels at the end of the tick.
        game->pendulums = {Pendulum{.x = game->hero.cx(), .y = game->hero.cy() + d - 140, .phase = phase}};
        game->update(tick, {});
        EXPECT_EQ(game->hero.dead > 0, d < 14) << d;
    }
}

TEST(CityHazards, BoltsStopAtTheWaterLineAndBallsBelowTheFrame)
{
    auto game = cityLevel(0, plain());
    game->waterY = 100;
    game->bolts = {Bolt{.x = 300, .y = 90, .vy = 100}};
    // One tick at 200 a second takes the ball from 239 to about 242, well below the map's 192.
    game->balls = {Ball{.x = 300, .y = 239, .vx = 0, .vy = 200}};
    // Without water, the ball can only be removed for leaving the frame.
    game->waterY.reset();
    game->updateBalls(tick);
    EXPECT_TRUE(game->balls.empty());
    game->waterY = 100;
    // The bolt has 10 units to fall at 100 a second, about 6 frames, so 10 are enough.
    for (int frame = 0; frame < 10 && !game->bolts.empty(); ++frame)
        game->updateBolts(tick);
    EXPECT_TRUE(game->bolts.empty());
    EXPECT_EQ(game->hero.dead, 0);
}

TEST(CityTrap, HitsHalfASecondApartAndTheThirdBreaksItAndStartsTheChase)
{
    auto game = cityLevel(0, plain());
    // The plain map holds no trap, so its box, standing on the floor at 176, and its state are set
    // by hand.
    game->trap = {200, 144, 32, 32};
    game->trapBroken = false;
    game->trapHP = 3;
    QStringList events;
    game->onEvent = [&events](const QString& e) { events << e; };
    game->hitTrap();
    game->hitTrap();
    EXPECT_EQ(game->trapHP, 2) << "twice within 0.5 s counts once";
    for (int hit = 0; hit < 2; ++hit) {
        // Clears the half second of protection instead of waiting it out, so both hits count and
        // take the trap from 2 to 0.
        game->trapInv = 0;
        game->hitTrap();
    }
    EXPECT_TRUE(game->trapBroken);
    EXPECT_EQ(game->fishGot, 5);
    EXPECT_EQ(game->score, 5);
    // The hero comes back 24 to the left of the broken trap.
    EXPECT_EQ(game->spawn.x, 176);
    EXPECT_TRUE(game->chaseOn);
    EXPECT_EQ(game->chaseX, 200 - 158);
    EXPECT_TRUE(events.contains(QStringLiteral("music music_city_chase")));
}

TEST(CityChase, TheChaserComesAt97OrAt210AndTheHeroHasSixteenSeconds)
{
    auto game = cityLevel(0, plain());
    game->chaseOn = true;
    game->chaseX = 0;
    game->chaseLeft = 16;
    standAt(*game, 100); // 62 ahead of the front at 44
    game->updateChase(0.4);
    EXPECT_EQ(game->chaseX, 0) << "0.4 s start";
    game->updateChase(0.1);
    // Near the hero it moves at 97 a second, 9.7 in 0.1 s; with him at 400 the next step is 21, at
    // 210 a second, which makes 30.7.
    EXPECT_NEAR(game->chaseX, 9.7, 1e-9);
    standAt(*game, 400);
    game->updateChase(0.1);
    EXPECT_NEAR(game->chaseX, 30.7, 1e-9);
    for (int frame = 0; frame < 200 && game->hero.dead <= 0; ++frame) {
        // Puts the hero back ahead of the chaser before every step, so it cannot reach him. 200
        // steps are 20 s, more than the clock has left.
        standAt(*game, game->chaseX + 44 + 50);
        game->updateChase(0.1);
    }
    EXPECT_GT(game->hero.dead, 0);
    EXPECT_LE(game->chaseLeft, 0) << "caught by the clock, not the chaser";
}

} // namespace
