/*
 * Checks the hero's special moves: web shots and rope swings, hovering and broom flight, hook and
 * boomerang, fire and wing flaps. The level number given to cityLevel decides what X and Space do,
 * so one room serves for nearly all of them. Tests place the hero on the floor or in the air, set
 * cooldown, mana or speed directly, and run update with chosen keys for one tick or many. Keys are
 * read before the sub-steps, so a cooldown started by a key has already lost a tick when it is
 * checked.
 */
#include "CityFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double tick = 1.0 / 60;
const QSet<int> actionKey{7}; // X
const QSet<int> jumpKey{49};  // Space

// Floor on row 11, an anchor at column 10 of row 3 (its point is 168, 56), a
// wall at column 30 rows 3-10.
MapSections anchorRoom()
{
    return {{
        "........................................", "........................................",
        "........................................", "..........o...................X.........",
        "..............................X.........", "..............................X.........",
        "..............................X.........", "..............................X.........",
        "..............................X.........", "..............................X.........",
        ".S............................X.......E.", "########################################",
    }};
}

// Keys in pressed are not added to held, so a key that goes down and stays down has to be given in
// both.
GameInput keys(QSet<int> held, QSet<int> pressed = {})
{
    GameInput input;
    input.held = held;
    input.pressed = pressed;
    return input;
}

// The hero in the air with his centre at (cx, cy).
void hang(CityGame& game, double cx, double cy)
{
    // A fresh Hero also drops rope, cooldown, charge and speed, so a test can call this again
    // midway. The offsets below are half of the 12 by 13 box.
    game.hero = Hero{};
    game.hero.x = cx - 6;
    game.hero.y = cy - 6.5;
}

double ropeDistance(const CityGame& game)
{
    return std::hypot(game.hero.cx() - 168, game.hero.cy() - 56);
}

TEST(CityWeb, APressOnTheGroundShootsOnTheFirstTwoLevelsAndChargesLater)
{
    const struct {
        int level;
        bool shot;
    } cases[] = {{0, true}, {1, true}, {2, false}, {7, false}};
    for (const auto& c : cases) {
        auto game = cityLevel(c.level, anchorRoom());
        standAt(*game, 100);
        // One tick with X newly down. On levels 0 and 1 the web is out by its end; on 2 and 7 the
        // press only starts a charge, and no web exists before the release.
        game->update(tick, keys(actionKey, actionKey));
        EXPECT_EQ(game->webs.size(), c.shot ? 1u : 0u) << "level " << c.level;
        EXPECT_EQ(game->hero.charging, !c.shot) << "level " << c.level;
        if (c.shot) {
            EXPECT_GT(game->webs[0].vx, 0);
            EXPECT_FALSE(game->webs[0].big);
        }
    }
}

TEST(CityWeb, AReleaseFromFortyFiveHundredthsMakesTheBigShot)
{
    const struct {
        double held;
        bool big;
    } cases[] = {{0.44, false}, {0.45, true}};
    for (const auto& c : cases) {
        auto game = cityLevel(2, anchorRoom());
        standAt(*game, 100);
        game->hero.charging = true;
        // The release tick must not add its own time to the charge: 0.44 plus 1/60 is 0.457, which
        // would turn the small shot into a big one.
        game->hero.charge = c.held;
        game->update(tick, keys({}));
        ASSERT_EQ(game->webs.size(), 1u) << c.held;
        EXPECT_EQ(game->webs[0].big, c.big) << c.held;
        // The big shot is the slower of the two.
        EXPECT_DOUBLE_EQ(std::abs(game->webs[0].vx), c.big ? 300 : 340);
        EXPECT_FALSE(game->hero.charging);
        EXPECT_NEAR(game->hero.webCD, 0.35 - tick, 1e-9); // the sub-steps count it down
    }
}

TEST(CityWeb, ACoolingOrSwingingHeroDoesNotShootNorRestartTheCooldown)
{
    auto game = cityLevel(0, anchorRoom());
    standAt(*game, 100);
    game->hero.webCD = 0.2;
    game->update(tick, keys(actionKey, actionKey));
    EXPECT_TRUE(game->webs.empty());
    // A press that restarted the cooldown would leave about 0.33 here instead of 0.183.
    EXPECT_NEAR(game->hero.webCD, 0.2 - tick, 1e-9);

    hang(*game, 168, 90);
    game->update(tick, keys(actionKey, actionKey));
    ASSERT_TRUE(game->hero.anchor);
    // With no keys down, the next tick both lets go of the rope and releases the charge. A hero
    // who enters that tick swinging must not shoot.
    game->hero.charging = true;
    game->update(tick, keys({}));
    EXPECT_TRUE(game->webs.empty());
}

