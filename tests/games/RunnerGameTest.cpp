/*
 * Plays the runner with scripted draws and checks its jumps, hits, scoring, spawning, speed and
 * drawing. A test builds a started game, writes its public state directly (height, score,
 * obstacles, time to the next spawn) and then runs ticks, each of which updates and renders.
 * Heights are measured upwards from the ground, while boxes and sprites use screen coordinates,
 * where y grows downwards. Obstacles move left towards a cat that stays at x 486. Movement happens
 * in the same tick as a press or a spawn, so expected values already include one step.
 */
#include "PlayedGame.h"

#include "games/art/GameArt.h"
#include "games/play/RunnerGame.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

namespace {

using Kind = RunnerGame::Kind;
constexpr double dt = 1.0 / 60;

// The field is 760 × 240 at (376, 126): the ground at 344, the cat's feet at x 486.
struct Runner : PlayedGame<RunnerGame> {
    // Runs setup() and the first render(), so whatever a test changes afterwards is not
    // overwritten by them.
    Runner() { start(); }

    static GameInput press(int clicks = 1)
    {
        GameInput input;
        input.clicks = clicks;
        return input;
    }
    // Ticks until the cat stands again; the highest it rose.
    double flight(double step = dt)
    {
        double top = game.y;
        // A cat at rest on the ground ends the loop at once. The limit keeps a cat that never
        // lands from hanging the test; at a step of 0.001 s a jump takes a few hundred ticks.
        for (int k = 0; k < 100000 && (game.y > 0 || game.vy > 0); ++k) {
            tick({}, step);
            top = std::max(top, game.y);
        }
        return top;
    }
    // x is the obstacle's centre, and the last value says that it has not been passed yet.
    void place(Kind kind, double x) { game.obstacles.push_back({kind, x, false}); }
    // No spawn for a long while.
    void quiet() { game.next = 1000; }
};

} // namespace

TEST(RunnerGame, SetsUpTheFieldAndARunningCat)
{
    Runner p;
    EXPECT_EQ(p.game.f, QRectF(376, 126, 760, 240));
    EXPECT_EQ(p.game.clipRect, p.game.f);
    EXPECT_EQ(p.game.ground(), 344);
    EXPECT_EQ(p.game.cat.anim, CatAnim::run);
    EXPECT_TRUE(p.game.cat.facingRight);
    // The box is centred on the feet and ends 2.5 points above the ground: 344 − 32.5 + 30 =
    // 341.5.
    EXPECT_EQ(p.game.catBox(), QRectF(486 - 22.5, 344 - 32.5, 45, 30));
    EXPECT_EQ(RunnerGame::pigeon().size(), QSize(12, 7));
    EXPECT_EQ(RunnerGame::pigeon().pixelColor(1, 4), QColor(0xF0B428)) << "the beak";
}

TEST(RunnerGame, JumpsOnceAndOnceMoreInTheAir)
{
    // One jump peaks at 480² / 3400 = 67.8 in continuous time; a step of
    // 1/60 s using the new speed lands about four points lower.
    Runner one;
    one.tick(Runner::press());
    EXPECT_EQ(one.game.jumps, 1);
    EXPECT_EQ(one.game.cat.anim, CatAnim::jumpUp);
    const double peak = one.flight();
    EXPECT_NEAR(peak, 480.0 * 480 / 3400, 4.5);
    EXPECT_EQ(one.game.jumps, 0);
    EXPECT_EQ(one.game.vy, 0);
    EXPECT_EQ(one.game.cat.anim, CatAnim::run);
    EXPECT_EQ(one.cues(), QStringList{QStringLiteral("g_jump 0.5")});
    Runner fine;
    fine.tick(Runner::press(), 0.001);
    // The loss from stepping is about 480 × step / 2: 4 points at 1/60 s, but only 0.24 here.
    EXPECT_NEAR(fine.flight(0.001), 480.0 * 480 / 3400, 0.5);

    // The second restarts upwards at 470 even from the top; a third press does nothing.
    Runner two;
    two.tick(Runner::press());
    // Stops on the first tick that no longer rises, so the second press comes at the top.
    while (two.game.vy > 0)
        two.tick();
    EXPECT_EQ(two.game.cat.anim, CatAnim::jumpDown);
    two.tick(Runner::press());
    EXPECT_EQ(two.game.jumps, 2);
    // Gravity acts in the tick of the press: 470 − 28.3 = 441.7, whatever the speed was before.
    EXPECT_NEAR(two.game.vy, 470 - 1700 * dt, 1e-9);
    two.tick();
    // Taken right before the third press, so that gravity alone has to explain the change.
    const double vy = two.game.vy;
    two.tick(Runner::press());
    EXPECT_NEAR(two.game.vy, vy - 1700 * dt, 1e-9);
    EXPECT_EQ(two.game.jumps, 2);
    EXPECT_EQ(two.cues().size(), 2);
    two.flight();
    two.tick(Runner::press());
    EXPECT_EQ(two.game.jumps, 1) << "on the ground again, it jumps";

    // Many presses in one tick make one jump.
    Runner many;
    many.tick(Runner::press(5));
    EXPECT_EQ(many.game.jumps, 1);
    // 480 and not 470 shows that the extra clicks did not trigger the second jump as well.
    EXPECT_NEAR(many.game.vy, 480 - 1700 * dt, 1e-9);
    EXPECT_EQ(many.cues().size(), 1);
}

