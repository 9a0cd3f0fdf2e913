/*
 * Follows an outing from the call that starts it to the first rest back home: who may leave, over
 * which edge, what the cat does while out, and the ways it returns. An accepted roamWalk() sets
 * the outing and plans the steps at once, but the place changes only at the jump; homing then
 * refuses new orders until the cat rests at home. The tests compare the plan with an expected
 * list, so they depend on scripted random draws and on a clock that moves only when told to.
 * Snapping home and pausing skip the way back.
 */
#include "OutingFixture.h"

#include "cat/brain/StepTables.h"

namespace {

using enum CatAnim;

// A refused call must leave no trace: outing, end time and queue are compared with their values
// from just before it. Both ways of leaving, walk and shove, are tried on the same cat.
TEST_F(OutingTest, AWalkLeavesOnlyFromACalmAwakeCatAtHome)
{
    const struct {
        const char* what;
        std::function<void(CatBrain&)> setUp;
    } refusals[] = {
        {"paused", [](CatBrain& cat) { cat.pause(); }},
        {"asleep", [](CatBrain& cat) { cat.run({{.anim = sleep, .ends = Posture::sleep}}, Activity::idle); }},
        {"reacting", [](CatBrain& cat) { cat.send(CatEvent::plain(CatEventKind::meow)); }},
        {"already out", [this](CatBrain& cat) { cat.roamWalk(window, 100, 60); }},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        CatBrain cat(time, time, random);
        cat.setHomeOrigin({500, 800});
        cat.setAreaWidth(300);
        cat.start();
        r.setUp(cat);
        // The sleep posture is reached only when its step ends, so this case has to play it out.
        // The others must not wait, or the reaction would be over before the call.
        if (std::string(r.what) == "asleep") {
            while (cat.currentStep())
                time.advance(0.1);
        }
        // Taken after the set-up, because the cat that is already out has a plan and an end time
        // of its own.
        const StepList before = cat.queuedSteps();
        const Outing outing = cat.outing();
        const double until = cat.outingUntil();
        cat.roamWalk(window, 50, 90);
        cat.roamShove(window, 50);
        EXPECT_EQ(cat.outing(), outing);
        EXPECT_EQ(cat.outingUntil(), until);
        EXPECT_EQ(cat.queuedSteps(), before);
    }
}

// The side of the target picks the edge, even when the other edge is nearer: from 120 the cat
// walks 90 points to the left. Up to 2 points it jumps at once, up to 90 it walks, beyond that it
// runs and needs a stop before the jump.
TEST_F(OutingTest, TheCatLeavesOverTheEdgeOnTheTargetsSide)
{
    // Home runs from 30 to 270; the targets lie beyond either end.
    const struct {
        double x;
        bool left;
        std::vector<CatAnim> plan;
    } table[] = {
        {268, false, {standUp, jumpUp}},            // 2 points from the edge: takes off at once
        {267, false, {standUp, walk, jumpUp}},      // 3 points: walks there
        {180, false, {standUp, walk, jumpUp}},      // 90 points: still a walk
        {179, false, {standUp, run, stop, jumpUp}}, // 91 points: runs and stops before the jump
        {150, true, {standUp, run, stop, jumpUp}},  // 120 points to the left edge
        {120, true, {standUp, walk, jumpUp}},       // 90 points to the left edge
    };
    for (const auto& c : table) {
        SCOPED_TRACE(testing::Message() << c.x << (c.left ? " left" : " right"));
        CatBrain cat(time, time, random);
        cat.setHomeOrigin({500, 800});
        cat.setAreaWidth(300);
        // Fast enough to reach the starting spot in a single tick.
        cat.run({{.anim = walk, .moveTo = c.x, .speed = 1000}}, Activity::idle);
        time.advance(0.1);
        ASSERT_EQ(cat.x(), c.x);
        // A narrow window: no stroll follows the landing.
        const CatGround target = c.left ? CatGround{{100, 600}, 0, 50, 0} : CatGround{{900, 600}, 0, 50, 0};
        cat.roamWalk(target, 20, 90);
        std::vector<CatAnim> plan{cat.currentStep()->anim};
        for (const CatStep& step : cat.queuedSteps())
            plan.push_back(step.anim);
        EXPECT_EQ(plan, c.plan);
        const StepList& queue = cat.queuedSteps();
        // The current step, standing up, is not in the queue; a queue longer than the hop alone
        // therefore begins with the way to the edge.
        if (queue.size() > 1) {
            EXPECT_EQ(queue.front().moveTo, c.left ? 30 : 270);
            EXPECT_EQ(queue.front().speed, queue.front().anim == run ? 3 : 1);
        }
        // The last value is false for a hop to another ground and true for one that leads home.
        EXPECT_EQ(queue.back().hop, (HopTarget{target, 20, false}));
        EXPECT_EQ(cat.activity(), Activity::roam);
    }
}

// After a landing the cat looks for a spot more than 40 points away and gives up after eight
// draws. A draw is scaled to the ground, so 0.9 on 300 points means x = 270.
TEST_F(OutingTest, AStrollFollowsTheLandingOnlyOnAWideGroundAndAFarSpot)
{
    const CatGround narrow{{900, 600}, 0, 60, 0};
    brain.start();
    brain.roamWalk(narrow, 30, 90);
    EXPECT_EQ(steps().back().anim, jumpUp) << "a ground 60 points wide is not strolled";
    brain.snapHome();

    // Eight draws within 40 points of the landing x: no stroll.
    for (int i = 0; i < 8; ++i)
        random.push(0.5 + i * 0.01); // 150 to 157.5 on a 300-point ground
    // This draw would be far enough for a stroll, so a ninth try would change the plan as well as
    // empty the script.
    random.push(0.99);
    brain.roamWalk(window, 150, 90);
    EXPECT_EQ(steps().back().anim, jumpUp);
    EXPECT_EQ(random.remaining(), 1) << "the ninth draw is not taken";
    brain.snapHome();

    // The first draw gives 150, the landing spot itself, and is passed over; the second gives 270,
    // which is 120 points away.
    random = ScriptedRandom{0.5, 0.9};
    brain.roamWalk(window, 150, 90);
    EXPECT_EQ(steps().back(), (CatStep{.anim = walk, .moveTo = 270, .speed = 1, .ends = Posture::stand}));
}

// Takes one brain through the whole cycle, none to walk to homing to none, and tries at each stage
// the calls that must not change it.
TEST_F(OutingTest, OutingsChangeOnlyTheWaysTheyAreListed)
{
    brain.start();
    brain.roamWalk(window, 100, 100);
    EXPECT_EQ(brain.outing(), Outing::walk);
    EXPECT_DOUBLE_EQ(brain.outingUntil(), time.uptime() + 100);
    EXPECT_EQ(brain.place(), CatPlace::home) << "out only once it jumps";
    ASSERT_TRUE(until([&] { return brain.place() == CatPlace::out; }));
    EXPECT_EQ(placeChanges, std::vector<CatPlace>{CatPlace::out});

    // Out on a walk: another walk is refused; a trick and a poke stretch the walk.
    until([&] { return !brain.currentStep(); });
    const double walkUntil = brain.outingUntil();
    brain.roamWalk(window, 10, 5);
    EXPECT_EQ(brain.outingUntil(), walkUntil);
    brain.roamTrick(Trick::paw);
    EXPECT_EQ(brain.outing(), Outing::walk);
    // A trick promises at least ten more seconds but never shortens the walk: with most of the 100
    // s left, the old end stays.
    EXPECT_EQ(brain.outingUntil(), std::max(walkUntil, time.uptime() + 10));
    EXPECT_EQ(brain.activity(), Activity::roam);
    ASSERT_TRUE(until([&] { return !brain.currentStep(); }));

    // Called home: homing, and a second call changes nothing.
    brain.roamComeHome();
    EXPECT_EQ(brain.outing(), Outing::homing);
    // Kept so that the four calls below can be shown to alter nothing in the way home.
    const StepList homing = steps();
    brain.roamComeHome();
    brain.roamTrick(Trick::dig);
    brain.roamPoke();
    brain.roamHop(100, window, 50);
    EXPECT_EQ(steps(), homing) << "nothing new starts on the way home";

    // The first rest at home ends the outing.
    ASSERT_TRUE(comeHome());
    EXPECT_EQ(placeChanges, (std::vector<CatPlace>{CatPlace::out, CatPlace::home}));
    EXPECT_EQ(roamEnds, 1);
    EXPECT_GE(rests, 1);

    // At home with no outing: the outside operations do nothing.
    const int restsBefore = rests;
    brain.roamComeHome();
    brain.roamTrick(Trick::sit);
    brain.roamPoke();
    brain.roamHop(150, window, 50);
    brain.snapHome();
    EXPECT_EQ(brain.outing(), Outing::none);
    EXPECT_EQ(rests, restsBefore);
    EXPECT_EQ(roamEnds, 1);
}

// When the time runs out by itself, the cat goes back to the end of the window nearest home first;
// a call home, tested below, skips that part.
TEST_F(OutingTest, AWalkWhoseTimeIsUpWalksBackAlongItsGroundBeforeTheJumpHome)
{
    // Landing at 200 (screen 1100); home's middle is at 650, left of the window,
    // so the cat runs to the window's left end and jumps in over home's right end.
    brain.start();
    random = ScriptedRandom{0.66, 0.66, 0.66, 0.66, 0.66, 0.66, 0.66, 0.66}; // no stroll from 200
    // One second is over before the cat even lands, so the way home is due at its first rest.
    brain.roamWalk(window, 200, 1);
    ASSERT_TRUE(until([&] { return brain.outing() == Outing::homing; }));
    EXPECT_EQ(plan(), (std::vector<CatAnim>{run, stop, jumpUp, sitDown}));
    const StepList way = steps();
    // From 200 to the left end is more than 90 points, hence the run and the stop before the jump.
    EXPECT_EQ(way[0].moveTo, 0);
    EXPECT_EQ(way[2].hop, (HopTarget{brain.home(), 270, true}));
    ASSERT_TRUE(comeHome());
    EXPECT_EQ(brain.x(), 270);
    EXPECT_EQ(brain.posture(), Posture::sit);
    EXPECT_EQ(roamEnds, 1);
}

// Compare the walk whose time is up: no run and no stop, the jump starts on the spot. It still
// aims at 270, home's end on the window's side.
TEST_F(OutingTest, ACallHomeJumpsFromWhereTheCatStands)
{
    goOut(window, 200);
    ASSERT_TRUE(until([&] { return !brain.currentStep(); }));
    brain.roamComeHome();
    // The marker is never shown: the way home is played in its place.
    EXPECT_EQ(plan(), (std::vector<CatAnim>{jumpUp, sitDown}));
    EXPECT_EQ(steps()[0].hop, (HopTarget{brain.home(), 270, true}));
}

// The flight cannot be turned round, so only what follows it changes: the cat touches the window
// and jumps back at once.
TEST_F(OutingTest, ACallHomeDuringAHopLetsItLandFirst)
{
    brain.start();
    brain.roamWalk(window, 200, 100);
    ASSERT_TRUE(until([&] { return brain.hopPoint().has_value(); }));
    brain.roamComeHome();
    EXPECT_EQ(brain.outing(), Outing::homing);
    EXPECT_EQ(brain.currentStep()->anim, jumpUp) << "the hop goes on";
    EXPECT_TRUE(brain.hopPoint());
    ASSERT_TRUE(until([&] { return !landings.empty(); }));
    EXPECT_EQ(landings.back(), window);
    EXPECT_EQ(plan(), (std::vector<CatAnim>{jumpUp, sitDown})) << "no stroll, no walk back";
    ASSERT_TRUE(comeHome());
}

// At home the call must not even restart the rest, which would put off whatever the cat was about
// to do; an unchanged rest count and task count show that.
TEST_F(OutingTest, SnapHomeEndsAnyOutingAtOnceAndDoesNothingAtHome)
{
    brain.start();
    const int restsAtHome = rests;
    const int tasks = time.pendingTasks();
    brain.snapHome();
    EXPECT_EQ(rests, restsAtHome) << "no rest restarted";
    EXPECT_EQ(time.pendingTasks(), tasks);
    EXPECT_TRUE(placeChanges.empty());
    EXPECT_EQ(roamEnds, 0);

    brain.roamWalk(window, 200, 100);
    ASSERT_TRUE(until([&] { return brain.hopPoint().has_value(); }));
    brain.snapHome();
    EXPECT_EQ(brain.place(), CatPlace::home);
    EXPECT_EQ(brain.outing(), Outing::none);
    EXPECT_FALSE(brain.hopPoint());
    EXPECT_EQ(brain.ground(), brain.home());
    // Back at the middle of the strip, not at the edge where it took off.
    EXPECT_EQ(brain.x(), 150);
    EXPECT_EQ(brain.posture(), Posture::sit);
    EXPECT_EQ(brain.activity(), Activity::idle);
    EXPECT_EQ(placeChanges, (std::vector<CatPlace>{CatPlace::out, CatPlace::home}));
    EXPECT_EQ(roamEnds, 1);
    EXPECT_EQ(rests, restsAtHome + 1) << "it rests at home at once";
    EXPECT_FALSE(brain.currentStep());
    EXPECT_TRUE(landings.empty()) << "the hop never lands";
    // Long enough for the dropped flight to have ended, had a timer for it been left running.
    time.advance(30);
    EXPECT_TRUE(landings.empty());
}

// A paused brain may hold no timers, so the cat cannot play its way back and is put home at once.
// The outing still counts as ended and is reported.
TEST_F(OutingTest, PauseBringsAnOutsideCatHome)
{
    goOut(window, 100);
    brain.pause();
    EXPECT_EQ(brain.place(), CatPlace::home);
    EXPECT_EQ(brain.outing(), Outing::none);
    EXPECT_EQ(roamEnds, 1);
    EXPECT_EQ(time.pendingTasks(), 0) << "paused: no rest, no frame timer";
    brain.resume();
    EXPECT_EQ(brain.activity(), Activity::idle);
    EXPECT_GT(time.pendingTasks(), 0);
}

// Reactions belong to home, so outside neither a callback nor a new step may follow. Caps lock
// switched on gives just the haptic alert; switched off, it gives nothing.
TEST_F(OutingTest, OutsideTheCatTakesNoEventButACapsLockNudge)
{
    goOut(window, 100);
    // The clock stands still from here on, so a difference in the steps could come only from the
    // events.
    const StepList before = steps();
    for (const CatEvent event : {CatEvent::plain(CatEventKind::meow), CatEvent::trick(Trick::sit),
                                 CatEvent::plain(CatEventKind::poke), CatEvent::capsLock(false)})
        brain.send(event);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(haptics.empty());
    EXPECT_EQ(steps(), before);
    brain.send(CatEvent::capsLock(true));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(haptics, std::vector<CatHaptic>{CatHaptic::alert});
    EXPECT_EQ(steps(), before);

    brain.cursor({150, 10}, CursorZone::inside);
    EXPECT_EQ(brain.cursorZone(), CursorZone::far) << "the home cursor is not heard while out";
    EXPECT_FALSE(brain.isCalmAtHome());
}

// The listener is called before the meow and may change the brain from inside the call. Here it
// sends the cat out, so the conditions have to be checked again afterwards; otherwise the meow
// would replace the walk just planned.
TEST_F(OutingTest, APokeMeowsOnlyIfTheGatesStillPassAfterItWasHeard)
{
    brain.start();
    brain.onEvent = [this](CatEvent e) {
        events.push_back(e);
        if (e.kind == CatEventKind::poke)
            brain.roamWalk(window, 100, 60);
    };
    brain.send(CatEvent::plain(CatEventKind::poke));
    EXPECT_EQ(events, std::vector<CatEvent>{CatEvent::plain(CatEventKind::poke)});
    EXPECT_EQ(brain.outing(), Outing::walk);
    EXPECT_EQ(brain.activity(), Activity::roam);
}

// The outing counts from the call, not from the jump: while the place is still home, the cat is no
// longer calm at home and cannot be sent out again.
TEST_F(OutingTest, LeavingHomeTurnsTheHomeBehaviourOff)
{
    brain.start();
    brain.roamWalk(window, 100, 60);
    // Still walking to the strip's edge, but already on the way out.
    EXPECT_EQ(brain.place(), CatPlace::home);
    EXPECT_FALSE(brain.isCalmAtHome());
    const StepList before = steps();
    brain.settle();
    EXPECT_EQ(steps(), before) << "settling waits for the outing to end";
    EXPECT_FALSE(brain.canRoam());
}

// The first draw picks the pastime: below 0.55 a walk, from 0.9 a stretch, and sitting pastimes in
// between. The hero has a draw of its own before that, below 0.3 for a dangle, so its row {0.3,
// 0.9} fails the first and stretches on the second.
TEST_F(OutingTest, RestingOutsideDecidesEveryTwoToFiveSeconds)
{
    const CatGround deep{{900, 600}, 0, 300, 200};
    const struct {
        const char* what;
        CatSkin skin;
        std::vector<double> draws;
        std::vector<CatAnim> plan;
    } cases[] = {
        {"a walk", CatSkin::ginger, {0.54, 0.9}, {walk}},
        {"a tail wag", CatSkin::ginger, {0.55}, {sitDown, sitTail}},
        {"a look around", CatSkin::ginger, {0.89, 0.7}, {faceIn, faceLoop, faceOut, sitDown}},
        {"a stretch", CatSkin::ginger, {0.9}, {sitDown, stretchSit, stretchSitBack}},
        {"the hero dangles", CatSkin::hero, {0.29, 0.5}, {hang, hang, hang, jump}},
        {"the hero does not always", CatSkin::hero, {0.3, 0.9}, {sitDown, stretchSit, stretchSitBack}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CatBrain cat(time, time, random);
        int rested = 0;
        cat.onRest = [&] { ++rested; };
        cat.setHomeOrigin({500, 800});
        cat.setAreaWidth(300);
        cat.setSkin(c.skin);
        cat.start();
        // No stroll from the landing spot (eight draws near it), then a rest of 2 + 0.5 × 3 seconds.
        random = ScriptedRandom{0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
        cat.roamWalk(deep, 150, 100);
        while (cat.currentStep())
            time.advance(0.01);
        EXPECT_EQ(cat.place(), CatPlace::out);
        EXPECT_EQ(cat.activity(), Activity::roam);
        EXPECT_EQ(cat.anim(), stand) << "it rests standing";
        EXPECT_EQ(rested, 1) << "only the rest at home tells the hub";
        // The rest is already drawn, so the new script begins with the decision.
        random = ScriptedRandom{};
        for (double d : c.draws)
            random.push(d);
        // The rest began at most a hundredth of a second before the loop noticed, so 3.4 s falls
        // short of its end and another 0.2 s passes it.
        time.advance(3.4);
        EXPECT_FALSE(cat.currentStep()) << "not before 3.5 s";
        time.advance(0.2);
        ASSERT_TRUE(cat.currentStep());
        std::vector<CatAnim> plan{cat.currentStep()->anim};
        for (const CatStep& step : cat.queuedSteps())
            plan.push_back(step.anim);
        EXPECT_EQ(plan, c.plan);
        EXPECT_EQ(cat.activity(), Activity::roam);
    }
}

// The cat keeps its x along the window and so moves with it on the screen; only when the window
// has become too short is it pushed in to the new end.
TEST_F(OutingTest, TheCatFollowsAMovingWindowOnlyWhileWalkingHidingOrHoming)
{
    goOut(window, 250);
    ASSERT_TRUE(until([&] { return !brain.currentStep(); }));
    const double x = brain.x();
    CatGround moved = window;
    moved.origin = {950, 620};
    moved.maxX = 200;
    outMoves.clear();
    brain.roamGroundMoved(moved);
    EXPECT_EQ(brain.ground(), moved);
    // The cat may have strolled since landing, so the expected x comes from where it really was.
    EXPECT_EQ(brain.x(), std::min(x, 200.0));
    EXPECT_EQ(outMoves, std::vector<Point>{brain.screenPoint()});
    brain.roamGroundMoved(moved);
    EXPECT_EQ(outMoves.size(), 1u) << "the same ground again is no move";

    // A hop in the air keeps to its own path.
    brain.roamHop(brain.x(), window, 100);
    ASSERT_TRUE(until([&] { return brain.hopPoint().has_value(); }));
    CatGround again = moved;
    again.origin.x = 1000;
    brain.roamGroundMoved(again);
    // Until it lands, the cat still belongs to the ground it left, and a change to that ground is
    // not taken over during the flight.
    EXPECT_EQ(brain.ground(), moved);
}

// Petting is recognised from the pointer's turns over the cat, not from a single touch. It plays a
// purr and, like a trick, leaves the walk at least ten more seconds.
TEST_F(OutingTest, PettingOutsidePurrsAndStretchesTheWalk)
{
    goOut(window, 100);
    ASSERT_TRUE(until([&] { return !brain.currentStep(); }));
    const Point cat = brain.screenPoint();
    const double walkUntil = brain.outingUntil();
    // Strokes over the cat: right, left, right, 20 points each.
    double x = cat.x - 10;
    // Ends as soon as the purr begins, so that further strokes do not disturb what is being
    // checked.
    for (int i = 0; i < 4 && brain.activity() == Activity::roam && !brain.currentStep(); ++i) {
        brain.roamCursorMoved({x, cat.y + 10});
        x += i % 2 == 0 ? 20 : -20;
        time.advance(0.05);
    }
    brain.roamCursorMoved({x, cat.y + 10});
    ASSERT_TRUE(brain.currentStep());
    EXPECT_EQ(plan(), (std::vector<CatAnim>{sitDown, sitTail}));
    EXPECT_EQ(steps().back(), purrSitSteps[0]);
    EXPECT_GE(brain.outingUntil(), std::max(walkUntil, time.uptime() + 10));
    EXPECT_EQ(purrs, 0) << "outside petting is the brain's own";

    // A pointer above the cat's head is not over it.
    brain.snapHome();
    goOut(window, 100);
    ASSERT_TRUE(until([&] { return !brain.currentStep(); }));
    for (int i = 0; i < 8; ++i)
        brain.roamCursorMoved({cat.x + (i % 2 ? 15 : -15), cat.y + 40});
    EXPECT_FALSE(brain.currentStep());
}

// The lower end wins: with a range from 120 to 40 the wish for 80 becomes 120, and even a trick
// that runs about keeps the cat there. The outing must still end normally.
TEST_F(OutingTest, AGroundWithItsEndsCrossedStillGivesTheCatOneSpot)
{
    // Grounds come from outside unchecked: this one's range is crossed.
    const CatGround crossed{{900, 600}, 120, 40, 0};
    brain.start();
    brain.roamWalk(crossed, 80, 20);
    ASSERT_TRUE(until([&] { return !landings.empty(); }));
    EXPECT_EQ(brain.x(), 120);
    brain.roamTrick(Trick::chaseTail);
    ASSERT_TRUE(until([&] { return !brain.currentStep(); }));
    EXPECT_EQ(brain.x(), 120);
    ASSERT_TRUE(comeHome());
    EXPECT_EQ(roamEnds, 1);
}

// A shove counts as a walk with a fixed 30 s.
TEST_F(OutingTest, AShoveSwipesAtTheWindowAndGoesHomeWithoutAStroll)
{
    brain.start();
    brain.roamShove(window, 150);
    EXPECT_EQ(brain.outing(), Outing::walk);
    EXPECT_DOUBLE_EQ(brain.outingUntil(), time.uptime() + 30);
    const StepList list = steps();
    ASSERT_GE(list.size(), shoveSteps.size());
    // Nothing may follow the shove, so its steps must be the very end of the plan; what comes
    // before is the way there.
    EXPECT_TRUE(std::equal(shoveSteps.begin(), shoveSteps.end(), list.end() - long(shoveSteps.size())));
    ASSERT_TRUE(until([&] { return pushes == 1; }));
    ASSERT_TRUE(until([&] { return brain.outing() == Outing::homing; }));
    // The shove happens at 150, more than 90 points from the window's left end, so the way back
    // starts with a run.
    EXPECT_EQ(plan().front(), run) << "a walk's way home walks back first";
    ASSERT_TRUE(comeHome());
}

} // namespace
