/*
 * Checks how the cat goes after a resting pointer and how it hides on a window. A hunt runs from
 * Outing::hunt through the leap and the pounce to Outing::hold, then over Outing::homing back to
 * none; pointer moves fed to roamCursorMoved() can cut it short at each stage. A hide sinks the
 * cat behind the window's top until the pointer finds it or its time runs out. The tests read the
 * plan of steps right after a call, then let the clock run to see it played.
 */
#include "OutingFixture.h"

#include "cat/brain/StepTables.h"

#include <algorithm>

namespace {

using enum CatAnim;

// Hunting and hiding on OutingTest's window (screen x 900 to 1200 at y 600),
// right of home's middle (screen x 650).
class HuntTest : public OutingTest {
protected:
    // One entry for each reported end of a hide: true when the cat was found, false when its time
    // ran out.
    std::vector<bool> hideEnds;

    HuntTest()
    {
        brain.onHideEnd = [this](bool found) { hideEnds.push_back(found); };
    }

    // The first hop in the plan, or nothing when the cat means to stay on its ground, as the hero
    // does when it drops on its thread.
    std::optional<HopTarget> leap() const
    {
        for (const CatStep& step : steps())
            if (step.hop)
                return step.hop;
        return std::nullopt;
    }

    // Looks at the plan as it stands now; steps already played no longer count.
    bool plans(CatAnim anim) const
    {
        const std::vector<CatAnim> list = plan();
        return std::find(list.begin(), list.end(), anim) != list.end();
    }

