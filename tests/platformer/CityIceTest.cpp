// The dragon's fire and dive on the map: ice melts and freezes back, cracked
// ice breaks as a patch, braziers open gates, and every edit leaves the tile
// layer's spans as a full rebuild would make them.

#include "CityFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr double tick = 1.0 / 60;

// Floor on row 11. Ice at column 8 of row 10 (in front of a hero standing at
// x 100), a cracked patch in the floor at columns 20-23 with one more cell
// above its end, braziers at columns 26 and 28 before a gate at column 31.
MapSections iceRoom()
{
    return {{
        "........................................", "........................................",
        "........................................", "........................................",
        "........................................", "........................................",
        "........................................", "........................................",
        "...............................@........", "...............................@........",
        ".S......%..............c..&.&..@......E.", "####################cccc################",
    }};
}

GameInput down(bool pressed)
{
    GameInput input;
    input.held = {125};
    if (pressed)
        input.pressed = {125};
    return input;
}

void breathe(CityGame& game)
{
    game.fireEnd = game.fireReach();
    game.fireHit();
}

void expectSpansRebuilt(const CityGame& game, const char* what)
{
    EXPECT_EQ(game.levelSpans, game.levelArt.makeSpans()) << what;
}

TEST(CityIce, TheThirdFireHitMeltsAndEightSecondsLaterItFreezesBack)
{
    auto game = cityLevel(21, iceRoom());
    const PixelSprite art = game->levelArt;
    standAt(*game, 100);
    breathe(*game);
    breathe(*game);
    EXPECT_EQ(game->tile(8, 10), 8) << "two hits only warm it";
    breathe(*game);
    EXPECT_EQ(game->tile(8, 10), 0);
    ASSERT_EQ(game->meltedIce.size(), 1u);
    expectSpansRebuilt(*game, "melt");

    for (int frame = 0; frame < 470; ++frame) // 7.83 s
        game->update(tick, {});
    EXPECT_EQ(game->tile(8, 10), 0);
    for (int frame = 0; frame < 12; ++frame)
        game->update(tick, {});
    EXPECT_EQ(game->tile(8, 10), 8);
    EXPECT_TRUE(game->meltedIce.empty());
    expectSpansRebuilt(*game, "freeze");
    EXPECT_TRUE(game->levelArt == art) << "the ice is drawn back as the level began";
}

TEST(CityIce, MeltedIceWaitsWhileSomeoneStandsInIt)
{
    auto game = cityLevel(21, iceRoom());
    standAt(*game, 100);
    for (int hit = 0; hit < 3; ++hit)
        breathe(*game);
    ASSERT_EQ(game->tile(8, 10), 0);
    standAt(*game, 130); // inside the melted cell
    for (int frame = 0; frame < 600; ++frame)
        game->update(tick, {});
    EXPECT_EQ(game->tile(8, 10), 0);
    EXPECT_LE(game->meltT[0], 0.3);
    standAt(*game, 40);
    for (int frame = 0; frame < 20; ++frame)
        game->update(tick, {});
    EXPECT_EQ(game->tile(8, 10), 8);
}

TEST(CityIce, ARespawnRefreezesAndPutsUnfinishedBraziersOut)
{
    auto game = cityLevel(21, iceRoom());
    standAt(*game, 100);
    for (int hit = 0; hit < 3; ++hit)
        breathe(*game);
    game->braziers[0].lit = 5;
    game->hero.mana = 0.1;
    game->refreezeAll();
    EXPECT_EQ(game->tile(8, 10), 8);
    EXPECT_EQ(game->braziers[0].lit, 0);
    EXPECT_EQ(game->hero.mana, 1);
    expectSpansRebuilt(*game, "refreeze");
}

TEST(CityIce, ADiveBreaksTheWholeCrackedPatchAndFallsOn)
{
    auto game = cityLevel(21, iceRoom());
    game->hero = Hero{};
    game->hero.x = 322;
    game->hero.y = 100;
    game->hero.vy = 50;
    game->update(tick, down(true)); // down pressed in the air
    ASSERT_TRUE(game->hero.slam);
    for (int frame = 0; frame < 20; ++frame)
        game->update(tick, down(false));
    for (int col = 20; col <= 23; ++col)
        EXPECT_EQ(game->tile(col, 11), 0) << col;
    EXPECT_EQ(game->tile(23, 10), 0) << "the cell above the patch's end belongs to it";
    EXPECT_EQ(game->tile(19, 11), 1);
    expectSpansRebuilt(*game, "cracked");
    EXPECT_GT(game->hero.y, 176) << "the dive went on through the hole";
}

TEST(CityIce, ADiveOnGroundHurtsNearbyEnemiesButNotFrostBats)
{
    auto game = cityLevel(21, iceRoom());
    const auto walker = [](EnemyKind kind, double x) {
        return Enemy{.kind = kind, .x = x, .y = 164, .w = 16, .h = 12, .vx = 0, .hp = 4};
    };
    Enemy bat = walker(EnemyKind::frostbat, 118);
    bat.baseX = 118;
    bat.baseY = 164;
    game->enemies = {walker(EnemyKind::snowvac, 84), bat, walker(EnemyKind::snowvac, 200)};
    game->hero = Hero{};
    game->hero.x = 100;
    game->hero.y = 120;
    game->hero.slam = true;
    for (int frame = 0; frame < 10 && game->hero.slam; ++frame)
        game->update(tick, down(false));
    EXPECT_FALSE(game->hero.slam);
    EXPECT_EQ(game->enemies[0].hp, 2);
    EXPECT_EQ(game->enemies[1].hp, 4);
    EXPECT_EQ(game->enemies[2].hp, 4) << "too far";
}

TEST(CityIce, FireNeverMeltsAGateButBraziersLitTogetherOpenIt)
{
    auto game = cityLevel(21, iceRoom());
    ASSERT_EQ(game->gates.size(), 1u);
    ASSERT_EQ(game->gates[0].lo, 0);
    ASSERT_EQ(game->gates[0].hi, 1);
    standAt(*game, 470); // the flame ends on the gate
    for (int hit = 0; hit < 10; ++hit)
        breathe(*game);
    EXPECT_EQ(game->tile(31, 10), 12);
    EXPECT_TRUE(game->gateHint);

    // Lit more than 9 s apart, the first is out when the second comes.
    game->braziers[0].lit = 9;
    standAt(*game, 40);
    for (int frame = 0; frame < 546; ++frame) // 9.1 s
        game->update(tick, {});
    EXPECT_LE(game->braziers[0].lit, 0);
    game->braziers[1].lit = 9;
    game->checkGates();
    EXPECT_FALSE(game->gates[0].open);
    game->braziers[0].lit = 9;
    game->checkGates();
    EXPECT_TRUE(game->gates[0].open);
    EXPECT_TRUE(game->braziers[0].done);
    for (int row = 8; row <= 10; ++row)
        EXPECT_EQ(game->tile(31, row), 0) << row;
    expectSpansRebuilt(*game, "gate");
}

TEST(CityIce, TheFlameLightsABrazierAndThawsAKitten)
{
    auto game = cityLevel(21, iceRoom());
    standAt(*game, 404); // brazier 0 stands at 416 ... 432
    game->kittens.push_back(Kitten{.x = 420, .y = 150, .ice = true});
    breathe(*game);
    EXPECT_EQ(game->braziers[0].lit, 9);
    EXPECT_FALSE(game->kittens.back().ice);
}

} // namespace
