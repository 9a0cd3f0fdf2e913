/*
 * Drives a CityGame built from small text maps and checks how the hero falls, jumps, collides,
 * dies and respawns, and how a tick is divided. Tests write position, speed and timers straight
 * into the game, then advance it at the depth they need: moveX, moveY or collide for a single
 * rule, step for one physics sub-step, update for a full tick with keys. Cells are 16 pixels; the
 * hero's box is 12 wide and 13 high, with x and y at its top left. Timers such as buffer and
 * coyote count seconds, so tests convert them into numbers of sub-steps.
 */
#include "CityFixture.h"

#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Length of a sub-step in seconds, taken from the game so that the expected values follow it. At
// 1/120, gravity of 980 adds about 8.17 to the falling speed per sub-step.
constexpr double h = CityGame::subStep;
using Pad = CityGame::Pad;

// A room 40 cells wide: floor on row 11, a one-way bridge at columns 10-13 of
// row 8, a ceiling block at column 20 of row 6, a wall at column 30 rows 3-10.
MapSections room()
{
    // Row 11 puts the floor's surface at y 176, so a standing hero has y 163. The bridge and the
    // block hang clear of a walking hero's head: the lower of them ends at y 144.
    return {{
        "........................................", "........................................",
        "........................................", "..............................X.........",
        "..............................X.........", "..............................X.........",
        "....................X.........X.........", "..............................X.........",
        "..........====................X.........", "..............................X.........",
        ".S............................X.......E.", "########################################",
    }};
}

std::unique_ptr<CityGame> roomGame()
{
    return cityLevel(0, room());
}

// held lists the keys that are down during the tick, pressed those that went down in it. They are
// independent, so a test can send a hold without a new press.
GameInput keys(QSet<int> held, QSet<int> pressed = {})
{
    GameInput input;
    input.held = held;
    input.pressed = pressed;
    return input;
}

TEST(CityFrame, TicksRunInSubStepsOfAHundredTwentiethAtMost)
{
    // A free fall from rest: the distance shows how many sub-steps ran.
    const struct {
        double dt;
        int steps;
    } cases[] = {{1.0 / 60, 2}, {0.05, 6}};
    for (const auto& c : cases) {
        auto game = roomGame();
        game->hero.x = 100;
        game->hero.y = 20;
        game->update(c.dt, {});
        double vy = 0;
        double y = 20;
        for (int i = 0; i < c.steps; ++i) {
            // Speed is raised before the position moves, and the game has to use the same order.
            // Two sub-steps give a drop of about 0.204, while a single step of 1/60 would give
            // 0.272.
            vy += 980 * h;
            y += vy * h;
        }
        EXPECT_NEAR(game->hero.y, y, 1e-9) << c.dt;
        EXPECT_NEAR(game->hero.vy, vy, 1e-9) << c.dt;
    }
}

TEST(CityMovement, AJumpPressedJustBeforeLandingJumpsOnLanding)
{
    // 12 sub-steps (0.10 s) before the landing the press still counts; 16
    // (0.133 s) it has run out.
    const struct {
        int early;
        bool jumps;
    } cases[] = {{12, true}, {16, false}};
    for (const auto& c : cases) {
        auto game = roomGame();
        // Find the sub-step at which a fall from y 100 lands.
        game->hero.x = 100;
        game->hero.y = 100;
        int landing = 0;
        while (!game->hero.onGround)
            game->step(h, Pad{}), ++landing;
        // A fresh Hero clears the speed and ground state left by the trial fall, so the second
        // fall lands on the same sub-step as the first.
        game->hero = Hero{};
        game->hero.x = 100;
        game->hero.y = 100;
        for (int i = 0; i < landing - c.early; ++i)
            game->step(h, Pad{});
        // Sets the remembered press by hand, as if jump went down at this moment. After 12
        // sub-steps 0.02 s of it is left; after 16 it ended 0.013 s ago.
        game->hero.buffer = 0.12;
        Pad held;
        held.jumpHeld = true;
        // The extra sub-step gives a hero who has just touched down a step in which to take the
        // jump. Jump stays held so that the rise is not cut.
        for (int i = 0; i < c.early + 1; ++i)
            game->step(h, held);
        EXPECT_EQ(game->hero.vy < 0, c.jumps) << c.early;
    }
}

