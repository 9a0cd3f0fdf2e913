// Hazards and moving platforms, the fish machine and the chase.

#include "CityFixture.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace {

constexpr double tick = 1.0 / 60;

MapSections plain()
{
    return {plainSection()};
}

// A ceiling on row 7 from column 10 to 14 over the floor of row 11.
MapSections lowCeiling()
{
    return {{
        "........................................", "........................................",
        "........................................", "........................................",
        "........................................", "........................................",
        "........................................", "..........#####.........................",
        "........................................", "........................................",
        ".S....................................E.", "########################################",
    }};
}

void run(CityGame& game, double seconds, GameInput input = {})
{
    for (int frame = 0; frame < int(std::lround(seconds / tick)); ++frame)
        game.update(tick, input);
}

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
    standAt(*game, 20);
    run(*game, 0.2);
    EXPECT_FALSE(game->plats[0].falling);
    run(*game, 0.1);
    EXPECT_TRUE(game->plats[0].falling);
    int frames = 0;
    while (game->plats[0].gone <= 0 && frames++ < 300)
        game->update(tick, {});
    EXPECT_GT(game->plats[0].y, game->rowsN * 16 + 20);
    run(*game, 2.95);
    EXPECT_GT(game->plats[0].gone, 0);
    run(*game, 0.1);
    EXPECT_EQ(game->plats[0].y, 120);
    EXPECT_FALSE(game->plats[0].falling);
}

