/*
 * Plays the fish-catching game one tick at a time and checks score, lives, flying items, pops and
 * the cat after each step. A test builds a Fish, then either queues random draws and lets the game
 * toss an item itself, or places one with drop and ticks once. Expected positions are worked by
 * hand from speed times one step, so they depend on the screen size and on the tick length.
 */
#include "PlayedGame.h"

#include "games/engine/GameCat.h"
#include "games/play/FishGame.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

namespace {

using Kind = FishGame::Kind;
// The length in seconds of one tick, as the expectations assume: a speed of 600 moves an item
// about 10 points.
constexpr double dt = 1.0 / 60;

// The screen is 1512 × 982, the notch 200 wide over x 656 to 856 with its
// lower edge at 32. The cat catches between heights 894 and 954.
struct Fish : PlayedGame<FishGame> {
    // The game is already set up when a test body begins, so a test may change score or spawn
    // straight away.
    Fish() { start(); }

    static GameInput pointer(double x)
    {
        GameInput input;
        input.mouse = QPointF(x, 500);
        return input;
    }
    // The cat at the screen's middle, the pointer on it, no toss for a while.
    void tickHere() { tick(pointer(756)); }
    // Call it before a tick: the item first moves during that tick. It appends, so items already
    // flying stay.
    void drop(Kind kind, QPointF at, QPointF v)
    {
        // The countdown to the next toss, in seconds. At 1000 it can't run out during a test, so
        // no tossed item mixes with the placed one.
        game.spawn = 1000;
        game.items.push_back({kind, at, v});
    }
};

} // namespace

TEST(FishGame, SetsUpThreeLivesAndTheCatInTheMiddle)
{
    Fish p;
    EXPECT_EQ(p.game.lives, 3);
    EXPECT_EQ(p.game.x, 756);
    EXPECT_EQ(p.game.cat.anim, CatAnim::stand);
    EXPECT_FALSE(p.game.clipRect) << "it plays over the whole screen";
}

TEST(FishGame, TheFirstTossComesAfterEightTenthsOfASecond)
{
    Fish p;
    // 47 ticks make 0.783 s, just short of 0.8. The 48th lands on 0.8 itself, where rounding
    // decides, hence two more ticks below.
    for (int k = 0; k < 47; ++k)
        p.tickHere();
    EXPECT_TRUE(p.game.items.empty());
    // The draws are queued in the order the game takes them: kind, place along the notch, sideways
    // speed, falling speed. A draw of 0.75 gives 656 + 0.75 × 200 = 806.
    p.random.push(0.5);              // a fish
    p.random.push(0.75);             // 50 right of the notch's middle
    p.random.pushInteger(-200, -320, 320);
    p.random.pushInteger(60, 30, 120);
    p.tickHere();
    p.tickHere();
    ASSERT_EQ(p.game.items.size(), 1u);
    const FishGame::Item& item = p.game.items[0];
    EXPECT_EQ(item.kind, Kind::fish);
    EXPECT_EQ(item.v.x(), -200);
    // Tossed from (806, 32) at tick 48 or 49 (the sum of the steps decides): two ticks of flight at most.
    EXPECT_LT(item.p.x(), 806);
    EXPECT_GE(item.p.x(), 806 - 2 * 200 * dt - 1e-9);
    EXPECT_GT(item.p.y(), 32);
    // At 60 a second plus gravity of 240, two ticks fall about 1.07 + 1.13 = 2.2 points.
    EXPECT_LT(item.p.y(), 32 + 3);
    // The countdown restarts at 1.15 on the toss and may already have lost one tick.
    EXPECT_NEAR(p.game.spawn, 1.15, dt);
}

TEST(FishGame, TossesBonesSocksAndFishOneInTenOneInFourAndTheRest)
{
    struct Case {
        double u;
        Kind kind;
    };
    // The draws sit on both sides of the cut-offs: below 0.1 a bone, from there to just under 0.36
    // a sock, above that a fish.
    for (const Case& c : std::vector<Case>{{0, Kind::bone}, {0.099, Kind::bone}, {0.1, Kind::sock},
                                           {0.359, Kind::sock}, {0.36, Kind::fish}, {0.999, Kind::fish}}) {
        Fish p;
        // One step left on the countdown, so the very next tick tosses.
        p.game.spawn = dt;
        p.random.push(c.u);
        p.tickHere();
        ASSERT_EQ(p.game.items.size(), 1u);
        EXPECT_EQ(p.game.items[0].kind, c.kind) << c.u;
    }
}