TEST(CityWeb, ARopeIsAtLeastThirtySixAndHoldsTheHeroOnIt)
{
    auto game = cityLevel(0, anchorRoom());
    hang(*game, 168, 76); // 20 below the anchor
    game->update(tick, keys(actionKey, actionKey));
    ASSERT_EQ(game->hero.anchor, 0);
    // Caught at a distance of 20, the rope is slack. Its length is an upper limit, so the hero can
    // be nearer to the anchor and drops until it tightens.
    EXPECT_DOUBLE_EQ(game->hero.rope, 36);
    EXPECT_FALSE(game->hero.armed);

    // Swinging right and left for two seconds never stretches the rope.
    for (int frame = 0; frame < 120; ++frame) {
        // X stays down because releasing it would end the swing. Right is held for the first 60
        // frames and left for the rest.
        game->update(tick, keys(actionKey | QSet<int>{frame < 60 ? 124 : 123}));
        ASSERT_TRUE(game->hero.anchor);
        ASSERT_LE(ropeDistance(*game), 36 + 1e-6) << frame;
    }
}

TEST(CityWeb, AJumpOffTheRopeGoesUpAtLeastTwoHundredSixty)
{
    auto game = cityLevel(0, anchorRoom());
    hang(*game, 140, 90);
    game->update(tick, keys(actionKey, actionKey));
    ASSERT_TRUE(game->hero.anchor);
    // X is kept down in the next tick, so the jump alone has to end the rope. The downward 200 is
    // replaced by an upward 260 or more, and gravity then leaves at most about -251.8.
    game->hero.vy = 200; // swinging down
    game->update(tick, keys(actionKey | jumpKey, jumpKey));
    EXPECT_FALSE(game->hero.anchor);
    EXPECT_FALSE(game->hero.armed);
    // One sub-step of gravity follows the jump within the tick.
    EXPECT_LE(game->hero.vy, -260 + 980 * CityGame::subStep + 1e-9);
}

TEST(CityWeb, LettingGoWhileRisingSpeedsTheRiseAndCannotBeCut)
{
    auto game = cityLevel(0, anchorRoom());
    hang(*game, 168, 90);
    game->update(tick, keys(actionKey, actionKey));
    ASSERT_TRUE(game->hero.anchor);
    game->hero.vy = -200;
    // Starts false so that the release itself has to set it. The short tick keeps gravity to about
    // 1: -200 * 1.1 is -220, then about -219, which is below the -218 asked for. A cut by 0.45
    // would leave about -99.
    game->hero.jumpCut = false;
    game->update(0.001, keys({})); // the release is read before the physics
    EXPECT_FALSE(game->hero.anchor);
    EXPECT_TRUE(game->hero.jumpCut);
    EXPECT_LT(game->hero.vy, -200 * 1.1 + 2);
}

TEST(CityWeb, NoAnchorOutOfReachOrBelowTheCentre)
{
    const struct {
        double cx, cy;
        bool caught;
    } cases[] = {{168, 70, true}, {168, 60, false}, {168 + 149, 56 + 9, true}, {168 + 151, 70, false}};
    for (const auto& c : cases) {
        auto game = cityLevel(0, anchorRoom());
        hang(*game, c.cx, c.cy);
        // Asks for the anchor directly, without a tick. The second case is only 4 below the
        // anchor, which is too little. The third is about 149.3 away and within reach; the last is
        // about 151.6 away and is not.
        EXPECT_EQ(game->nearestAnchor().has_value(), c.caught) << c.cx << "," << c.cy;
    }
}

TEST(CityWeb, ShotsStunOnTheHeroLevelsKillOnTheWitchLevelsAndStopAtWalls)
{
    for (const int level : {0, 7}) {
        auto game = cityLevel(level, anchorRoom());
        standAt(*game, 100);
        game->enemies.push_back(Enemy{.x = 140, .y = 160, .w = 16, .h = 16});
        // The numbers are position, horizontal speed and life in seconds. At 340 the web covers
        // 5.7 pixels a frame and crosses the 20 to the enemy in about four.
        game->webs.push_back({120, 168, 340, 0.45, false});
        QStringList events;
        game->onEvent = [&events](const QString& e) { events << e; };
        // Stopping once the web is gone reads the stun soon after the hit, before it has run down
        // much.
        for (int frame = 0; frame < 10 && !game->webs.empty(); ++frame)
            game->update(tick, keys({}));
        EXPECT_TRUE(game->webs.empty());
        const Enemy& enemy = game->enemies[0];
        if (level == 0) {
            EXPECT_TRUE(enemy.alive);
            EXPECT_GT(enemy.stun, 3.8);
        } else {
            EXPECT_FALSE(enemy.alive);
            EXPECT_TRUE(events.contains(QStringLiteral("enemy killed 0")));
        }
    }
    auto game = cityLevel(0, anchorRoom());
    standAt(*game, 400);
    // The wall is 40 pixels away, 0.118 s at this speed. That fits into the 0.133 s of eight
    // frames and is far less than the web's life of 0.45.
    game->webs.push_back({440, 100, 340, 0.45, false});
    for (int frame = 0; frame < 8; ++frame)
        game->update(tick, keys({}));
    EXPECT_TRUE(game->webs.empty()); // the wall at x 480 took it before its life ran out
}