TEST(CityMovement, CoyoteTimeStillGivesTheFullJump)
{
    auto game = roomGame();
    game->hero.x = 100;
    game->hero.y = 60; // in the air, having just left a ledge
    game->hero.coyote = 0.1;
    // Ten sub-steps use up 0.083 s of the 0.1, so the jump on the eleventh still falls within the
    // grace time.
    for (int i = 0; i < 10; ++i)
        game->step(h, Pad{});
    game->hero.buffer = 0.12;
    Pad held;
    held.jumpHeld = true;
    game->step(h, held);
    // Exactly -330: the falling speed gathered so far, about 82, is replaced and not added to, and
    // this sub-step puts no gravity on top.
    EXPECT_DOUBLE_EQ(game->hero.vy, -330);
}

TEST(CityMovement, ReleasingTheJumpCutsOnceAndTheApexIsSofter)
{
    auto game = roomGame();
    game->hero.x = 100;
    game->hero.y = 60;
    game->hero.vy = -200;
    // A false jumpCut means this rise can still be cut. The step adds gravity first and scales by
    // 0.45 afterwards: -200 becomes -191.83 and then about -86.33.
    game->hero.jumpCut = false;
    game->step(h, Pad{});
    EXPECT_DOUBLE_EQ(game->hero.vy, (-200 + 980 * h) * 0.45);
    const double cut = game->hero.vy;
    game->step(h, Pad{});
    EXPECT_DOUBLE_EQ(game->hero.vy, cut + 980 * h) << "cut only once";

    Pad held;
    held.jumpHeld = true;
    // The two speeds lie on either side of the soft range. At -30 gravity is halved and adds 4.08;
    // at -60 it is whole and adds 8.17.
    game->hero.vy = -30;
    game->step(h, held);
    EXPECT_DOUBLE_EQ(game->hero.vy, -30 + 490 * h);
    game->hero.vy = -60;
    game->step(h, held);
    EXPECT_DOUBLE_EQ(game->hero.vy, -60 + 980 * h);
}

TEST(CityMovement, BothArrowsBrakeAtEightHundredAndKeepFacing)
{
    auto game = roomGame();
    standAt(*game, 100);
    game->hero.vx = 100;
    game->hero.facing = -1;
    // Left and right together cancel out as a direction but still brake: 100 drops by 6.67 to
    // 93.33, and the hero goes on looking left.
    Pad both;
    both.left = both.right = true;
    game->step(h, both);
    EXPECT_DOUBLE_EQ(game->hero.vx, 100 - 800 * h);
    EXPECT_EQ(game->hero.facing, -1);
    // Back to rest first: the expected 550 * h, about 4.58, counts from zero and not from the
    // 93.33 left by the braking.
    standAt(*game, 100);
    Pad right;
    right.right = true;
    game->step(h, right);
    EXPECT_DOUBLE_EQ(game->hero.vx, 550 * h);
    EXPECT_EQ(game->hero.facing, 1);
}