TEST(FishGame, TossesComeFasterAndFallHarderUpToTheirCaps)
{
    struct Case {
        int score;
        double interval, gravity;
    };
    // The interval is 1.15 − 0.015 × score, never under 0.42: score 48 gives 0.43, while 49 would
    // give 0.415 and is held. Gravity is 240 + 5 × score up to 700, reached at score 92.
    for (const Case& c : std::vector<Case>{{0, 1.15, 240}, {20, 0.85, 340}, {48, 0.43, 480}, {49, 0.42, 485},
                                           {92, 0.42, 700}, {200, 0.42, 700}}) {
        Fish p;
        p.game.score = c.score;
        p.game.spawn = dt;
        p.random.push(0.5);
        p.random.push(0.5);
        p.random.pushInteger(0, -320, 320);
        p.random.pushInteger(100, 30, 120);
        p.tickHere();
        EXPECT_NEAR(p.game.spawn, c.interval, 1e-9) << c.score;
        ASSERT_EQ(p.game.items.size(), 1u);
        // A new item already flies in the tick that tosses it, so gravity has acted once: at score
        // 0, 100 + 240 / 60 = 104.
        EXPECT_NEAR(p.game.items[0].v.y(), 100 + c.gravity * dt, 1e-9) << c.score;
    }
}

TEST(FishGame, CatchingAndMissing)
{
    struct Case {
        const char* what;
        Kind kind;
        QPointF at, v;
        int score, lives;
        QString pop;
        QList<HapticPattern> haptics;
    };
    // The cat at x 756. An item 10 above the catch band falling 600 a second lands in it.
    const QPointF above(770, 884), fast(0, 600);
    // The full-speed sock falls 2404 / 60 = 40 points in one tick, from 880 to 920. That is less
    // than the band's height of 60, so it can't jump over it. The last fish reaches the same
    // height as the caught ones but is 42 to the side instead of 14.
    const std::vector<Case> cases{
        {"a fish caught", Kind::fish, above, fast, 1, 3, "+1", {}},
        {"a bone caught", Kind::bone, above, fast, 3, 3, "+3", {HapticPattern::generic}},
        {"a sock caught", Kind::sock, above, fast, 0, 2, "носок!", {HapticPattern::levelChange}},
        {"a sock caught at full speed", Kind::sock, QPointF(770, 880), QPointF(0, 2400), 0, 2, "носок!",
         {HapticPattern::levelChange}},
        {"a fish past the paws", Kind::fish, QPointF(900, 995), fast, 0, 2, "мимо", {}},
        {"a bone past the paws", Kind::bone, QPointF(900, 995), fast, 0, 2, "мимо", {}},
        {"a sock let fall", Kind::sock, QPointF(900, 995), fast, 0, 3, "", {}},
        {"a fish just wide of the paws", Kind::fish, QPointF(756 + 42, 884), fast, 0, 3, "", {}},
    };
    for (const Case& c : cases) {
        Fish p;
        p.drop(c.kind, c.at, c.v);
        p.tickHere();
        EXPECT_EQ(p.game.score, c.score) << c.what;
        EXPECT_EQ(p.game.lives, c.lives) << c.what;
        EXPECT_EQ(p.haptics.performed, c.haptics) << c.what;
        // Without a pop the item's fate is left open: the fish wide of the paws is still above the
        // screen's bottom.
        if (c.pop.isEmpty()) {
            EXPECT_TRUE(p.game.pops.empty()) << c.what;
            continue;
        }
        EXPECT_TRUE(p.game.items.empty()) << c.what;
        ASSERT_EQ(p.game.pops.size(), 1u) << c.what;
        EXPECT_EQ(p.game.pops[0].text, c.pop) << c.what;
        ASSERT_EQ(p.game.texts.size(), 1u);
        // Gains are yellow, losses pale red; the leading plus sign tells them apart.
        EXPECT_EQ(p.game.texts[0].parts[0].second,
                  c.pop.startsWith(u'+') ? QColor(255, 214, 10) : QColor::fromRgbF(1, 0.5f, 0.5f));
    }

    // The missed item's pop stands at H − 120 at its last x, rising from there.
    Fish miss;
    miss.drop(Kind::fish, QPointF(300, 995), QPointF(60, 600));
    miss.tickHere();
    ASSERT_EQ(miss.game.pops.size(), 1u);
    // The item moves before its pop is placed: 300 + 60 / 60 = 301.
    EXPECT_NEAR(miss.game.pops[0].at.x(), 301, 1e-9);
    // The pop rises 50 a second and takes its first step in the tick that creates it.
    EXPECT_NEAR(miss.game.pops[0].at.y(), 982 - 120 - 50 * dt, 1e-9);

    // A caught sock makes the cat flinch for 0.4 s.
    Fish sock;
    sock.drop(Kind::sock, above, fast);
    sock.tickHere();
    EXPECT_EQ(sock.game.cat.anim, CatAnim::stand) << "the flinch shows from the next tick";
    sock.tickHere();
    EXPECT_EQ(sock.game.cat.anim, CatAnim::hurt);
    // 24 ticks are 0.4 s; with the tick above, the flinch has run out by the last of them.
    for (int k = 0; k < 24; ++k)
        sock.tickHere();
    EXPECT_EQ(sock.game.cat.anim, CatAnim::stand);
}