TEST(CityWitch, HoverCapsTheFallWhileManaLastsAndTheGroundRefillsIt)
{
    const struct {
        double mana;
        double vy;
        bool jump;
        bool hovers;
    } cases[] = {{1, 200, true, true}, {0, 200, true, false}, {1, 200, false, false}, {1, -100, true, false}};
    // The first case meets all three conditions for hovering; the others each lack one: mana, a
    // held jump, or a downward speed.
    for (const auto& c : cases) {
        auto game = cityLevel(7, anchorRoom());
        hang(*game, 200, 60);
        game->hero.mana = c.mana;
        game->hero.vy = c.vy;
        game->update(tick, keys(c.jump ? jumpKey : QSet<int>{}));
        EXPECT_EQ(game->hero.hovering, c.hovers) << c.mana << " " << c.vy << " " << c.jump;
        if (c.hovers) {
            EXPECT_LE(game->hero.vy, 22);
            // Hovering costs 0.55 mana a second, about 0.0092 in this tick. The 1 is the starting
            // mana of the only case that hovers.
            EXPECT_NEAR(game->hero.mana, 1 - 0.55 * tick, 1e-9);
        }
    }
    auto game = cityLevel(7, anchorRoom());
    standAt(*game, 100);
    game->hero.mana = 0;
    game->update(0.25, keys({}));
    // From 0 to 0.4 in a quarter of a second is a refill of 1.6 a second.
    EXPECT_NEAR(game->hero.mana, 0.4, 1e-9);
}

// An open sky: nothing solid anywhere.
MapSections openSky()
{
    // With no floor or wall in the twelve rows, only the edges of the frame can hold the broom
    // back.
    MapSection rows(12, "........................................");
    rows[5] = ".S....................................E.";
    return {rows};
}

TEST(CityFlight, TheBroomStaysInsideTheFrameAndDiesOnASolidCell)
{
    const struct {
        QSet<int> held;
        double x0, y0; // offsets from the camera's left edge
        bool xLimit;   // else the y limit
        double limit;
    } cases[] = {
        {{123}, 40, 100, true, 4},   // left
        {{124}, 300, 100, true, 364}, // right
        {{126}, 100, 30, false, 6},   // up
        {{125}, 100, 200, false, 225}, // down
    };
    for (const auto& c : cases) {
        auto game = cityLevel(8, openSky());
        ASSERT_TRUE(game->flying);
        game->hero.x = game->cam + c.x0;
        game->hero.y = c.y0;
        // In these two seconds the camera keeps moving, so x is measured from it and gets 3 pixels
        // of slack. The y limits do not move and are compared exactly.
        for (int frame = 0; frame < 120; ++frame)
            game->update(tick, keys(c.held));
        EXPECT_LE(game->hero.dead, 0);
        if (c.xLimit)
            EXPECT_NEAR(game->hero.x - game->cam, c.limit, 3) << c.limit;
        else
            EXPECT_DOUBLE_EQ(game->hero.y, c.limit);
    }
    auto game = cityLevel(8, anchorRoom());
    game->hero.x = 100;
    // The feet are at 183, 7 pixels below the floor's surface.
    game->hero.y = 170; // into the floor
    game->update(tick, keys({}));
    EXPECT_GT(game->hero.dead, 0);
}

TEST(CityGuard, APressHooksAnAnchorInRangeElseThrowsOneBoomerang)
{
    auto game = cityLevel(14, anchorRoom());
    hang(*game, 168, 90);
    game->update(tick, keys(actionKey, actionKey));
    EXPECT_EQ(game->hero.hook, 0);
    EXPECT_FALSE(game->rang);
    // No key is held here: once hooked, the pull goes on by itself. The loop gives it at most half
    // a second.
    for (int frame = 0; frame < 30 && game->hero.hook; ++frame)
        game->update(tick, keys({}));
    EXPECT_FALSE(game->hero.hook) << "the pull arrives";
    EXPECT_LT(game->hero.vy, 0);

    standAt(*game, 100);
    game->update(tick, keys(actionKey, actionKey));
    ASSERT_TRUE(game->rang);
    // The place before the second press. A new throw would start again from the hero, while the
    // one in flight has moved farther on.
    const double x = game->rang->x;
    game->update(tick, keys(actionKey, actionKey));
    EXPECT_GT(game->rang->x, x) << "the second press throws nothing new";
}