TEST(RunnerGame, APigeonMeetsTheCatOnlyBetweenItsBandOfHeights)
{
    struct Case {
        double y;
        bool meets;
    };
    // The cat's box spans y + 2.5 to y + 32.5 above the ground. A first touch between 42.7 and
    // 42.8 and a last one between 84.2 and 84.3 put the pigeon's box at about 75.25 to 86.75.
    const std::vector<Case> cases{{0, false}, {42.7, false}, {42.8, true}, {68, true}, {84.2, true}, {84.3, false}};
    for (const Case& c : cases) {
        Runner p;
        p.game.y = c.y;
        const auto pigeon = p.game.hitBox({Kind::pigeon, 486, false});
        ASSERT_TRUE(pigeon);
        EXPECT_EQ(pigeon->intersects(p.game.catBox()), c.meets) << c.y;
    }

    // Running on under one: it scrolls by 1.25 times as fast and scores.
    Runner under;
    under.quiet();
    under.place(Kind::pigeon, 600);
    under.tick();
    EXPECT_NEAR(under.game.obstacles[0].x, 600 - 340 * 1.25 * dt, 1e-9);
    // At about 7 points a tick the pigeon needs 17 ticks from 600 to pass 486, so 30 more are
    // enough for the point.
    for (int k = 0; k < 30; ++k)
        under.tick();
    EXPECT_FALSE(under.game.over);
    EXPECT_EQ(under.game.score, 1);

    // A single jump rises into it.
    Runner into;
    into.quiet();
    // Eight ticks of travel away. By then the jump has risen 8 × 8 − 17 = 47 points, inside the
    // pigeon's band of 42.8 to 84.2.
    into.place(Kind::pigeon, 486 + 8 * 340 * 1.25 * dt);
    into.tick(Runner::press());
    for (int k = 0; k < 20 && !into.game.over; ++k)
        into.tick();
    EXPECT_TRUE(into.game.over);
    EXPECT_EQ(into.haptics.performed, (QList<HapticPattern>{HapticPattern::levelChange}));
}

TEST(RunnerGame, AButterflyIsCaughtOnlyInTheAirAndNeverPassed)
{
    // Its box is 102.5 to 117.5 above the ground: only a double jump reaches it.
    Runner p;
    const QRectF butterfly = *p.game.hitBox({Kind::butterfly, 486, false});
    // The top of the cat's box is at y + 32.5: 67.8, the peak of a single jump, gives 100.3 and
    // falls short of 102.5, while 71 gives 103.5.
    for (const auto& [y, meets] : std::vector<std::pair<double, bool>>{{0, false}, {67.8, false}, {71, true}}) {
        p.game.y = y;
        EXPECT_EQ(butterfly.intersects(p.game.catBox()), meets) << y;
    }

    Runner ground;
    ground.quiet();
    ground.place(Kind::butterfly, 520);
    // 40 ticks of 5.67 points carry it from 520 past the cat and out of the field, so a point for
    // passing would have shown up.
    for (int k = 0; k < 40; ++k)
        ground.tick();
    EXPECT_EQ(ground.game.score, 0);
    EXPECT_FALSE(ground.game.over);

    Runner air;
    air.quiet();
    // Set in mid-air without a jump; one tick of falling from rest costs only about half a point
    // of height.
    air.game.y = 90;
    air.place(Kind::butterfly, 486);
    air.tick();
    EXPECT_EQ(air.game.score, 3);
    EXPECT_TRUE(air.game.obstacles.empty());
    ASSERT_EQ(air.game.pops.size(), 1u);
    EXPECT_EQ(air.game.pops[0].text, QStringLiteral("+3"));
    // The text starts 130 above the ground and rises 40 points a second, one tick of which has
    // already run.
    EXPECT_NEAR(air.game.pops[0].at.y(), 344 - 130 - 40 * dt, 1e-9);
    EXPECT_EQ(air.haptics.performed, (QList<HapticPattern>{HapticPattern::generic}));
    ASSERT_EQ(air.game.texts.size(), 1u);
    EXPECT_EQ(air.game.texts[0].parts[0].second, QColor(255, 214, 10));
    // 36 ticks are 0.6 s, and with the tick of the catch the text is safely past its time.
    for (int k = 0; k < 36; ++k)
        air.tick();
    EXPECT_TRUE(air.game.pops.empty()) << "gone after 0.6 s";
}

