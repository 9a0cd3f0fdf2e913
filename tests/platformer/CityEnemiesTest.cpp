// Enemies: how each kind moves, how it hurts the hero and how he beats it.

#include "CityFixture.h"

#include <gtest/gtest.h>

namespace {

// Checks enemies one rule at a time in a small room with a wall block, a ledge and a bridge.
// room() swaps the level's enemies for the ones a test asks for, mostly made by walker(). Movement
// and attacks are run through updateEnemies and contact with the hero through collide, called
// separately, so a test places the hero itself and sees one side of the rules without the other.
constexpr double tick = 1.0 / 60;

// Floor on row 11 from column 0 to 19, a gap, a bridge at 22-25, more floor
// from 26; a wall block at column 10 of row 10.
MapSections ledgeRoom()
{
    // In pixels, the wall block spans 160 to 176, the first floor ends at 320 and the bridge spans
    // 352 to 416. Past another gap the floor resumes at column 28, x 448.
    return {{
        "........................................", "........................................",
        "........................................", "........................................",
        "........................................", "........................................",
        "........................................", "........................................",
        "........................................", "........................................",
        ".S........X...........................E.", "####################..====..############",
    }};
}

Enemy walker(EnemyKind kind, double x, double vx, double h = 10, int hp = 1)
{
    // Taking the height from 176, the top of the floor, stands an enemy of any height on it.
    return Enemy{.kind = kind, .x = x, .y = 176 - h, .w = 16, .h = h, .vx = vx, .hp = hp};
}

std::unique_ptr<CityGame> room(int level, std::vector<Enemy> enemies)
{
    auto game = cityLevel(level, ledgeRoom());
    game->enemies = std::move(enemies);
    // A respawn rebuilds the enemies from this list, so it has to match the ones put in or the
    // level's own would come back.
    game->enemyStart = game->enemies;
    game->hero.x = 30;
    game->hero.y = 176 - 13;
    return game;
}

TEST(CityEnemies, WalkersTurnAtWallsAndLedgesAndABridgeIsFloor)
{
    auto game = room(0, {walker(EnemyKind::vacuum, 200, 32), walker(EnemyKind::vacuum, 180, -32),
                         walker(EnemyKind::vacuum, 356, 32)});
    double lo0 = 1e9, hi0 = 0, lo1 = 1e9, hi2 = 0;
    // 15 s at 32 px/s is 480 px of walking. The first walker needs 104 px to the ledge and 128 px
    // back to the wall, so it meets both ends.
    for (int frame = 0; frame < 900; ++frame) {
        game->updateEnemies(tick);
        lo0 = std::min(lo0, game->enemies[0].x);
        hi0 = std::max(hi0, game->enemies[0].x + 16);
        lo1 = std::min(lo1, game->enemies[1].x);
        hi2 = std::max(hi2, game->enemies[2].x + 16);
    }
    EXPECT_LE(hi0, 320) << "turns at the last floor cell";
    EXPECT_GE(lo0, 176);
    EXPECT_GE(lo1, 176) << "turns at the wall block";
    EXPECT_GT(hi2, 400) << "walks onto the bridge";
    EXPECT_LE(hi2, 416);
}

TEST(CityEnemies, AStompNeedsTheFeetWithinSixPixelsOfTheTop)
{
    for (const double lip : {6.0, 6.5}) {
        auto game = room(0, {walker(EnemyKind::vacuum, 40, 0)});
        game->hero.x = 42;
        game->hero.y = 166 - 13 + 2;
        game->hero.vy = 100;
        // The argument is where the feet were the frame before. The top is at 166, so 172 still
        // counts as coming from above and 172.5 as hitting the side, though the hero's present
        // position is the same.
        game->collide(166 + lip, {});
        if (lip <= 6) {
            EXPECT_FALSE(game->enemies[0].alive);
            EXPECT_LT(game->hero.vy, 0) << "bounced";
        } else {
            EXPECT_TRUE(game->enemies[0].alive);
            EXPECT_GT(game->hero.dead, 0) << "landing on its side kills";
        }
    }
}

TEST(CityEnemies, StompsNeededByLevelAndDive)
{
    const struct {
        int level;
        EnemyKind kind;
        int hp;
        bool diving;
        // The late-level rows fit 2 points a stomp and 4 a dive: the golem's 10 go 8, 6, 4, 2, 0
        // in five stomps, or 6, 2 and gone in three dives.
        int stomps;
    } cases[] = {
        {3, EnemyKind::vacuum, 1, false, 1},   {16, EnemyKind::snowvac, 4, false, 1},
        {22, EnemyKind::snowvac, 4, false, 2}, {22, EnemyKind::snowvac, 4, true, 1},
        {22, EnemyKind::golem, 10, false, 5},  {22, EnemyKind::golem, 10, true, 3},
    };
    for (const auto& c : cases) {
        auto game = room(c.level, {walker(c.kind, 40, 0, 12, c.hp)});
        int stomps = 0;
        while (game->enemies[0].alive && stomps < 10) {
            // The hero is made anew each round, since the last stomp has bounced him upwards.
            game->hero = Hero{};
            game->hero.x = 42;
            game->hero.y = 164 - 13 + 1;
            game->hero.vy = 100;
            game->hero.slam = c.diving;
            game->collide(164, {});
            ++stomps;
        }
        EXPECT_EQ(stomps, c.stomps) << c.level << " " << int(c.kind) << " " << c.diving;
    }
}

TEST(CityEnemies, ADrillerIsStompedOnlyWhileStunned)
{
    auto game = room(0, {walker(EnemyKind::driller, 40, 0, 15)});
    const auto stomp = [&game] {
        game->hero = Hero{};
        game->hero.x = 42;
        game->hero.y = 161 - 13 + 1;
        game->hero.vy = 100;
        game->collide(161, {});
    };
    stomp();
    EXPECT_GT(game->hero.dead, 0) << "its spike";
    EXPECT_TRUE(game->enemies[0].alive);
    game->enemies[0].stun = 4;
    stomp();
    EXPECT_EQ(game->hero.dead, 0);
    EXPECT_FALSE(game->enemies[0].alive);
}

TEST(CityEnemies, OnAFlyingLevelTouchingKillsUnlessStunned)
{
    for (const bool stunned : {false, true}) {
        auto game = room(8, {walker(EnemyKind::pigeon, 40, 0)});
        game->enemies[0].stun = stunned ? 2 : 0;
        game->hero.x = 42;
        game->hero.y = 160;
        game->hero.vy = 100;
        // The feet come from 160, above the top at 166, which would be a stomp on foot. Here it
        // kills the hero, or does nothing to either while the pigeon is stunned.
        game->collide(160, {});
        EXPECT_EQ(game->hero.dead > 0, !stunned);
        EXPECT_TRUE(game->enemies[0].alive);
    }
}

TEST(CityEnemies, SootEmptiesManaAtMostOnceASecondAndNeverKills)
{
    auto game = room(7, {walker(EnemyKind::soot, 40, 0)});
    game->enemies[0].y = 160;
    int drains = 0;
    for (int frame = 0; frame < 150; ++frame) {
        game->hero.x = 42;
        game->hero.y = 160;
        // Refilled each frame so that every drain shows as a zero. The cooldown is run down by
        // hand below because updateEnemies is not called.
        game->hero.mana = 1;
        game->collide(160, {});
        game->enemies[0].cd -= tick;
        drains += game->hero.mana == 0 ? 1 : 0;
    }
    EXPECT_EQ(drains, 3) << "at 0, 1 and 2 s";
    EXPECT_EQ(game->hero.dead, 0);
}

TEST(CityEnemies, AGullDropsABoltOnlyOverTheHeroAndEvery1Point8Seconds)
{
    auto game = room(0, {Enemy{.kind = EnemyKind::gull, .x = 100, .y = 40, .w = 16, .h = 8, .baseX = 100, .baseY = 40}});
    game->hero.y = 163;
    int bolts = 0;
    std::size_t before = 0;
    for (int frame = 0; frame < 600; ++frame) {
        // The gull moves, so the hero is put back under it before each update: 8 is half its
        // width, 6 half of his.
        game->hero.x = game->enemies[0].x + 8 - 6; // centred under it
        game->updateEnemies(tick);
        bolts += int(game->bolts.size() - before);
        before = game->bolts.size();
    }
    EXPECT_EQ(bolts, 6) << "10 s: at 0, 1.8, ... 9 s";
    game->bolts.clear();
    game->hero.x = game->enemies[0].x + 8 - 6 + 20;
    // With the cooldown cleared, the distance alone can hold the bolt back.
    game->enemies[0].cd = 0;
    game->updateEnemies(tick);
    EXPECT_TRUE(game->bolts.empty()) << "20 px to the side";
}

TEST(CityEnemies, ASnowmanThrowsWithin220PixelsOnly)
{
    for (const double away : {200.0, 300.0}) {
        auto game = room(21, {walker(EnemyKind::snowman, 300, 0, 19, 6)});
        game->hero.x = 300 + 8 - 6 - away;
        game->updateEnemies(tick);
        EXPECT_EQ(game->balls.size(), away < 220 ? 1u : 0u) << away;
        if (!game->balls.empty()) {
            game->updateEnemies(1.0);
            EXPECT_TRUE(game->balls.size() == 1u) << "2.2 s between throws";
        }
    }
}

TEST(CityEnemies, AnIcicleShakesThenFallsOnAHeroBelow)
{
    auto game = room(21, {Enemy{.kind = EnemyKind::icicle, .x = 101, .y = 32, .w = 6, .h = 14}});
    game->hero.x = 40;
    game->updateEnemies(tick);
    EXPECT_EQ(game->enemies[0].state, 0) << "not below";
    // The hero now spans 98 to 110, centred on the icicle's middle at 104.
    game->hero.x = 98;
    game->updateEnemies(tick);
    EXPECT_EQ(game->enemies[0].state, 1);
    for (int frame = 0; frame < 22; ++frame)
        game->updateEnemies(tick);
    EXPECT_EQ(game->enemies[0].state, 2);
    for (int frame = 0; frame < 120 && game->enemies[0].alive; ++frame)
        game->updateEnemies(tick);
    EXPECT_FALSE(game->enemies[0].alive) << "broke on the floor";
}

TEST(CityEnemies, TheGolemWindsUpChargesAndRecovers)
{
    auto game = room(21, {walker(EnemyKind::golem, 200, -18, 22, 10)});
    game->enemies[0].w = 20;
    game->hero.x = 120;
    game->updateEnemies(tick);
    EXPECT_EQ(game->enemies[0].state, 1);
    for (int frame = 0; frame < 22; ++frame) // 0.35 s
        game->updateEnemies(tick);
    EXPECT_EQ(game->enemies[0].state, 2);
    EXPECT_EQ(game->enemies[0].vx, -150);
    // The wall block is 24 px to its left, 0.16 s at 150 px/s, so 60 frames are ample. The limit
    // keeps a charge that does not end from hanging the test.
    for (int frame = 0; frame < 60 && game->enemies[0].state == 2; ++frame)
        game->updateEnemies(tick);
    EXPECT_EQ(game->enemies[0].state, 3);
    EXPECT_EQ(game->enemies[0].vx, 0);
}

TEST(CityEnemies, ARespawnBringsBackTheDefeatedAndDropsTheSpawned)
{
    auto game = room(0, {walker(EnemyKind::vacuum, 200, 32)});
    game->enemies[0].alive = false;
    // Added to the live list alone. enemyStart still holds the first walker alive, so the respawn
    // revives that one and loses this one.
    game->enemies.push_back(walker(EnemyKind::vacuum, 300, 32));
    game->enemies.back().spawned = true;
    game->respawn();
    ASSERT_EQ(game->enemies.size(), 1u);
    EXPECT_TRUE(game->enemies[0].alive);
}

} // namespace