TEST(CityMovement, AHeadClippingACeilingSlipsPastItsCornerOrBumps)
{
    // The block at column 20, row 6 spans x 320-336, y 96-112.
    const struct {
        double inside;
        bool slips;
    } cases[] = {{3, true}, {5, true}, {6, false}};
    for (const auto& c : cases) {
        auto game = roomGame();
        // This puts the hero's right edge the given number of pixels past the block's left side.
        // At 3 and 5 he is shifted left to x 308 and rises on; at 6 the block stops him. His head
        // starts one pixel below the block, so a move of 2 has to meet it.
        game->hero.x = 320 - 12 + c.inside;
        game->hero.y = 113;
        game->hero.vy = -200;
        // Calling moveY directly adds no gravity, so vy shows only whether the move kept the speed
        // or zeroed it.
        game->moveY(-2);
        if (c.slips) {
            EXPECT_DOUBLE_EQ(game->hero.x, 320 - 12) << c.inside << ": left is tried first";
            EXPECT_DOUBLE_EQ(game->hero.y, 111);
            EXPECT_DOUBLE_EQ(game->hero.vy, -200);
        } else {
            EXPECT_DOUBLE_EQ(game->hero.x, 320 - 12 + c.inside);
            EXPECT_DOUBLE_EQ(game->hero.y, 112);
            EXPECT_DOUBLE_EQ(game->hero.vy, 0);
        }
    }
}

TEST(CityMovement, OneWayBridgesCarryFromAboveOnlyAndDropThrough)
{
    auto game = roomGame(); // bridge top at y 128, columns 10-13
    game->hero.x = 170;
    // The feet are at 127, one pixel above the bridge. A move of 3 would take them to 130, so the
    // landing depends on noticing that y 128 was crossed on the way.
    game->hero.y = 128 - 13 - 1;
    game->moveY(3);
    EXPECT_DOUBLE_EQ(game->hero.y, 128 - 13) << "landed from above";
    EXPECT_TRUE(game->landed);

    game->hero.y = 128 - 13 + 2; // already below its top: falls on through
    // Still true from the landing above; clearing it makes the next check speak for this move
    // alone.
    game->landed = false;
    game->moveY(3);
    EXPECT_FALSE(game->landed);

    game->hero.y = 140;
    game->moveY(-20);
    EXPECT_DOUBLE_EQ(game->hero.y, 120) << "rising through is free";

    // Down with a jump on the bridge drops through, silently; on the floor it jumps.
    game->hero = Hero{};
    game->hero.x = 170;
    game->hero.y = 128 - 13;
    game->hero.onGround = true;
    game->hero.buffer = 0.12;
    Pad downJump;
    downJump.down = downJump.jumpHeld = true;
    game->step(h, downJump);
    // More than 0.2 s of the drop is left here and the six sub-steps below take 0.05 s, so the
    // fall past the bridge is checked while the drop still runs.
    EXPECT_GT(game->hero.dropT, 0.2);
    EXPECT_GE(game->hero.vy, 0);
    for (int i = 0; i < 6; ++i)
        game->step(h, downJump);
    EXPECT_GT(game->hero.y, 128 - 13) << "fell through the bridge";

    standAt(*game, 100);
    game->hero.buffer = 0.12;
    game->step(h, downJump);
    EXPECT_DOUBLE_EQ(game->hero.vy, -330);
}

TEST(CityMovement, WallJumpAndWallSlide)
{
    auto game = roomGame(); // wall at column 30: x 480
    // The right edge is at 479, one pixel short of the wall, and the hero has no sideways speed.
    // The wall must be noticed across that gap, and the fall of 200 is then capped to 55 at once
    // instead of being slowed bit by bit.
    game->hero.x = 480 - 12 - 1;
    game->hero.y = 100;
    game->hero.vy = 200;
    Pad right;
    right.right = true;
    game->step(h, right);
    EXPECT_DOUBLE_EQ(game->hero.vy, 55);
    EXPECT_EQ(game->hero.wallDir, 1);
    // The pose is chosen by a separate call from the state the step left behind, so it has to come
    // after the step.
    game->updateAnim(h);
    EXPECT_EQ(game->anim.anim, CatAnim::pawsUp);

    game->hero.buffer = 0.12;
    right.jumpHeld = true;
    game->step(h, right);
    EXPECT_DOUBLE_EQ(game->hero.vx, -120);
    EXPECT_DOUBLE_EQ(game->hero.vy, -300);
    // The whole 0.14 is still there because the lock is set in this sub-step and has not been
    // counted down yet.
    EXPECT_DOUBLE_EQ(game->hero.wallLock, 0.14);
    EXPECT_EQ(game->hero.facing, -1);
    // Steering is ignored until the lock runs out.
    for (int i = 0; i < 15; ++i)
        game->step(h, right);
    // Fifteen sub-steps take 0.125 s of the lock, so the held right key has changed neither speed
    // nor facing.
    EXPECT_DOUBLE_EQ(game->hero.vx, -120);
    EXPECT_EQ(game->hero.facing, -1);
    // The sixteenth sub-step reaches 0.133 s, still inside the lock. The seventeenth passes 0.14
    // and steers at once, so both calls are needed.
    game->step(h, right);
    game->step(h, right);
    EXPECT_GT(game->hero.vx, -120);
    EXPECT_EQ(game->hero.facing, 1);
}