TEST(RunnerGame, TheCrashTickStillScoresThePointOfTheObstacleThatHit)
{
    Runner p;
    p.quiet();
    p.place(Kind::cucumber, 486 + 1); // its centre moves past the cat's feet this tick
    p.tick();
    EXPECT_TRUE(p.game.over);
    // 487 − 5.67 = 481.3 lies left of the feet, so it counts as passed, yet its box still touches
    // the cat. The crash does not take the point back.
    EXPECT_EQ(p.game.score, 1);
    ASSERT_EQ(p.game.obstacles.size(), 1u) << "it stays where it hit";
    EXPECT_TRUE(p.game.obstacles[0].passed);

    // Every kind on the ground crashes into a running cat; a stack too.
    for (const Kind kind : {Kind::cucumber, Kind::vacuum, Kind::box, Kind::stack}) {
        Runner q;
        q.quiet();
        // 500 − 5.67 = 494.3 is still right of 486: the boxes meet before the obstacle is passed,
        // hence no point.
        q.place(kind, 500);
        q.tick();
        EXPECT_TRUE(q.game.over) << int(kind);
        EXPECT_EQ(q.game.score, 0) << int(kind);
    }
    // Objects leave the field 60 points past its left edge.
    Runner gone;
    gone.quiet();
    // The limit is 376 − 60 = 316; from 317 one tick leads to 311.3.
    gone.place(Kind::box, 376 - 59);
    // Marked as passed, so that no point is scored while it leaves.
    gone.game.obstacles[0].passed = true;
    gone.tick();
    EXPECT_TRUE(gone.game.obstacles.empty());
}

TEST(RunnerGame, SpawnsFromPoolsThatGrowWithTheScore)
{
    // The last entry of each pool, drawn: the butterfly, the pigeon, a vacuum.
    struct Case {
        int score, poolSize;
        Kind last;
    };
    // The scores lie on both sides of each limit: the pool has 5 entries below 5 points, 7 from
    // there and 10 from 15.
    for (const Case& c : std::vector<Case>{{0, 5, Kind::butterfly}, {4, 5, Kind::butterfly}, {5, 7, Kind::pigeon},
                                           {14, 7, Kind::pigeon}, {15, 10, Kind::vacuum}}) {
        Runner p;
        p.game.score = c.score;
        // The wait runs out in the very next tick.
        p.game.next = dt;
        p.random.pushInteger(c.poolSize - 1, 0, c.poolSize - 1);
        p.random.push(0.5);
        p.tick();
        ASSERT_EQ(p.game.obstacles.size(), 1u) << c.score;
        EXPECT_EQ(p.game.obstacles[0].kind, c.last) << c.score;
        EXPECT_EQ(p.game.lastKind, c.last);
        // Obstacles appear 40 points past the right edge and already move in that tick, the pigeon
        // 1.25 times as far.
        EXPECT_NEAR(p.game.obstacles[0].x, 1136 + 40 - p.game.speed * (c.last == Kind::pigeon ? 1.25 : 1) * dt, 1e-9);
        const double speed = std::min(340.0 + 14 * c.score, 900.0);
        // The wait shrinks as the speed grows, but 0.3 s of it is fixed. With a draw of 0.5 it is
        // 1.025 + 0.3 = 1.325 s at 340, and about 0.93 s at 550.
        EXPECT_NEAR(p.game.next, 340 / speed * (0.55 + 0.5 * 0.95) + 0.3, 1e-9) << c.score;
    }

    // The kind last spawned is drawn again once; the second draw stands.
    Runner again;
    again.game.lastKind = Kind::box;
    again.game.next = dt;
    again.random.pushInteger(3, 0, 4); // the box
    again.random.pushInteger(3, 0, 4); // the box again
    again.random.push(0);
    again.tick();
    EXPECT_EQ(again.game.obstacles[0].kind, Kind::box);
    // Nothing left means that both kind draws and the one for the wait were used, and no third
    // kind was drawn.
    EXPECT_EQ(again.random.remaining(), 0);

    // A stack waits a quarter second more.
    Runner stack;
    stack.game.score = 5;
    stack.game.next = dt;
    stack.random.pushInteger(5, 0, 6);
    stack.random.push(0);
    stack.tick();
    EXPECT_EQ(stack.game.obstacles[0].kind, Kind::stack);
    // At 5 points the speed is 340 + 14 × 5 = 410, and the draw of 0 gives the shortest wait: 0.25
    // + 0.456 + 0.3, about 1.006 s.
    EXPECT_NEAR(stack.game.next, 0.25 + 340.0 / 410 * 0.55 + 0.3, 1e-9);

    // Cucumbers come in pairs half the time from 8 points.
    for (const auto& [score, pairs] : std::vector<std::pair<int, bool>>{{7, false}, {8, true}}) {
        Runner pair;
        pair.game.score = score;
        pair.game.next = dt;
        pair.random.pushInteger(0, 0, 6);
        // At 7 points no coin is tossed, so this value goes to the wait and the 0.5 stays unused;
        // at 8 it decides the pair and the 0.5 sets the wait.
        pair.random.push(0.25); // heads, if asked
        pair.random.push(0.5);
        pair.tick();
        ASSERT_EQ(pair.game.obstacles.size(), pairs ? 2u : 1u) << score;
        if (pairs) {
            EXPECT_NEAR(pair.game.obstacles[1].x - pair.game.obstacles[0].x, 26, 1e-9);
        }
    }
}