    // Hunts the pointer at `cursor` from home until the cat holds still.
    void huntUntilHold(Point cursor)
    {
        brain.start();
        brain.roamHunt(cursor, window);
        // Checked before the wait, so that a refused hunt fails here at once instead of after a
        // minute of test time.
        ASSERT_EQ(brain.outing(), Outing::hunt);
        ASSERT_TRUE(until([&] { return brain.outing() == Outing::hold; }));
    }
};

// The pointer at 200 gives 200 - 130 = 70, on home's side. At 100 that side would be -30, off the
// ground, so the cat takes 100 + 130 = 230. At 500 both 370 and 630 lie beyond the end at 300; the
// plan keeps 630 and the landing brings it back onto the ground.
TEST_F(HuntTest, TheCatLands130PointsFromThePointerOnTheSideOfHome)
{
    const struct {
        const char* what;
        double cursorX;
        double landing;
    } table[] = {
        {"room on the side of home", 200, 70},
        {"none: the far side instead", 100, 230},
        {"off the ground either way: left for the hop to clamp", 500, 630},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        brain.snapHome();
        brain.start();
        const Point cursor{900 + c.cursorX, 560};
        brain.roamHunt(cursor, window);
        EXPECT_EQ(brain.outing(), Outing::hunt);
        EXPECT_EQ(brain.huntPoint(), cursor);
        // cursorX() counts along the hunted ground, not the screen: 1100 becomes 1100 - 900 = 200.
        EXPECT_EQ(brain.cursorX(), c.cursorX);
        ASSERT_TRUE(leap());
        EXPECT_EQ(leap()->x, c.landing);
        EXPECT_EQ(steps().back().anim, swipe) << "then the pounce";
        EXPECT_EQ(brain.activity(), Activity::roam);
    }
}

TEST_F(HuntTest, EachCostumePouncesItsOwnWayAtTheHuntedPoint)
{
    const struct {
        CatSkin skin;
        std::span<const CatStep> pounce;
    } table[] = {
        {CatSkin::ginger, outHuntCatSteps},
        {CatSkin::witch, outHuntFireworkSteps},
        {CatSkin::dragonAzure, outHuntFireSteps},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(caseName(c.skin));
        brain.snapHome();
        brain.setSkin(c.skin);
        fireworks.clear();
        fires.clear();
        brain.start();
        brain.roamHunt({1100, 560}, window);
        const StepList list = steps();
        // Guards the next line, which steps back from the end of the list by the length of the
        // pounce.
        ASSERT_GE(list.size(), c.pounce.size());
        // Only the tail is compared, because the way to the strip's end and the leap come before
        // the pounce. The size is cast to a signed type before it is taken from the iterator.
        EXPECT_TRUE(std::equal(c.pounce.begin(), c.pounce.end(), list.end() - long(c.pounce.size())));
        ASSERT_TRUE(until([&] { return brain.outing() == Outing::hold; }));
        if (c.skin == CatSkin::witch) {
            ASSERT_EQ(fireworks.size(), 1u);
            EXPECT_EQ(fireworks[0].to, (Point{1100, 560}));
        }
        if (c.skin == CatSkin::dragonAzure) {
            ASSERT_FALSE(fires.empty());
            EXPECT_EQ(fires[0].to, (Point{1100, 560}));
        }
    }
}

// The same move has three outcomes, depending on how far the hunt has come: at home it simply
// ends, in the air the cat must land first, and on the window it can turn back directly.
TEST_F(HuntTest, APointerMovingAwayBeforeThePounceEndsTheHunt)
{
    // Still running along the home strip: the cat sits down at home, quietly.
    brain.start();
    brain.roamHunt({1100, 560}, window);
    brain.roamCursorMoved({1106, 560});
    EXPECT_EQ(brain.outing(), Outing::hunt) << "6 points: still hunted";
    // Only one point from the last move but 7 from the hunted point: the distance counts from
    // where the hunt began, so slow creeping ends it too.
    brain.roamCursorMoved({1107, 560});
    EXPECT_EQ(brain.outing(), Outing::none);
    EXPECT_EQ(brain.activity(), Activity::idle);
    EXPECT_EQ(roamEnds, 1);
    EXPECT_EQ(brain.place(), CatPlace::home);

    // In the air: the hop lands first, then an alert look and home.
    brain.roamHunt({1100, 560}, window);
    ASSERT_TRUE(until([&] { return brain.hopPoint().has_value(); }));
    brain.roamCursorMoved({1000, 500});
    EXPECT_EQ(brain.outing(), Outing::homing);
    EXPECT_EQ(brain.currentStep()->anim, jumpUp);
    // The pounce that was queued behind the hop is gone, replaced as a whole by the look and the
    // way home.
    EXPECT_EQ(brain.queuedSteps(), StepList(alertHomeSteps.begin(), alertHomeSteps.end()));
    ASSERT_TRUE(comeHome());
    EXPECT_EQ(roamEnds, 2);

    // On the window: an alert look, then straight home from where it stands.
    landings.clear();
    brain.roamHunt({1100, 560}, window);
    ASSERT_TRUE(until([&] { return !landings.empty() && !brain.hopPoint(); }));
    brain.roamCursorMoved({1000, 500});
    EXPECT_EQ(brain.outing(), Outing::homing);
    EXPECT_EQ(brain.currentStep()->mood, CatMood::alert);
    ASSERT_TRUE(until([&] { return plans(jumpUp); }));
    EXPECT_FALSE(plans(run)) << "no walk back";
}

// A caught pointer has less room than a hunted one: 2 points keep the hold, 3 end it, again
// counted from the caught point. The happy jump belongs to the pointer getting away; a hold that
// runs out leads home without it.
TEST_F(HuntTest, TheHoldEndsWhenTheCaughtPointerMovesOrAfterTwoMinutes)
{
    huntUntilHold({1100, 560});
    EXPECT_EQ(brain.anim(), crouch);
    EXPECT_EQ(brain.frameIndex(), int(frames(crouch).size()) - 1);
    EXPECT_EQ(brain.mood(), CatMood::calm);
    brain.roamCursorMoved({1102, 560});
    EXPECT_EQ(brain.outing(), Outing::hold) << "2 points: still caught";
    brain.roamCursorMoved({1103, 560});
    EXPECT_EQ(brain.outing(), Outing::homing);
    EXPECT_EQ(brain.currentStep()->anim, jump);
    EXPECT_EQ(brain.currentStep()->mood, CatMood::happy);
    EXPECT_EQ(haptics.back(), CatHaptic::tap);
    ASSERT_TRUE(comeHome());

    brain.roamHunt({1100, 560}, window);
    ASSERT_TRUE(until([&] { return brain.outing() == Outing::hold; }));
    // The hold began at most a hundredth of a second before it was noticed, so 119 s are still
    // inside the two minutes and one more second completes them.
    time.advance(119);
    EXPECT_EQ(brain.outing(), Outing::hold);
    time.advance(1);
    EXPECT_EQ(brain.outing(), Outing::homing);
    EXPECT_FALSE(plans(jump)) << "no happy jump";
    ASSERT_TRUE(comeHome());
}

TEST_F(HuntTest, FromAWalkTheCatHopsFromWhereItStands)
{
    const CatGround other{{1300, 500}, 0, 300, 0};
    goOut(window, 250);
    ASSERT_TRUE(until([&] { return !brain.currentStep(); }));
    // Puts the cat at a known spot, screen x 900 + 100 = 1000, as it may have strolled since
    // landing.
    placeAt(100);
    brain.roamHuntFromWalk({1500, 460}, other);
    EXPECT_EQ(brain.outing(), Outing::hunt);
    EXPECT_EQ(plan().front(), jumpUp) << "no walk to an edge";
    // The cat (screen x 1000) is left of the pointer (cursor x 200 on the other window).
    EXPECT_EQ(leap(), (HopTarget{other, 70, false}));

    // Refused unless it could hop.
    brain.roamHuntFromWalk({1500, 460}, window);
    // The first hunt is still under way, so the second call leaves its leap as it was.
    EXPECT_EQ(leap(), (HopTarget{other, 70, false}));
}

// The drop needs more than 40 points of height, and a pointer no more than 20 beyond the ground's
// ends. With the top at 600 and the right end at 1200, y 559 and x 1220 just pass, while y 560 and
// x 1221 just fail.
TEST_F(HuntTest, TheHeroDropsOnItsThreadOntoAPointerFarEnoughBelow)
{
    brain.setSkin(CatSkin::hero);
    const CatGround deep{{900, 600}, 0, 300, 400};
    const struct {
        const char* what;
        Point cursor;
        bool drops;
    } table[] = {
        {"41 points below", {1100, 559}, true},
        {"40 points below: too close", {1100, 560}, false},
        {"20 points beyond the end", {1220, 300}, true},
        {"21 points beyond: out of reach", {1221, 300}, false},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        brain.snapHome();
        goOut(deep, 250);
        ASSERT_TRUE(until([&] { return !brain.currentStep(); }));
        // goOut() waits for a landing to be listed, so the next row needs an empty list.
        landings.clear();
        brain.roamHuntFromWalk(c.cursor, deep);
        EXPECT_EQ(brain.outing(), Outing::hunt);
        EXPECT_EQ(brain.huntPoint(), c.cursor);
        if (c.drops) {
            EXPECT_FALSE(leap()) << "no hop";
            EXPECT_TRUE(plans(hangSwipe));
        } else {
            EXPECT_TRUE(leap()) << "it hunts like the others";
            EXPECT_TRUE(plans(crawl));
        }
    }

    // From home it jumps up to a line 38 points above home and drops from there.
    brain.snapHome();
    brain.start();
    // This pointer is 40 below the window, too close for a drop from there, but far below a line
    // over home.
    brain.roamHunt({1100, 560}, window);
    ASSERT_TRUE(leap());
    // The line lies at 800 + 38 = 838, and the room below it reaches down to the pointer: 838 -
    // 560 = 278.
    EXPECT_EQ(leap()->ground, (CatGround{{900, 838}, 0, 300, 278}));
    EXPECT_EQ(leap()->x, 177) << "23 points past the pointer, on the side of the cat";
    EXPECT_EQ(steps().back().anim, hangSwipe);
    ASSERT_TRUE(until([&] { return brain.outing() == Outing::hold; }));
    EXPECT_EQ(brain.anim(), hangSwipe);
    EXPECT_EQ(brain.frameIndex(), 1);
    brain.roamCursorMoved({1110, 560});
    EXPECT_EQ(plan().front(), hang) << "it climbs its thread first";
    ASSERT_TRUE(comeHome());
}

// The time is looked at only when a peek is due, so a hide of 20 s may last up to one rest longer,
// 28 s at most.
TEST_F(HuntTest, AHidingCatPeeksUntilFoundOrItsTimeIsUp)
{
    brain.start();
    brain.roamHide(window, 100, 20);
    EXPECT_EQ(brain.outing(), Outing::hide);
    EXPECT_DOUBLE_EQ(brain.outingUntil(), time.uptime() + 20);
    EXPECT_EQ(steps().back(), hideSteps[0]);
    // Pushed while the cat is still on its way, since the length of the rest is drawn once it has
    // hidden.
    random.push(0.0); // the first rest: 4 seconds
    ASSERT_TRUE(until([&] { return !brain.currentStep(); }));
    EXPECT_EQ(brain.sink(), 24);
    EXPECT_EQ(brain.anim(), sit);

    // It peeks every four to eight seconds, and gives up at the first peek
    // after its time.
    time.advance(3.9);
    EXPECT_FALSE(brain.currentStep());
    time.advance(0.1);
    ASSERT_TRUE(brain.currentStep());
    EXPECT_EQ(steps(), StepList(peekSteps.begin(), peekSteps.end()));
    ASSERT_TRUE(until([&] { return brain.outing() != Outing::hide; }, 30));
    EXPECT_EQ(hideEnds, std::vector<bool>{false});
    EXPECT_EQ(brain.outing(), Outing::homing);
    // Rise, one alert jump, then the step that stands for the way home. A cat that was found jumps
    // twice instead, happy and with a tap.
    EXPECT_EQ(plan(), (std::vector<CatAnim>{stand, jump, stand}));
    EXPECT_EQ(steps()[1].mood, CatMood::alert);
    EXPECT_EQ(steps()[1].loops, 1);
    EXPECT_FALSE(steps()[1].haptic);
    EXPECT_TRUE(steps()[2].goHome);
    ASSERT_TRUE(comeHome());
}

// The distance is taken to the middle of the part that shows: (1031, 604) is 31 away and misses,
// (1000, 634) is exactly 30 and finds the cat.
TEST_F(HuntTest, ThePointerFindsTheHidingCatWithin30PointsOfItsHead)
{
    brain.start();
    brain.roamHide(window, 100, 300);
    ASSERT_TRUE(until([&] { return !brain.currentStep() && brain.sink() == 24; }));
    // Sunk by 24, the part that shows is 8 points high: its middle lies 4
    // points above the ground line, at (1000, 604).
    brain.roamCursorMoved({1031, 604});
    EXPECT_TRUE(hideEnds.empty());
    brain.roamCursorMoved({1000, 634});
    EXPECT_EQ(hideEnds, std::vector<bool>{true});
    EXPECT_EQ(brain.outing(), Outing::homing);
    const StepList list = steps();
    EXPECT_EQ(list[0], riseSteps[0]);
    EXPECT_EQ(list[1].loops, 2);
    EXPECT_EQ(list[1].mood, CatMood::happy);
    EXPECT_EQ(list[1].haptic, CatHaptic::tap);
    // Right on the spot, but the cat is already homing, so there is nothing left to find.
    brain.roamCursorMoved({1000, 604});
    EXPECT_EQ(hideEnds.size(), 1u) << "found once";

    // Snapped home, a hidden cat reports nothing.
    ASSERT_TRUE(comeHome());
    brain.roamHide(window, 100, 300);
    ASSERT_TRUE(until([&] { return brain.sink() > 0; }));
    brain.snapHome();
    EXPECT_EQ(hideEnds.size(), 1u);
}

// The second half repeats both calls with the cat awake but already out: the walk goes on
// unchanged.
TEST_F(HuntTest, HuntsAndHidesLeaveOnlyFromACalmAwakeCatAtHome)
{
    brain.start();
    putIn(Posture::sleep);
    brain.roamHunt({1100, 560}, window);
    brain.roamHide(window, 100, 300);
    EXPECT_EQ(brain.outing(), Outing::none);
    putIn(Posture::sit);
    goOut(window, 100);
    brain.roamHunt({1100, 560}, window);
    brain.roamHide(window, 100, 300);
    EXPECT_EQ(brain.outing(), Outing::walk);
}

} // namespace
