/*
 * Runs CatBrain on a virtual clock with scripted random draws and checks what it chooses when a
 * rest ends, when the cursor comes near and when it is stroked. Draws are taken in the order they
 * were pushed: a rest takes one for its length as it begins, and the choice at its end takes the
 * ones after, so a push has to come before the call or clock advance that uses it. Some tables
 * build a new CatBrain per case on the fixture's clock and random source; others let the fixture's
 * brain carry its posture and facing from case to case.
 */
#include "BrainFixture.h"

#include "cat/brain/StepTables.h"

#include <cmath>

namespace {

// Brings the animations in as plain names (sleep, run, walk...) without
// touching the C library's functions of the same names.
using enum CatAnim;

// The wait grows evenly with the draw: 4 + 10 × draw seconds awake, so 0.999 gives 13.99, and 100
// + 40 × draw asleep, so 0.5 gives 120.
TEST_F(BrainTest, RestWaitsLongerAsleepAndShowsThePosturesStillFrame)
{
    const struct {
        Posture posture;
        double draw;
        double wait;
        CatAnim still;
        CatMood mood;
    } cases[] = {
        {Posture::sit, 0, 4, sit, CatMood::calm},           {Posture::stand, 0.5, 9, stand, CatMood::calm},
        {Posture::lie, 0.999, 13.99, lying, CatMood::calm}, {Posture::sleep, 0, 100, sleep, CatMood::asleep},
        {Posture::sleep, 0.5, 120, sleep, CatMood::asleep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << caseName(c.posture) << " " << c.draw);
        random.push(c.draw);
        // The animation has two frames, so after two ticks the step is over, its posture is taken
        // and the clock stands exactly at the start of the rest; the due time is then the whole
        // wait. The draw had to be pushed first because the rest takes it on that same tick.
        brain.run({{.anim = CatAnim::hurt, .ends = c.posture}}, Activity::reaction);
        ticks(2);
        ASSERT_FALSE(brain.currentStep());
        EXPECT_EQ(random.remaining(), 0);
        EXPECT_NEAR(time.nextDueIn(), c.wait, 1e-9);
        EXPECT_EQ(time.pendingTasks(), 1) << "only the rest timer: nothing ticks";
        EXPECT_EQ(brain.anim(), c.still);
        EXPECT_EQ(brain.frameIndex(), 0);
        EXPECT_EQ(brain.mood(), c.mood);
        EXPECT_EQ(brain.activity(), Activity::idle);
    }
}

// The draw is held against rising limits: below 0.35 a tail wag, below 0.60 a walk, below 0.66 and
// 0.72 the two stretches, below 0.86 the back or face animation, and above that lying down. A draw
// equal to a limit belongs to the next choice, which is why cases sit on the limits and just under
// them.
TEST_F(BrainTest, SittingCatsChooseByTheTableOfOdds)
{
    // The cat rests at x 150 in a 300-point strip; its rest is scripted to 4 s.
    const struct {
        double draw;
        std::vector<double> more; // draws taken by the choice itself
        std::vector<CatAnim> plan;
    } cases[] = {
        {0.0, {}, {sitTail}},
        {0.3499, {}, {sitTail}},
        // A walk to a random spot: 30 is 120 away, so the cat runs.
        {0.35, {0.0}, {standUp, run, stop, sitDown}},
        // 150 is the cat's own spot: drawn again, 210.
        {0.5999, {0.5, 0.75}, {standUp, walk, sitDown}},
        {0.60, {}, {stretchSit, stretchSitBack}},
        {0.66, {}, {standUp, stretchStand, stretchStandBack, sitDown}},
        {0.72, {0.2}, {standUp, backIn, backLoop, backOut, sitDown}},
        {0.8599, {0.5}, {standUp, faceIn, faceLoop, faceOut, sitDown}},
        {0.86, {}, {lieDown, lying}},
        {0.9999, {}, {lieDown, lying}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        CatBrain cat(time, time, random);
        cat.setAreaWidth(300);
        random.push(0);
        random.push(c.draw);
        for (double draw : c.more)
            random.push(draw);
        cat.start();
        time.advance(4);
        // A leftover draw means the choice took fewer than the case lists, even if its plan
        // happens to match.
        EXPECT_EQ(random.remaining(), 0);
        std::vector<CatAnim> plan{cat.currentStep()->anim};
        for (const CatStep& step : cat.queuedSteps())
            plan.push_back(step.anim);
        EXPECT_EQ(plan, c.plan);
        EXPECT_EQ(cat.activity(), Activity::idle);
    }
}

// A spot is drawn evenly along the ground from 30 to width − 30. At width 300 the draws 0.5 and
// 0.56 give 150 and 164.4, both too close to the cat, while 0.625 gives 180, exactly 30 away, and
// is accepted. At width 110 the draw 0.5 gives 55 sixteen times; from 54 the ends 30 and 80 are 24
// and 26 away, so 80 is taken, and from 56 it is 30.
TEST_F(BrainTest, ARandomWalkGoesAtLeastThirtyPointsAndEndsOnANarrowGround)
{
    const struct {
        double width; // of the strip; the ground is 60 points narrower
        double x;
        std::vector<double> draws;
        double target;
    } cases[] = {
        // 40 points of ground: the cat stays where it is, drawing nothing.
        {100, 50, {}, 50},
        // 50 points with the cat in the middle: no spot is 30 away. After
        // sixteen draws the farther end is taken.
        {110, 54, std::vector<double>(16, 0.5), 80},
        {110, 56, std::vector<double>(16, 0.5), 30},
        // Wide enough: draws closer than 30 are drawn again.
        {300, 150, {0.5, 0.56, 0.625}, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " at " << c.x);
        CatBrain cat(time, time, random);
        cat.setAreaWidth(c.width);
        // At speed 1000 a tick covers 2000 points, so one tick puts the cat on its starting spot.
        // Ending in sit gives it the posture in which a draw of 0.35 means a walk.
        cat.run({{.anim = CatAnim::walk, .moveTo = c.x, .speed = 1000, .ends = Posture::sit}},
                Activity::idle);
        random.push(0); // the rest after it
        time.advance(0.1);
        ASSERT_EQ(cat.x(), c.x);
        random.push(0.35); // decides to walk
        for (double draw : c.draws)
            random.push(draw);
        time.advance(4);
        EXPECT_EQ(random.remaining(), 0);
        StepList plan{*cat.currentStep()};
        plan.insert(plan.end(), cat.queuedSteps().begin(), cat.queuedSteps().end());
        // Looks for a target rather than an animation, since a far spot is reached at a run and a
        // near one at a walk. The assertion after it guards the dereference in case no step moves.
        const auto walkStep =
            std::find_if(plan.begin(), plan.end(), [](const CatStep& s) { return s.moveTo; });
        ASSERT_NE(walkStep, plan.end());
        EXPECT_EQ(*walkStep->moveTo, c.target);
    }
}

// Decision n while lying leads to sleep when its draw is below 0.25 + 0.15 × n, which is 0.40,
// 0.55, 0.70 and 0.85 for the first four. At the odds the cat lies on through decision three, but
// at the fourth it gets up, playing lieDown backwards and ending in sit.
TEST_F(BrainTest, ALyingCatFallsAsleepMoreSurelyWithEveryRest)
{
    const auto odds = [](int rests) { return 0.25 + 0.15 * rests; };
    for (int n = 1; n <= 4; ++n) {
        for (const bool below : {true, false}) {
            SCOPED_TRACE(testing::Message() << "decision " << n << (below ? " below" : " at") << " the odds");
            CatBrain cat(time, time, random);
            cat.setAreaWidth(300);
            random.push(0);
            cat.run({{.anim = CatAnim::lieDown, .ends = Posture::lie}}, Activity::idle);
            // Each earlier decision keeps the cat lying awhile, then it rests again.
            for (int k = 1; k < n; ++k) {
                random.push(odds(k));
                random.push(0);
            }
            random.push(below ? odds(n) - 0.001 : odds(n));
            // Advances in small steps and stops as soon as the last draw is taken, so that
            // currentStep() is still the first step of the choice under test. The limit of 1000
            // steps is 100 s.
            for (int i = 0; i < 1000 && random.remaining() > 0; ++i)
                time.advance(0.1);
            ASSERT_EQ(random.remaining(), 0);
            const CatStep& step = *cat.currentStep();
            if (below)
                EXPECT_EQ(step.anim, sleep);
            else if (n < 4)
                EXPECT_EQ(step.anim, lying);
            else
                EXPECT_EQ(step, (CatStep{.anim = lieDown, .reversed = true, .ends = Posture::sit}));
        }
    }
}

// The draw 0.5 tells the two counts apart: it is above the 0.40 of a first decision and below the
// 0.55 of a second. Sleeping on it means the earlier decision was remembered; lying on means the
// count began again.
TEST_F(BrainTest, GettingUpForgetsTheRestsSpentLying)
{
    // Decision 1 while lying: stays. Then a step ending lying keeps the
    // count: decision 2 sleeps at 0.5.
    random.push(0);
    brain.run({{.anim = CatAnim::lieDown, .ends = Posture::lie}}, Activity::idle);
    random.push(0.5);
    random.push(0);
    time.advance(6.1);
    ASSERT_EQ(random.remaining(), 0);
    brain.send(CatEvent::plain(CatEventKind::tired)); // lying ×3, still lying
    random.push(0);
    ASSERT_TRUE(playOut());
    random.push(0.5);
    time.advance(4);
    EXPECT_EQ(brain.currentStep()->anim, sleep);

    // Sitting up starts the count afresh: 0.5 no longer sleeps.
    putIn(Posture::sit);
    random.push(0);
    brain.run({{.anim = CatAnim::lieDown, .ends = Posture::lie}}, Activity::idle);
    ASSERT_TRUE(playOut());
    random.push(0.5);
    time.advance(4);
    EXPECT_EQ(brain.currentStep()->anim, lying);
}

TEST_F(BrainTest, TheOtherPosturesDecideOneThingEach)
{
    random.push(0);
    random.push(0.3);
    putIn(Posture::stand);
    time.advance(4);
    EXPECT_EQ(plan(), (std::vector<CatAnim>{sitDown}));

    random.push(0);
    random.push(0.3);
    putIn(Posture::sleep);
    time.advance(100);
    EXPECT_EQ(plan(), (std::vector<CatAnim>{lieDown, stretchSit, stretchSitBack}));
    // The plan lists names only, and lieDown serves both directions, so this flag is what shows
    // the cat getting up.
    EXPECT_TRUE(brain.currentStep()->reversed);
}

// The cursor's entry brings the end of the rest forward to one second later, here from a rest of
// at least 4 s that is 1 s old. Further reports inside the panel leave that time alone, so a
// moving pointer cannot keep putting the hunt off.
TEST_F(BrainTest, ACursorInsideThePanelIsHuntedAfterAtLeastASecond)
{
    brain.start();
    time.advance(1);
    brain.cursor({250, 10}, CursorZone::inside);
    EXPECT_NEAR(time.nextDueIn(), 1, 1e-9);
    time.advance(0.5);
    brain.cursor({240, 10}, CursorZone::inside);
    EXPECT_NEAR(time.nextDueIn(), 0.5, 1e-9) << "moving within the panel does not start it over";
    time.advance(0.5);
    EXPECT_EQ(brain.activity(), Activity::hunt);
    EXPECT_EQ(plan(), (std::vector<CatAnim>{standUp, crouch, crawl, crouch, swipe}));

    // After the hunt the cat rests a second and hunts again.
    ASSERT_TRUE(playOut());
    EXPECT_EQ(brain.activity(), Activity::idle);
    EXPECT_NEAR(time.nextDueIn(), 1, 1e-9);
    time.advance(1);
    EXPECT_EQ(brain.activity(), Activity::hunt);
}

TEST_F(BrainTest, AStillPointerIsPouncedOnThreeTimesAndThenLeftAlone)
{
    brain.start();
    // Ten points beside the cat: each hunt is one swat where it stands.
    brain.cursor({160, 10}, CursorZone::inside);
    for (int pounce = 1; pounce <= 3; ++pounce) {
        SCOPED_TRACE(pounce);
        EXPECT_NEAR(time.nextDueIn(), 1, 1e-9);
        time.advance(1);
        ASSERT_EQ(brain.activity(), Activity::hunt);
        ASSERT_TRUE(playOut());
    }
    // The pointer never moved: the cat rests as it would without one, then
    // lies down by it, and in the end falls asleep.
    EXPECT_GE(time.nextDueIn(), 4);
    time.advance(time.nextDueIn());
    EXPECT_EQ(plan(), (std::vector<CatAnim>{sitDown, lieDown, lying})) << "from the swat's stand";
    bool slept = false;
    // The activity is checked after each tick of 0.1 s so that a short hunt cannot slip by unseen.
    // Sleep is latched in a flag because the cat may wake again before the loop ends.
    for (int tick = 0; tick < 3000; ++tick) {
        ticks(1);
        ASSERT_NE(brain.activity(), Activity::hunt) << "at " << tick / 10.0 << " s";
        slept = slept || brain.posture() == Posture::sleep;
    }
    EXPECT_TRUE(slept) << "within five minutes";
}

// After three pounces the interest returns when the pointer moves a whole point or leaves the
// panel; half a point counts as still. A report of onCat at the same place is not a departure.
TEST_F(BrainTest, OnlyThePointerMovingWakesTheInterestItLost)
{
    const struct {
        const char* name;
        std::vector<std::pair<double, CursorZone>> reports;
        bool hunts;
    } cases[] = {
        {"half a point along", {{160.5, CursorZone::inside}}, false},
        {"a point along", {{161, CursorZone::inside}}, true},
        {"the cat walked under it and away", {{160, CursorZone::onCat}, {160, CursorZone::inside}}, false},
        {"out of the panel and back", {{160, CursorZone::far}, {160, CursorZone::inside}}, true},
        {"near the panel and back", {{160, CursorZone::near}, {160, CursorZone::inside}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CatBrain cat(time, time, random);
        cat.setAreaWidth(300);
        cat.start();
        cat.cursor({160, 10}, CursorZone::inside);
        // Past its three pounces, resting as it would without a pointer.
        for (int pounce = 1; pounce <= 3; ++pounce) {
            time.advance(1);
            ASSERT_EQ(cat.activity(), Activity::hunt);
            for (int i = 0; i < 600 && cat.currentStep(); ++i)
                ticks(1);
        }
        ASSERT_FALSE(cat.currentStep());
        ASSERT_GE(time.nextDueIn(), 4);
        const double due = time.nextDueIn();
        for (const auto& [x, zone] : c.reports)
            cat.cursor({x, 10}, zone);
        if (c.hunts) {
            EXPECT_NEAR(time.nextDueIn(), 1, 1e-9) << "a hunt a second later";
            time.advance(1);
            EXPECT_EQ(cat.activity(), Activity::hunt);
        } else {
            EXPECT_EQ(time.nextDueIn(), due) << "the rest goes on";
        }
    }
}

// Two waits compete and the later one wins. The entry at 0.5 s alone would allow a hunt at 1.5 s,
// but two seconds after the touch at 0 s is 2 s, which leaves 1.5 s to go at the moment of entry.
TEST_F(BrainTest, TouchingTheCatHoldsTheHuntOffForTwoSeconds)
{
    brain.start();
    brain.cursor({150, 10}, CursorZone::onCat);
    time.advance(0.5);
    brain.cursor({200, 10}, CursorZone::inside);
    EXPECT_NEAR(time.nextDueIn(), 1.5, 1e-9);
    time.advance(1.499);
    EXPECT_EQ(brain.activity(), Activity::idle);
    time.advance(0.001);
    EXPECT_EQ(brain.activity(), Activity::hunt);
}

// An entry into the panel drops an idle step for the hunt at once, whereas it would only shorten a
// rest to a second. A recent touch holds back the immediate hunt too.
TEST_F(BrainTest, ReenteringThePanelStartsAHuntBesideAnIdleChoice)
{
    random.push(0);   // rest 4 s
    random.push(0.0); // wags its tail
    brain.start();
    time.advance(4.1);
    ASSERT_EQ(brain.anim(), sitTail);
    brain.cursor({200, 10}, CursorZone::inside);
    EXPECT_EQ(brain.activity(), Activity::hunt) << "an idle step in progress gives way at once";

    // Within two seconds of touching the cat, an idle step goes on.
    brain.cursor({0, 10}, CursorZone::far);
    random.push(0);
    random.push(0.0);
    brain.send(CatEvent::plain(CatEventKind::wake)); // stops and rests
    time.advance(4);
    ASSERT_EQ(brain.anim(), sitTail);
    brain.cursor({150, 10}, CursorZone::onCat);
    // Going far in between makes the next report an entry, as in the first half, so the touch is
    // what changes the outcome.
    brain.cursor({0, 10}, CursorZone::far);
    brain.cursor({200, 10}, CursorZone::inside);
    EXPECT_EQ(brain.activity(), Activity::idle);
    EXPECT_EQ(brain.anim(), sitTail);
}

TEST_F(BrainTest, ASleepingCatSleepsOnWithTheCursorInside)
{
    putIn(Posture::sleep);
    const double wait = time.nextDueIn();
    ASSERT_GE(wait, 100 - 0.1);
    brain.cursor({200, 10}, CursorZone::inside);
    EXPECT_EQ(time.nextDueIn(), wait);
    random.push(0.5);
    time.advance(wait);
    EXPECT_EQ(brain.activity(), Activity::idle);
    EXPECT_EQ(plan(), (std::vector<CatAnim>{lieDown, stretchSit, stretchSitBack}));
}

// For ginger, witch and hero the distance picks the approach: none up to 14 points, a crawl up to
// 120, a run first beyond that. Height picks the ending, a jump instead of a swat. The dragon
// coats do not crawl and keep the swipe even for a high cursor; they swipe from where they stand
// at 110 points and run first at 111.
TEST_F(BrainTest, TheHuntDependsOnDistanceHeightAndCoat)
{
    const struct {
        CatSkin skin;
        double distance;
        bool high;
        std::vector<CatAnim> plan;
    } cases[] = {
        {CatSkin::ginger, 10, false, {standUp, swipe}},
        {CatSkin::ginger, -14, false, {standUp, swipe}},
        {CatSkin::ginger, 15, false, {standUp, crouch, crawl, crouch, swipe}},
        {CatSkin::ginger, 120, false, {standUp, crouch, crawl, crouch, swipe}},
        {CatSkin::ginger, -121, false, {standUp, run, stop, crouch, crawl, crouch, swipe}},
        {CatSkin::witch, 10, true, {standUp, jumpUp, jumpDown}},
        {CatSkin::hero, 200, true, {standUp, run, stop, crouch, crawl, crouch, jumpUp, jumpDown}},
        {CatSkin::dragonRuby, 111, false, {standUp, run, stop, swipe}},
        {CatSkin::dragonRuby, 110, false, {standUp, swipe}},
        {CatSkin::dragonAzure, -36, true, {standUp, swipe}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << caseName(c.skin) << " " << c.distance << (c.high ? " high" : ""));
        CatBrain cat(time, time, random);
        cat.setAreaWidth(600); // 30 to 570; the cat stands at 300
        cat.setSkin(c.skin);
        cat.start();
        cat.cursor({300 + c.distance, c.high ? 50.0 : 10.0}, CursorZone::inside);
        time.advance(1);
        ASSERT_EQ(cat.activity(), Activity::hunt);
        std::vector<CatAnim> plan{cat.currentStep()->anim};
        for (const CatStep& step : cat.queuedSteps())
            plan.push_back(step.anim);
        EXPECT_EQ(plan, c.plan);
    }
}

// At 35 points, one less than the nearest swipe in the table of hunts, the dragon has no hunt to
// play. It must fall back on an ordinary choice: with no step to play, nothing would end and arm
// the next rest, and the cat would stop for good.
TEST_F(BrainTest, ADragonTooCloseToTheCursorBreathesNoFireButLivesOn)
{
    brain.setSkin(CatSkin::dragonEmerald);
    brain.start();
    brain.cursor({150 + 35, 10}, CursorZone::inside);
    random.push(0.0); // the choice it makes instead: a tail wag
    time.advance(1);
    EXPECT_EQ(brain.activity(), Activity::idle);
    EXPECT_EQ(plan(), (std::vector<CatAnim>{sitTail}));
    ASSERT_TRUE(playOut());
    EXPECT_EQ(time.pendingTasks(), 1) << "the next rest is armed";
    EXPECT_NEAR(time.nextDueIn(), 1, 1e-9) << "and with the cursor inside it tries the hunt again";
    EXPECT_TRUE(fires.empty());

    // Once out of reach, the dragon pounces with fire.
    brain.cursor({150 + 60, 10}, CursorZone::inside);
    time.advance(1);
    EXPECT_EQ(brain.activity(), Activity::hunt);
    ASSERT_TRUE(playOut());
    EXPECT_EQ(fires.size(), 1u);
}

// When the cursor leaves, the remaining hunt is replaced by an ending that fits the movement: a
// run needs its stop, a crawl or crouch ends in a crouch, and then the cat sits down. A swat is
// kept and goes on from the frame it had reached.
TEST_F(BrainTest, AHuntBrokenOffStopsTheWayTheCatMoves)
{
    const struct {
        double distance;
        CatAnim breakDuring;
        std::vector<CatAnim> after;
    } cases[] = {
        {200, run, {stop, sitDown}},
        {50, crawl, {crouch, sitDown}},
        {50, crouch, {crouch, sitDown}},
        {10, swipe, {swipe}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "during " << caseName(c.breakDuring));
        CatBrain cat(time, time, random);
        cat.setAreaWidth(600);
        cat.start();
        cat.cursor({300 + c.distance, 10}, CursorZone::inside);
        time.advance(1);
        for (int i = 0; i < 100 && cat.anim() != c.breakDuring; ++i)
            time.advance(0.1);
        ASSERT_EQ(cat.anim(), c.breakDuring);
        const int frame = cat.frameIndex();
        cat.cursor({0, 10}, CursorZone::far);
        EXPECT_EQ(cat.activity(), Activity::idle);
        std::vector<CatAnim> plan{cat.currentStep()->anim};
        for (const CatStep& step : cat.queuedSteps())
            plan.push_back(step.anim);
        EXPECT_EQ(plan, c.after);
        if (c.breakDuring == swipe) {
            EXPECT_EQ(cat.frameIndex(), frame) << "the swat plays out";
        }
    }
}

// The cases build on each other, with the cat at 150. Facing left, it ignores 162, exactly 12 to
// the right, and turns at 163; facing right, it ignores 138 and turns at 137. The band of 12
// points on both sides keeps a pointer wavering over the cat from flipping it back and forth.
TEST_F(BrainTest, AWatchingCatTurnsToACursorMoreThanTwelvePointsAside)
{
    brain.start();
    const struct {
        double x;
        CursorZone zone;
        bool facingRight;
    } cases[] = {
        {100, CursorZone::near, false}, {162, CursorZone::near, false},   {163, CursorZone::near, true},
        {138, CursorZone::near, true},  {137, CursorZone::inside, false},
    };
    for (const auto& c : cases) {
        brain.cursor({c.x, 10}, c.zone);
        EXPECT_EQ(brain.facingRight(), c.facingRight) << c.x;
    }
    putIn(Posture::sleep);
    brain.cursor({300, 10}, CursorZone::near);
    EXPECT_FALSE(brain.facingRight()) << "asleep, it does not watch";
}

// Petting needs 60 points of travel and two turns, with less than 0.6 s between counted moves. The
// first case makes 20 + 20 + 20, turning at 120 and at 100. A move under 3 points adds nothing and
// does not renew the time: in the last case the point at 0.5 s is ignored, so the one at 0.75 s
// comes 0.65 s after the last counted move and the count starts over.
TEST(RubMeter, StrokesBackAndForthAddUpToPetting)
{
    const struct {
        const char* name;
        std::vector<std::pair<double, double>> points; // (x, time)
        bool petting;
    } cases[] = {
        {"60 points, two turns", {{100, 0}, {120, 0.1}, {100, 0.2}, {120, 0.3}}, true},
        {"60 points, one turn", {{100, 0}, {130, 0.1}, {100, 0.2}}, false},
        {"two turns, 59 points", {{100, 0}, {119, 0.1}, {99, 0.2}, {119, 0.3}}, false},
        {"a pause of 0.6 s starts afresh", {{100, 0}, {120, 0.1}, {100, 0.2}, {120, 0.8}, {100, 0.9}}, false},
        {"a pause just under 0.6 s does not", {{100, 0}, {120, 0.1}, {100, 0.2}, {120, 0.79}}, true},
        {"jitter under 3 points is not counted", {{100, 0}, {102.9, 0.1}, {100, 0.2}, {97.1, 0.3}}, false},
        {"jitter keeps no stroke alive", {{100, 0}, {120, 0.1}, {121, 0.5}, {100, 0.75}, {120, 0.8}}, false},
    };
    for (const auto& c : cases) {
        RubMeter rub;
        bool petting = false;
        for (const auto& [x, t] : c.points)
            petting = rub.add(x, t);
        EXPECT_EQ(petting, c.petting) << c.name;
    }
}

// The four reports make 60 points and two turns, just enough, so purring begins with the last of
// them. A standing cat sits down first; a sleeping one purrs without waking.
TEST_F(BrainTest, PettingMakesTheCatPurrInItsPosture)
{
    const struct {
        Posture posture;
        std::vector<CatAnim> plan;
    } cases[] = {
        {Posture::sit, {sitTail}},
        {Posture::stand, {sitDown, sitTail}},
        {Posture::lie, {lying}},
        {Posture::sleep, {sleep}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(caseName(c.posture));
        putIn(c.posture);
        const int before = purrs;
        for (double x : {150, 170, 150, 170})
            brain.cursor({x, 10}, CursorZone::onCat);
        EXPECT_EQ(purrs, before + 1);
        EXPECT_EQ(brain.activity(), Activity::purr);
        EXPECT_EQ(plan(), c.plan);
        const CatStep petted = steps().back();
        EXPECT_TRUE(petted.whilePetted);
        EXPECT_EQ(petted.mood, CatMood::purring);
        EXPECT_EQ(petted.haptic, CatHaptic::purr);
        EXPECT_EQ(petted.hapticEvery, 2);
        EXPECT_EQ(petted.ends, c.posture == Posture::stand ? Posture::sit : c.posture);
        // More strokes keep it purring; no second start.
        brain.cursor({150, 10}, CursorZone::onCat);
        EXPECT_EQ(purrs, before + 1);
        brain.cursor({0, 10}, CursorZone::far);
        ASSERT_TRUE(playOut());
        EXPECT_EQ(brain.activity(), Activity::idle);
    }
}

TEST_F(BrainTest, PettingNeitherInterruptsAReactionNorCountsStrokesFromBefore)
{
    brain.send(CatEvent::plain(CatEventKind::scared));
    for (double x : {150, 170, 150, 170, 150})
        brain.cursor({x, 10}, CursorZone::onCat);
    EXPECT_EQ(purrs, 0);
    EXPECT_EQ(brain.activity(), Activity::reaction);
    ASSERT_TRUE(playOut());

    // Leaving the cat forgets the strokes so far.
    for (double x : {150, 170, 150})
        brain.cursor({x, 10}, CursorZone::onCat);
    // The three reports so far make 40 points and one turn. Had they been kept, the next one at
    // 170 would complete the petting; instead it becomes a new first point, and three more are
    // needed. No time passes, so it is not the 0.6 s pause that clears them.
    brain.cursor({150, 10}, CursorZone::inside);
    brain.cursor({170, 10}, CursorZone::onCat);
    EXPECT_EQ(purrs, 0);
    for (double x : {150, 170})
        brain.cursor({x, 10}, CursorZone::onCat);
    EXPECT_EQ(purrs, 0);
    brain.cursor({150, 10}, CursorZone::onCat);
    EXPECT_EQ(purrs, 1);
}

} // namespace