TEST(RunnerGame, TheSpeedGrowsWithTheScoreUpToNineHundred)
{
    // 340 + 14 × 40 is exactly 900, so 39 and 40 points stand on either side of the cap; 70 would
    // give 1320 without it.
    for (const auto& [score, speed] : std::vector<std::pair<int, double>>{{0, 340}, {10, 480}, {39, 886}, {40, 900}, {70, 900}}) {
        Runner p;
        p.quiet();
        p.game.score = score;
        p.tick();
        EXPECT_EQ(p.game.speed, speed) << score;
        // The shift wraps at 40, but one tick at top speed is only 15, so here it equals the
        // distance run.
        EXPECT_NEAR(p.game.groundShift, std::fmod(speed * dt, 40), 1e-9);
    }
}

TEST(RunnerGame, DrawsObstaclesAtTwoAndAHalfTimesAndTheRightHint)
{
    Runner p;
    p.quiet();
    ASSERT_EQ(p.game.texts.size(), 1u);
    EXPECT_EQ(p.game.texts[0].parts[0].first, QStringLiteral("Прыжок — пробел, ↑ или клик. В воздухе ещё раз — двойной"));
    p.place(Kind::stack, 900);
    p.place(Kind::butterfly, 1000);
    p.place(Kind::pigeon, 1100);
    // Only drawn, not ticked, so the obstacles are still where they were placed.
    p.game.render();
    EXPECT_TRUE(p.game.texts.empty()) << "no hint with an obstacle on the field";
    ASSERT_EQ(p.game.sprites.size(), 5u) << "three boxes, the butterfly and the pigeon (no cat sheet here)";
    EXPECT_EQ(p.game.sprites[0].size, QSizeF(25, 17.5));
    EXPECT_EQ(p.game.sprites[0].center, QPointF(900, 344 - 8.75));
    // The boxes are listed from the ground up, with centres half, one and a half and two and a
    // half box heights above it.
    EXPECT_EQ(p.game.sprites[2].center, QPointF(900, 344 - 2.5 * 17.5));
    // 110 is the middle of the butterfly's hit box, 102.5 to 117.5.
    EXPECT_EQ(p.game.sprites[3].center, QPointF(1000, 344 - 110));
    EXPECT_EQ(p.game.sprites[4].center, QPointF(1100, 344 - 78));
    EXPECT_EQ(p.game.sprites[4].size, QSizeF(30, 17.5));
    // The butterfly's wings beat every 8 ticks.
    const bool flipped = p.game.sprites[3].flip;
    p.game.flap = 8;
    p.game.render();
    EXPECT_NE(p.game.sprites[3].flip, flipped);

    // The pigeon's hint shows from 5 to 7 points and, unlike the first hint, also with obstacles
    // on the field.
    for (const auto& [score, pigeonHint] : std::vector<std::pair<int, bool>>{{4, false}, {5, true}, {7, true}, {8, false}}) {
        p.game.score = score;
        p.game.render();
        EXPECT_EQ(p.game.texts.size(), pigeonHint ? 1u : 0u) << score;
        if (pigeonHint) {
            EXPECT_EQ(p.game.texts[0].parts[0].first, QStringLiteral("Голубя не перепрыгнуть — пробеги под ним!"));
        }
    }
}