TEST(CityMovement, TheMapIsWalledAtItsSidesAndOpenAboveAndBelow)
{
    auto game = roomGame();
    game->hero.x = 2;
    game->hero.y = 100;
    game->moveX(-10);
    EXPECT_DOUBLE_EQ(game->hero.x, 0);
    // The right edge is at 638 and the map ends at 640, so only 2 of the 10 pixels are free and x
    // stops at 628.
    game->hero.x = 40 * 16 - 14;
    game->moveX(10);
    EXPECT_DOUBLE_EQ(game->hero.x, 40 * 16 - 12);
    game->hero.x = 100;
    game->hero.y = -40;
    game->moveY(-10);
    EXPECT_DOUBLE_EQ(game->hero.y, -50) << "free above the map";
}

MapSections pit()
{
    // The floor is open at columns 10 to 13, x 160 to 224, with the fish above the gap and the
    // kitten beyond it.
    return {{
        "..............................", "..............................", "..............................",
        "..............................", "..............................", "..............................",
        "..............................", "..............................", "..............................",
        "..............................", ".S..........f....k..........E.", "##########....################",
    }};
}

TEST(CityDeath, FallingOutDiesOnceAndRespawnKeepsFishAndKittens)
{
    auto game = cityLevel(0, pit());
    game->enemies.push_back(Enemy{});
    // Respawning restores the enemies from enemyStart, so the copy is taken while this one still
    // lives. Killing it first would bring back a dead one.
    game->enemyStart = game->enemies;
    game->enemies[0].alive = false;
    game->fish[0].taken = true;
    game->fishGot = 1;
    game->kittens[0].freed = true;
    game->kittensGot = 1;
    // Within the gap and already below the last row, which ends at y 192, so there is nothing left
    // to land on.
    game->hero.x = 170;
    game->hero.y = 250;
    int frames = 0;
    // The limit of 120 frames, two seconds, ends the loop if no death comes.
    while (game->deaths == 0 && frames < 120) {
        game->update(1.0 / 60, {});
        ++frames;
    }
    EXPECT_EQ(game->deaths, 1);
    // The fall starts at 250, so leaving the map is not enough to die: the hero has to fall on
    // past 254 at least.
    EXPECT_GT(game->hero.y, 15 * 16 + 24 - 10);
    game->die();
    EXPECT_EQ(game->deaths, 1) << "a death is counted once";
    // 45 frames are 0.75 s, long enough for the death to run its time and the respawn to follow.
    for (int i = 0; i < 45; ++i)
        game->update(1.0 / 60, {});
    EXPECT_LE(game->hero.dead, 0);
    // The spawn point marks the middle of the feet. The hero's x is therefore half his width to
    // the left of it, and his bottom, not his y, matches its height.
    EXPECT_DOUBLE_EQ(game->hero.x, game->spawn.x - 6);
    EXPECT_DOUBLE_EQ(game->hero.bottom(), game->spawn.y);
    EXPECT_TRUE(game->enemies[0].alive) << "killed enemies come back";
    EXPECT_TRUE(game->fish[0].taken);
    EXPECT_EQ(game->fishGot, 1);
    EXPECT_TRUE(game->kittens[0].freed);
    EXPECT_EQ(game->kittensGot, 1);
    EXPECT_EQ(game->deaths, 1);
}