TEST(CityGuard, TheBoomerangKillsEveryEnemyOnItsPathAndHitsABossOncePerThrow)
{
    auto game = cityLevel(14, anchorRoom());
    standAt(*game, 100);
    game->enemies.push_back(Enemy{.x = 130, .y = 160, .w = 16, .h = 16});
    // Stands in line behind the first enemy, so it can die only if the boomerang flies on after a
    // kill.
    game->enemies.push_back(Enemy{.x = 170, .y = 160, .w = 16, .h = 16});
    Boss boss;
    boss.kind = 2; // open to the boomerang in every state
    boss.on = true;
    boss.hp = 5;
    boss.x = boss.minX = boss.maxX = 180; // held in place
    boss.y = boss.baseY = 130;
    game->boss = boss;
    QStringList events;
    game->onEvent = [&events](const QString& e) { events << e; };
    game->update(tick, keys(actionKey, actionKey));
    int frames = 0;
    // Running until the return takes in both directions of the flight. A hit counted on each would
    // leave the boss with 3, not 4. The limit of 240 frames ends the loop if it never comes back.
    while (game->rang && frames++ < 240)
        game->update(tick, keys({}));
    EXPECT_FALSE(game->rang) << "it came back";
    EXPECT_FALSE(game->enemies[0].alive);
    EXPECT_FALSE(game->enemies[1].alive);
    EXPECT_TRUE(events.contains(QStringLiteral("enemy killed 1"))) << "the trace hears of it";
    EXPECT_EQ(game->boss->hp, 4);
}

TEST(CityDragon, FireOverheatsAtManaZeroAndStaysLockedUntilFourTenths)
{
    auto game = cityLevel(21, anchorRoom());
    standAt(*game, 100);
    game->hero.mana = 0.05;
    int frames = 0;
    // X is only held, never newly pressed: the fire follows the key being down.
    while (!game->hero.overheat && frames++ < 60)
        game->update(tick, keys(actionKey));
    ASSERT_TRUE(game->hero.overheat);
    // Exactly 0, so the last drain stops there and does not take mana below it.
    EXPECT_EQ(game->hero.mana, 0);
    EXPECT_FALSE(game->hero.breathing);
    EXPECT_EQ(game->popups.back().text, QStringLiteral("Перегрев!"));
    // Held on, the fire stays out while mana climbs back at 0.5 a second.
    for (int frame = 0; frame < 47; ++frame) { // 0.78 s
        // By the last of these 47 frames mana is about 0.392, just under the 0.4 that ends the
        // lock. The held key must not drain it meanwhile.
        game->update(tick, keys(actionKey));
        ASSERT_FALSE(game->hero.breathing) << frame;
    }
    // The 48th frame brings mana to 0.4, and the fire returns without X having been let go. The
    // two further frames leave room for rounding.
    for (int frame = 0; frame < 3; ++frame)
        game->update(tick, keys(actionKey));
    EXPECT_TRUE(game->hero.breathing);
}

TEST(CityDragon, TwoWingFlapsPerJumpAndTheFlameStopsAtWalls)
{
    auto game = cityLevel(21, anchorRoom());
    hang(*game, 200, 60);
    // Falling at first, so the upward speed checked below can only come from a flap.
    game->hero.vy = 100;
    for (int flap = 0; flap < 3; ++flap) {
        game->update(tick, keys(jumpKey, jumpKey));
        // Two flaps are available. The count goes to 1, then 0, and a third press leaves it at 0.
        EXPECT_EQ(game->hero.flaps, std::max(0, 1 - flap)) << flap;
        if (flap < 2) {
            EXPECT_LT(game->hero.vy, -200) << flap;
        }
        game->update(tick, keys({}));
    }
    standAt(*game, 442); // the mouth (centre + 12) is 20 short of the wall at 480
    EXPECT_EQ(game->fireReach(), 20);
    standAt(*game, 100);
    // The flame's full length: here the mouth is at 118, and the wall is 362 away.
    EXPECT_EQ(game->fireReach(), 44);
}

TEST(CityCells, AClearedCellLeavesTheSpansAsAFullRebuildWouldMakeThem)
{
    auto game = cityLevel(21, anchorRoom());
    // A cell within the floor, the floor's first, one in the last column a row below the written
    // map, and one inside the wall. They are cleared in turn in the same game, so the later ones
    // work on spans that have already changed.
    const struct {
        int col, row;
    } cells[] = {{5, 11}, {0, 11}, {39, 12}, {30, 5}};
    for (const auto& c : cells) {
        game->clearCell(c.col, c.row);
        EXPECT_EQ(game->tile(c.col, c.row), 0);
        // makeSpans builds the spans anew from levelArt, so clearCell has to keep the art in step
        // with both the tile and the spans it patches.
        EXPECT_EQ(game->levelSpans, game->levelArt.makeSpans()) << c.col << "," << c.row;
    }
}

} // namespace
