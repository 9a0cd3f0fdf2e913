/*
 * Tests what happens to a cat taken in hand: grab() lifts it out at once, carry() moves it and may
 * turn it or start its fall, and dropHome(), landThrown() or a call home ends the hold. The order
 * matters, since the later calls do nothing to a cat that nobody holds. The checks read the
 * brain's state after these calls, and the callback records to see what was reported and how
 * often.
 */
#include "OutingFixture.h"

#include "cat/brain/StepTables.h"

namespace {

using enum CatAnim;

using CarryTest = OutingTest;

TEST_F(CarryTest, AGrabbedCatHangsWithItsPawsUpWhereverItWas)
{
    brain.start();
    putIn(Posture::sleep);
    ASSERT_EQ(sleepChanges, std::vector<bool>{true});
    brain.grab({700, 500});
    EXPECT_EQ(sleepChanges, (std::vector<bool>{true, false})) << "woken";
    EXPECT_EQ(haptics, std::vector<CatHaptic>{CatHaptic::tap});
    EXPECT_EQ(brain.outing(), Outing::carried);
    EXPECT_EQ(brain.place(), CatPlace::out) << "out of the notch at once";
    EXPECT_EQ(placeChanges, std::vector<CatPlace>{CatPlace::out});
    EXPECT_EQ(brain.screenPoint(), (Point{700, 500}));
    EXPECT_EQ(brain.carryPoint(), (Point{700, 500}));
    EXPECT_EQ(steps(), StepList(grabSteps.begin(), grabSteps.end()));
    EXPECT_EQ(brain.posture(), Posture::stand);
    EXPECT_EQ(brain.mood(), CatMood::alert);
    EXPECT_EQ(brain.activity(), Activity::roam);
    EXPECT_EQ(outMoves.back(), (Point{700, 500}));

    // Carried about, it turns only for a movement wider than 1.5 points.
    const bool facing = brain.facingRight();
    brain.carry({698.5, 480}, false);
    EXPECT_EQ(brain.facingRight(), facing);
    // The distance is taken from the previous point, not from the grab: 697 is 3 points from 700
    // but 1.5 from 698.5, so the cat does not turn. 695.4 is then 1.6 to the left and turns it,
    // and 697 is 1.6 back to the right and turns it again.
    brain.carry({697, 470}, false);
    EXPECT_EQ(brain.facingRight(), facing) << "1.5 points from the last point";
    brain.carry({695.4, 470}, false);
    EXPECT_FALSE(brain.facingRight());
    brain.carry({697, 470}, false);
    EXPECT_TRUE(brain.facingRight());
    EXPECT_EQ(outMoves.back(), (Point{697, 470}));
    EXPECT_EQ(brain.anim(), pawsUp);

    // Held, nothing else moves it: its rest does nothing, its ground is not followed.
    time.advance(30);
    EXPECT_EQ(brain.anim(), pawsUp);
    EXPECT_EQ(brain.outing(), Outing::carried);
    brain.roamGroundMoved(window);
    EXPECT_EQ(brain.ground(), brain.home());
}

TEST_F(CarryTest, AGrabIsRefusedWhilePausedOrHidden)
{
    brain.start();
    // Hidden and paused are tried one after the other, never together, so either one must be
    // enough to refuse the grab.
    brain.setHidden(true);
    brain.grab({700, 500});
    brain.setHidden(false);
    brain.pause();
    brain.grab({700, 500});
    EXPECT_EQ(brain.outing(), Outing::none);
    EXPECT_EQ(brain.place(), CatPlace::home);
    EXPECT_TRUE(haptics.empty());
    EXPECT_TRUE(placeChanges.empty());

    // Nor does carrying, dropping or landing do anything to a cat nobody holds.
    brain.resume();
    const StepList before = steps();
    brain.carry({700, 500}, true);
    brain.dropHome(100);
    brain.landThrown(window, 100, true, true);
    EXPECT_EQ(brain.outing(), Outing::none);
    EXPECT_EQ(brain.x(), 150);
    EXPECT_EQ(steps(), before);
    EXPECT_FALSE(brain.carryPoint());
}

TEST_F(CarryTest, AThrownCatFallsWithoutStartingItsFallAgainEachTick)
{
    brain.start();
    brain.grab({700, 500});
    brain.carry({720, 480}, true);
    EXPECT_EQ(steps(), StepList(carrySteps.begin(), carrySteps.end()));
    std::vector<int> shown;
    for (int i = 0; i < 6; ++i) {
        // Were the fall queued anew by each call, the animation would restart and every tick would
        // show the same frame. Instead the frames run on to 3 and wrap to 0.
        brain.carry({720.0 + i, 480.0 - 10 * i}, true);
        ticks(1);
        shown.push_back(brain.frameIndex());
    }
    EXPECT_EQ(brain.anim(), jumpDown);
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 0, 1, 2}));
}