TEST(FishGame, ThreeLivesLostEndTheGame)
{
    Fish p;
    // Each pass drops a fish far from the cat, and one tick takes it from 1000 to about 1005,
    // which counts as missed. The game must still be running before each drop.
    for (int life = 3; life > 0; --life) {
        EXPECT_FALSE(p.game.over);
        p.drop(Kind::fish, QPointF(100, 1000), QPointF(0, 300));
        p.tickHere();
        EXPECT_EQ(p.game.lives, life - 1);
    }
    EXPECT_TRUE(p.game.over);
}

TEST(FishGame, AnItemBouncesTenPointsInsideTheSidesAtTheSameSpeed)
{
    struct Case {
        QPointF at, v;
        double x;
    };
    // The first item would reach 12 − 5 = 7 and is put at 10, not reflected to 13. The second
    // would reach 1505 and is put at 1512 − 10. The third touches no side.
    for (const Case& c : std::vector<Case>{{{12, 300}, {-300, 0}, 10}, {{1500, 300}, {300, 0}, 1502},
                                           {{600, 300}, {300, 0}, 605}}) {
        Fish p;
        p.drop(Kind::fish, c.at, c.v);
        p.tickHere();
        ASSERT_EQ(p.game.items.size(), 1u);
        EXPECT_NEAR(p.game.items[0].p.x(), c.x, 1e-9) << testing::PrintToString(c.at);
        const bool bounced = c.x != 605;
        EXPECT_EQ(p.game.items[0].v.x(), bounced ? -c.v.x() : c.v.x()) << testing::PrintToString(c.at);
        // Drawn mirrored while it flies left.
        ASSERT_EQ(p.game.sprites.size(), 1u);
        // The speed is read after the bounce, so the sprite has turned round in the same tick.
        EXPECT_EQ(p.game.sprites[0].flip, p.game.items[0].v.x() < 0);
        // The fish drawing is 10 × 6 pixels, shown at three times its size.
        EXPECT_EQ(p.game.sprites[0].size, QSizeF(30, 18));
    }
}

TEST(FishGame, TheCatFollowsThePointerAndStopsFiftyPointsFromEachSide)
{
    Fish p;
    p.tick(Fish::pointer(-400));
    // The cat's top speed is 1600 a second, about 26.7 points a tick, however far away the pointer
    // is.
    EXPECT_NEAR(p.game.x, 756 - 1600 * dt, 1e-9);
    EXPECT_FALSE(p.game.cat.facingRight);
    EXPECT_EQ(p.game.cat.anim, CatAnim::run);
    // The 706 points to the left stop take 27 ticks; the way back across 1412 takes 53, so both
    // loops have ticks to spare.
    for (int k = 0; k < 60; ++k)
        p.tick(Fish::pointer(-400));
    EXPECT_EQ(p.game.x, 50);
    // Held at the stop, the cat no longer moves and so stands, though the pointer is still further
    // left.
    EXPECT_EQ(p.game.cat.anim, CatAnim::stand);
    for (int k = 0; k < 80; ++k)
        p.tick(Fish::pointer(3000));
    EXPECT_EQ(p.game.x, 1512 - 50);
    EXPECT_TRUE(p.game.cat.facingRight);

    // A slow pointer walks it only when faster than 30 points a second.
    p.tick(Fish::pointer(1512 - 50 - 0.4));
    // 0.4 points in one tick is 24 a second, under the limit of 30.
    EXPECT_TRUE(p.game.cat.facingRight) << "too little to turn round";
    EXPECT_EQ(p.game.cat.anim, CatAnim::stand);
}

TEST(FishGame, TheCatStandsSixteenPointsAboveTheScreensBottom)
{
    // Declared before the game that is given its address, so it is destroyed after it.
    GameCat cats;
    cats.sheetFrame = [](SpriteFrame, CatSkin, CatHat) {
        QImage cell(32, 32, QImage::Format_ARGB32_Premultiplied);
        cell.fill(Qt::gray);
        return cell;
    };
    Fish p;
    p.game.cats = &cats;
    p.tickHere();
    ASSERT_EQ(p.game.sprites.size(), 1u);
    EXPECT_EQ(p.game.sprites[0].size, QSizeF(96, 96));
    // The 32-pixel cell is drawn at three times its size, so the centre lies half of 96 above the
    // feet.
    EXPECT_EQ(p.game.sprites[0].center, QPointF(756, 982 - 16 - 48));
}