TEST(CityContact, PickUpsAndCheckpoints)
{
    auto game = cityLevel(0, {{
        "..............................", "..............................", "..............................",
        "..............................", "..............................", "..............................",
        "..............................", "..............................", "..............................",
        "..............................", ".S...f..k.....C.....C.......E.", "##############################",
    }});
    // Walk right through the fish, the kitten and both checkpoints.
    for (int i = 0; i < 60 * 4; ++i)
        game->update(1.0 / 60, keys({124}));
    EXPECT_EQ(game->fishGot, 1);
    EXPECT_EQ(game->kittensGot, 1);
    // One point for the fish and three for the kitten.
    EXPECT_EQ(game->score, 1 + 3);
    EXPECT_TRUE(game->checkpoints[0].on && game->checkpoints[1].on);
    EXPECT_DOUBLE_EQ(game->spawn.x, 20 * 16 + 8);
    EXPECT_DOUBLE_EQ(game->spawn.y, 176);
}

TEST(CityContact, AnEarlierCheckpointNeverMovesTheSpawnBack)
{
    auto game = cityLevel(0, {{
        "..............................", "..............................", "..............................",
        "..............................", "..............................", "..............................",
        "..............................", "..............................", "..............................",
        "..............................", ".S...C.....C................E.", "##############################",
    }});
    // The hero is put down beside the second checkpoint, at column 11, without having walked past
    // the first at column 5. A single collide call has to switch both on and leave the spawn at x
    // 184, not 88.
    standAt(*game, 12 * 16);
    game->collide(game->hero.bottom(), Pad{});
    EXPECT_TRUE(game->checkpoints[0].on) << "all before it switch on too";
    EXPECT_DOUBLE_EQ(game->spawn.x, 11 * 16 + 8);
}

TEST(CityContact, ALockedExitSaysSoEveryTwoAndAHalfSeconds)
{
    // The letter between start and exit decides what still bars the door, and the hint has to name
    // it.
    const struct {
        const char* map;
        QString text;
    } cases[] = {
        {"..S..T..........E", QStringLiteral("Сначала сломай машину!")},
        {"..S..B..........E", QStringLiteral("Сначала сломай Бурмашину!")},
        {"..S..M..........E", QStringLiteral("Сначала сломай Мегапылесос!")},
        // The doctor's levels name him, not a machine that is not there.
        {"..S..D..........E", QStringLiteral("Сначала победи Доктора Пылесоса!")},
        {"..S..K..........E", QStringLiteral("Сначала победи Доктора Пылесоса!")},
    };
    for (const auto& c : cases) {
        auto game = cityLevel(0, {{c.map, "#################"}});
        standAt(*game, game->exitDoor.x);
        game->hero.y = game->exitDoor.y + 10;
        game->collide(game->hero.bottom(), Pad{});
        // An ASSERT, because the next line reads the first popup.
        ASSERT_EQ(game->popups.size(), 1u) << c.map;
        EXPECT_EQ(game->popups[0].text, c.text);
        // Lowering the timer by hand stands in for waiting. After 2.4 s it is too soon for another
        // popup; the further 0.11 makes 2.51 and passes the 2.5.
        game->lockedHintT -= 2.4;
        game->collide(game->hero.bottom(), Pad{});
        EXPECT_EQ(game->popups.size(), 1u);
        game->lockedHintT -= 0.11;
        game->collide(game->hero.bottom(), Pad{});
        EXPECT_EQ(game->popups.size(), 2u);
        EXPECT_FALSE(game->over);
    }
}

TEST(CityFrame, AFrozenHeroIgnoresKeysButAPageStillCloses)
{
    auto game = roomGame();
    standAt(*game, 100);
    // One second outlasts the ten frames, which take 0.167 s, so the hero is still frozen when the
    // page below is closed.
    game->hero.frozen = 1;
    for (int i = 0; i < 10; ++i)
        game->update(1.0 / 60, keys({124, 49}, {49}));
    EXPECT_DOUBLE_EQ(game->hero.vx, 0);
    EXPECT_GE(game->hero.vy, 0);
    game->introOn = true;
    game->update(1.0 / 60, keys({49}, {49}));
    EXPECT_FALSE(game->introOn);
}