TEST_F(CarryTest, DroppedOverTheNotchTheCatIsHomeAtOnce)
{
    brain.start();
    brain.grab({700, 500});
    // 500 is far past the 300-point strip, and the cat ends at 270, so it is kept 30 points short
    // of the strip's width.
    brain.dropHome(500);
    EXPECT_EQ(brain.outing(), Outing::none);
    EXPECT_EQ(brain.place(), CatPlace::home);
    EXPECT_EQ(placeChanges, (std::vector<CatPlace>{CatPlace::out, CatPlace::home}));
    EXPECT_EQ(brain.x(), 270) << "clamped into home";
    EXPECT_EQ(brain.ground(), brain.home());
    EXPECT_FALSE(brain.carryPoint());
    EXPECT_EQ(roamEnds, 1);
    EXPECT_EQ(plan(), (std::vector<CatAnim>{stop, sitDown}));
    EXPECT_EQ(brain.activity(), Activity::idle);
    ASSERT_TRUE(playOut());
    EXPECT_EQ(brain.posture(), Posture::sit);
}

TEST_F(CarryTest, AThrowLandsHurtOrSoftAndTheWalkLastsByWhereItLanded)
{
    // The two flags act apart: hard chooses the animations and the mood, onWindow the length of
    // the stay. The draws are the two ends of chance, so a stay on a window is 8 seconds at 0.0
    // and 15 at 1.0, and one on the screen's bottom 3 and 5.
    const struct {
        const char* what;
        bool hard;
        bool onWindow;
        double draw;
        std::vector<CatAnim> plan;
        double stays;
    } table[] = {
        {"hard on a window", true, true, 1.0, {hurt, hiss, sitDown, sitTail}, 15},
        {"soft on a window", false, true, 0.0, {stop, sitDown, sitTail}, 8},
        {"soft on the screen's bottom", false, false, 0.0, {stop, sitDown, sitTail}, 3},
        {"hard on the screen's bottom", true, false, 1.0, {hurt, hiss, sitDown, sitTail}, 5},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        // The row before leaves the cat out on its walk, so this one first puts it back home.
        brain.snapHome();
        brain.start();
        brain.grab({1000, 700});
        brain.carry({1000, 650}, true);
        // Pushed right before the landing, so that nothing earlier in the row can use up the draw.
        random.push(c.draw);
        brain.landThrown(window, 400, c.hard, c.onWindow);
        EXPECT_EQ(brain.outing(), Outing::walk);
        EXPECT_DOUBLE_EQ(brain.outingUntil(), time.uptime() + c.stays);
        EXPECT_EQ(brain.ground(), window);
        EXPECT_EQ(brain.x(), 300) << "clamped into the ground";
        EXPECT_EQ(brain.screenPoint(), (Point{1200, 600}));
        EXPECT_FALSE(brain.carryPoint());
        EXPECT_EQ(plan(), c.plan);
        EXPECT_EQ(brain.mood(), c.hard ? CatMood::scared : CatMood::calm);
        EXPECT_EQ(brain.place(), CatPlace::out);
    }
    // When its time is up it goes home from there.
    ASSERT_TRUE(comeHome());
}

TEST_F(CarryTest, AGrabEndsAnyOutingWithoutItsCallbacksAndACallHomeSnapsTheHeldCatHome)
{
    int hideEnds = 0;
    // The fixture does not record this callback, so the test counts its calls itself.
    brain.onHideEnd = [&](bool) { ++hideEnds; };
    brain.start();
    brain.roamHide(window, 100, 300);
    // Waits until the cat has begun to sink, so the grab interrupts a hide under way and has a
    // sink to reset.
    ASSERT_TRUE(until([&] { return brain.sink() > 0; }));
    brain.grab({1000, 650});
    EXPECT_EQ(brain.sink(), 0);
    EXPECT_EQ(brain.outing(), Outing::carried);
    EXPECT_EQ(hideEnds, 0);
    EXPECT_EQ(roamEnds, 0);

    // The grab itself reported no end of the outing; the call home does, once, and needs no walk
    // back.
    brain.roamComeHome();
    EXPECT_EQ(brain.outing(), Outing::none);
    EXPECT_EQ(brain.place(), CatPlace::home);
    EXPECT_FALSE(brain.carryPoint());
    EXPECT_EQ(brain.screenPoint(), (Point{650, 800}));
    EXPECT_EQ(roamEnds, 1);
    EXPECT_EQ(hideEnds, 0);

    // A hop in the air is dropped for the hands that take the cat.
    landings.clear();
    brain.roamWalk(window, 100, 60);
    ASSERT_TRUE(until([&] { return brain.hopPoint().has_value(); }));
    brain.grab({900, 700});
    EXPECT_FALSE(brain.hopPoint());
    EXPECT_EQ(brain.screenPoint(), (Point{900, 700}));
    time.advance(5);
    EXPECT_TRUE(landings.empty());
}

TEST_F(CarryTest, ACatCarryingTheBallKeepsItWhenGrabbedAndBringsItHome)
{
    int ballHomes = 0;
    brain.onBallHome = [&] { ++ballHomes; };
    brain.setPickedYarn(true);
    brain.start();
    brain.takeBall();
    ASSERT_TRUE(brain.fetchBall(window, 100));
    ASSERT_TRUE(until([&] { return brain.carryingBall(); }));
    brain.grab({1000, 650});
    EXPECT_TRUE(brain.carryingBall());
    // This move from 1000 to 600 turns the cat left, and the ball's place depends on it: with the
    // cat dropped at 100, the ball lies at 100 - 16 = 84.
    brain.carry({600, 780}, false);
    brain.dropHome(100);
    EXPECT_FALSE(brain.carryingBall());
    EXPECT_EQ(ballHomes, 1);
    EXPECT_EQ(brain.ballX(), 84) << "16 points in front of the cat, which faces left";
}

} // namespace