TEST(CityPlats, ANeonSignIsSolidTwoPointEightOfEveryFourSeconds)
{
    auto game = cityLevel(0, plain());
    game->plats = {plat(Plat::Kind::neon, 100, 120)};
    int solid = 0, flicker = 0;
    for (int frame = 0; frame < 240; ++frame) {
        game->updatePlats(tick);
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
        top = std::min(top, game->hero.y);
    }
    EXPECT_GE(top, 128) << "the ceiling's underside is at 128";
    EXPECT_LT(game->plats[0].y, 128) << "the platform went on";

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

TEST(CityWind, CalmThreeWarnsEightTenthsBlowsTwoAndNoneNearNeon)
{
    auto game = cityLevel(5, plain());
    game->plats.clear();
    standAt(*game, 20);
    const double times[] = {3.0, 0.8, 2.0};
    const int phases[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        const int before = game->windPhase;
        for (int frame = 0; frame < int(std::lround(times[i] / tick)) - 1; ++frame)
            game->updateWind(tick);
        EXPECT_EQ(game->windPhase, before) << i;
        game->updateWind(2 * tick);
        EXPECT_EQ(game->windPhase, phases[i]) << i;
    }
    EXPECT_EQ(game->windDir, 1) << "left first, then right";

    game->plats = {plat(Plat::Kind::neon, 100, 120)};
    game->windT = 0.01;
    game->updateWind(tick);
    EXPECT_EQ(game->windPhase, 0);
    EXPECT_EQ(game->windT, 3);
}

TEST(CityTrains, WaitFourSecondsWarnForOnePointFourThenCrossAtFourHundredThirty)
{
    auto game = cityLevel(2, plain());
    game->trains = {Train{.y = 142, .x0 = 160, .x1 = 480, .t = 4}};
    standAt(*game, 20);
    const struct {
        double seconds;
        int phase;
    } cases[] = {{3.95, 0}, {0.1, 1}, {1.3, 1}, {0.1, 2}};
    for (const auto& c : cases) {
        for (int frame = 0; frame < int(std::lround(c.seconds / tick)); ++frame)
            game->updateTrains(tick);
        EXPECT_EQ(game->trains[0].phase, c.phase) << c.seconds;
    }
    Train& t = game->trains[0];
    t.x = 0;
    for (int frame = 0; frame < 30; ++frame)
        game->updateTrains(tick);
    EXPECT_NEAR(t.x, 215, 1e-9) << "430 px/s";
    t.x = 499;
    game->updateTrains(tick);
    EXPECT_EQ(t.phase, 0) << "gone 20 past its rail's end";
    EXPECT_EQ(t.t, 4);
}

TEST(CityTrains, KillOnlyOnTheRailBetweenItsEndsAlongTheCarsHundredSeventy)
{
    // The rail runs from 160 to 480; the cars are 170 long and 34 high.
    const struct {
        int phase;
        double trainX;
        double heroX;
        bool dies;
    } cases[] = {
        {2, -60, 150, false}, // still in the tunnel before the rail
        {2, 100, 200, true},
        {2, 100, 140, false}, // the cars' front, hidden before the rail's start
        {2, 100, 250, true},
        {2, 100, 290, false}, // past the last car
        {2, 400, 460, true},
        {2, 400, 495, false}, // past the rail's end
        {1, 100, 200, false}, // only the warning
    };
    for (const auto& c : cases) {
        auto game = cityLevel(2, plain());
        game->trains = {Train{.y = 142, .x0 = 160, .x1 = 480, .t = 9, .x = c.trainX, .phase = c.phase}};
        standAt(*game, c.heroX);
        game->update(tick, {});
        EXPECT_EQ(game->hero.dead > 0, c.dies) << c.phase << " " << c.trainX << " " << c.heroX;
    }
}

TEST(CityJets, RestOnePointEightHissHalfBlowOneAndKillInTheirColumn)
{
    auto game = cityLevel(4, plain());
    game->jets = {Jet{.x = 200, .floorY = 176, .t = 1.8}};
    standAt(*game, 20);
    std::vector<int> lengths{0};
    int last = 0;
    for (int frame = 0; frame < 400; ++frame) {
        game->updateJets(tick);
        if (game->jets[0].phase == last)
            ++lengths.back();
        else
            lengths.push_back(1), last = game->jets[0].phase;
    }
    ASSERT_GE(lengths.size(), 4u);
    EXPECT_NEAR(lengths[0], 108, 1); // resting, 1.8 s
    EXPECT_NEAR(lengths[1], 30, 1);  // hissing, 0.5 s
    EXPECT_NEAR(lengths[2], 60, 1);  // blowing, 1 s
    EXPECT_NEAR(lengths[3], 108, 1);

    // The column: 12 wide from x + 2, 56 high over the floor.
    const struct {
        int phase;
        double heroX;
        double bottom;
        bool dies;
    } cases[] = {
        {2, 205, 176, true},  {2, 188, 176, false}, {2, 191, 176, true}, {2, 215, 176, false},
        {2, 205, 119, false}, {2, 205, 125, true},  {1, 205, 176, false}, {0, 205, 176, false},
    };
    for (const auto& c : cases) {
        auto g = cityLevel(4, plain());
        g->jets = {Jet{.x = 200, .floorY = 176, .t = 9, .phase = c.phase}};
        standAt(*g, c.heroX, c.bottom);
        g->updateJets(tick);
        EXPECT_EQ(g->hero.dead > 0, c.dies) << c.phase << " " << c.heroX << " " << c.bottom;
    }
}

TEST(CityWind, BlowingPushesThirtyFiveOnTheGroundSixtyFiveInTheAirAndTheBroomFortyFiveUpOrDown)
{
    const struct {
        int level;
        bool airborne;
        int windPhase;
        int windDir;
        double dx; // px per second
        double dy;
    } cases[] = {
        {5, false, 2, 1, 35, 0},  {5, true, 2, -1, -65, 0}, {16, false, 2, -1, -35, 0}, {26, true, 2, 1, 65, 0},
        {5, false, 1, 1, 0, 0},   // the warning only
        {0, false, 2, 1, 0, 0},   // no wind on the roofs
        {11, true, 2, 1, 60, 45}, // the broom: the frame's 60 px/s scroll and the gust
        {11, true, 2, -1, 60, -45}, {11, true, 0, 1, 60, 0},
    };
    for (const auto& c : cases) {
        auto game = cityLevel(c.level, plain());
        game->plats.clear();
        standAt(*game, 200, c.airborne ? 100 : 176);
        game->hero.onGround = !c.airborne;
        game->windPhase = c.windPhase;
        game->windDir = c.windDir;
        const double x = game->hero.x;
        const double y = game->hero.y;
        game->step(tick, {});
        EXPECT_NEAR((game->hero.x - x) / tick, c.dx, 1e-6) << c.level << " " << c.windPhase << " " << c.windDir;
        if (game->flying) {
            EXPECT_NEAR((game->hero.y - y) / tick, c.dy, 1e-6) << c.level << " " << c.windDir;
        }
    }
}

TEST(CityPlats, ABuoySinksFourteenASecondUnderItsRiderToNineAndRisesEight)
{
    const struct {
        double carried;
        double free;
        double sunk;
    } cases[] = {{0.5, 0, 7}, {1, 0, 9}, {2, 0, 9}, {1, 0.5, 5}, {0.5, 1, 0}};
    for (const auto& c : cases) {
        auto game = cityLevel(16, plain());
        game->plats = {plat(Plat::Kind::buoy, 100, 120, 32)};
        standAt(*game, 104, 120);
        for (int frame = 0; frame < int(std::lround(c.carried / tick)); ++frame)
            game->updatePlats(tick);
        EXPECT_NEAR(game->hero.bottom(), game->plats[0].y, 1e-9) << "carried down";
        standAt(*game, 20);
        for (int frame = 0; frame < int(std::lround(c.free / tick)); ++frame)
            game->updatePlats(tick);
        EXPECT_NEAR(game->plats[0].touched, c.sunk, 1e-9) << c.carried << " " << c.free;
        EXPECT_NEAR(game->plats[0].y, 120 + c.sunk, 1e-9) << "time stands at 0: no bob";
    }
}

TEST(CityNozzle, FrostFreezesTheHeroForOneSecondOnce)
{
    auto game = cityLevel(21, plain());
    game->nozzles = {Nozzle{.x = 106, .top = 32, .bottom = 176, .t = 0.01, .phase = 1}};
    standAt(*game, 100);
    game->hero.breathing = true;
    game->update(tick, {});
    ASSERT_EQ(game->nozzles[0].phase, 2);
    EXPECT_EQ(game->hero.frozen, 1 - tick);
    EXPECT_FALSE(game->hero.breathing);
    run(*game, 0.5);
    EXPECT_NEAR(game->hero.frozen, 0.5 - tick, 1e-9) << "not frozen again by the same frost";
    game->hero.x = 300;
    run(*game, 0.5);
    EXPECT_LE(game->hero.frozen, 0);
}

TEST(CityHazards, LightningKillsAtAnyHeightAndAPressOnlyWhileComingDown)
{
    auto game = cityLevel(0, plain());
    game->strikes = {Strike{.x = 110, .t = 0.01, .phase = 1}};
    game->hero = Hero{};
    game->hero.x = 100;
    game->hero.y = -40;
    game->updateStrikes(tick);
    EXPECT_GT(game->hero.dead, 0);

    for (const int phase : {0, 2, 3}) {
        auto g = cityLevel(0, plain());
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
    game->balls = {Ball{.x = 300, .y = 239, .vx = 0, .vy = 200}};
    game->waterY.reset();
    game->updateBalls(tick);
    EXPECT_TRUE(game->balls.empty());
    game->waterY = 100;
    for (int frame = 0; frame < 10 && !game->bolts.empty(); ++frame)
        game->updateBolts(tick);
    EXPECT_TRUE(game->bolts.empty());
    EXPECT_EQ(game->hero.dead, 0);
}

TEST(CityTrap, HitsHalfASecondApartAndTheThirdBreaksItAndStartsTheChase)
{
    auto game = cityLevel(0, plain());
    game->trap = {200, 144, 32, 32};
    game->trapBroken = false;
    game->trapHP = 3;
    QStringList events;
    game->onEvent = [&events](const QString& e) { events << e; };
    game->hitTrap();
    game->hitTrap();
    EXPECT_EQ(game->trapHP, 2) << "twice within 0.5 s counts once";
    for (int hit = 0; hit < 2; ++hit) {
        game->trapInv = 0;
        game->hitTrap();
    }
    EXPECT_TRUE(game->trapBroken);
    EXPECT_EQ(game->fishGot, 5);
    EXPECT_EQ(game->score, 5);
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
    EXPECT_NEAR(game->chaseX, 9.7, 1e-9);
    standAt(*game, 400);
    game->updateChase(0.1);
    EXPECT_NEAR(game->chaseX, 30.7, 1e-9);
    for (int frame = 0; frame < 200 && game->hero.dead <= 0; ++frame) {
        standAt(*game, game->chaseX + 44 + 50);
        game->updateChase(0.1);
    }
    EXPECT_GT(game->hero.dead, 0);
    EXPECT_LE(game->chaseLeft, 0) << "caught by the clock, not the chaser";
}

} // namespace