TEST(CityFrame, NothingMovesWhileTheIntroShows)
{
    // Passing false leaves the intro page open. roomGame omits the argument, and its games move
    // from the first tick.
    auto game = cityLevel(0, room(), false);
    ASSERT_TRUE(game->introOn);
    EXPECT_TRUE(game->waitsOnPage()) << "the page is the wait: no countdown first";
    const double y = game->hero.y;
    // Lifted off the floor, so that gravity would show if even one sub-step ran.
    game->hero.y -= 40;
    for (int i = 0; i < 30; ++i)
        game->update(1.0 / 60, keys({124}));
    EXPECT_DOUBLE_EQ(game->time, 0);
    EXPECT_DOUBLE_EQ(game->hero.y, y - 40);
    // The frames above only held a key; closing the page takes one that is newly pressed.
    game->update(1.0 / 60, keys({7}, {7}));
    EXPECT_FALSE(game->introOn);
    EXPECT_FALSE(game->waitsOnPage());
    EXPECT_DOUBLE_EQ(game->time, 0) << "the dismissing tick plays nothing";
}

TEST(CityFrame, ASeedAndTheSameKeysReplayARunExactly)
{
    const auto play = [](std::uint64_t seed) {
        // Declared before the game so that it is destroyed after it, since the game is given a
        // pointer to it.
        SeededRandom random(seed);
        auto game = cityLevel(0, pit());
        game->random = &random;
        // Run into the pit, die, respawn and run again, taking the fish.
        std::vector<double> trace;
        for (int tick = 0; tick < 360; ++tick) {
            // The keys depend on the tick number alone, so two runs can differ only through the
            // seed.
            game->update(1.0 / 60, keys({124}, tick % 50 == 0 ? QSet<int>{49} : QSet<int>{}));
            for (const Spark& spark : game->sparks)
                trace.insert(trace.end(), {spark.x, spark.y, spark.life, double(spark.color)});
        }
        // Two runs could end alike after differing on the way; the sparks logged on each tick
        // catch that.
        trace.insert(trace.end(), {game->hero.x, game->hero.y, double(game->deaths), double(game->fishGot)});
        return trace;
    };
    const auto first = play(5);
    EXPECT_GT(first.size(), 4u) << "the run has a death and its sparks";
    EXPECT_EQ(play(5), first);
    // Without this, the equality above would also hold for a game that ignored its random source.
    EXPECT_NE(play(6), first);
}

TEST(CityFrame, TheCameraEasesTowardTheHeroAndAFlyingOneWaitsForTheDead)
{
    const std::string air(100, '.');
    const std::string wide(100, '#');
    auto game = cityLevel(0, {{air, wide}});
    game->hero.x = 1000;
    game->cam = 0;
    game->update(1.0 / 60, {});
    // The easing is applied once per tick, covering 5/60 or 0.0833 of the way. Two easings of
    // 1/120 would cover 0.0816 and miss the tolerance.
    EXPECT_NEAR(game->cam, 5.0 / 60 * (game->targetCam() - 0), 1e-6);
    // The broom needs open air: touching a solid cell kills it.
    auto flying = cityLevel(8, {{air, air, air, air, wide}});
    flying->cam = 100;
    flying->hero.x = 150;
    flying->hero.y = 20;
    flying->update(0.05, {});
    // On a flying level the camera moves by itself at 60 pixels a second, so 3 in 0.05 s.
    EXPECT_DOUBLE_EQ(flying->cam, 103);
    flying->hero.dead = 0.7;
    flying->update(0.05, {});
    EXPECT_DOUBLE_EQ(flying->cam, 103);
}

} // namespace
