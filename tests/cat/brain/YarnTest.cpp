/*
 * Tests the yarn ball from both sides: how it lies, rolls and is kicked inside the home strip, and
 * how the cat fetches it from a window. takeBall moves the ball from home to away, and only then
 * can fetchBall send the cat for it; the ball comes back either through returnBall or carried by
 * the cat, which drops it at home. The fixture counts pick-ups and homecomings through the brain's
 * callbacks and can refuse a pick-up. Scripted random draws and ticks of the test clock make the
 * plans and positions exact.
 */
#include "OutingFixture.h"

#include "cat/brain/StepTables.h"

namespace {

using enum CatAnim;

// The yarn ball with the strip of OutingTest (30 to 270, the cat at 150):
// without a bed the ball lies between 34 and 266.
class YarnTest : public OutingTest {
protected:
    int picked = 0;
    int ballHomes = 0;
    // Left empty, it lets every pick-up succeed. The callback reads it at each call, so a test can
    // change the answer while the cat is already on its way.
    std::optional<bool> pickable;

    YarnTest()
    {
        brain.setPickedYarn(true);
        brain.onBallPicked = [this] { ++picked; };
        brain.onBallHome = [this] { ++ballHomes; };
        brain.ballPickable = [this] { return pickable.value_or(true); };
    }

    // Every step that kicks the ball, as (where the ball lies, where it goes).
    std::vector<std::pair<double, double>> kicks() const
    {
        std::vector<std::pair<double, double>> list;
        // A step with kickBall must also carry faceX, which is read here without a check: the cat
        // faces the ball, so faceX is where the ball lies before the kick.
        for (const CatStep& step : steps())
            if (step.kickBall)
                list.emplace_back(*step.faceX, *step.kickBall);
        return list;
    }

    // The ball away on `window` at 100, the cat sent for it from home.
    void sendForBall()
    {
        brain.start();
        // The order matters: a fetch is refused while no ball is away.
        brain.takeBall();
        ASSERT_TRUE(brain.fetchBall(window, 100));
    }
};

TEST_F(YarnTest, TheBallStaysInsideTheStripAndClearOfTheBed)
{
    // Without a bed the ball keeps 4 points from each end of the strip, 30 + 4 = 34 and 270 - 4 =
    // 266. In the last row the bed would leave too little room, so the right bound is held at 34 +
    // 20 = 54.
    const struct {
        const char* what;
        CatBed bed;
        double width;
        double x;
        double lies;
    } table[] = {
        {"past the right end", CatBed::none, 300, 1000, 266},
        {"past the left end", CatBed::none, 300, -50, 34},
        {"with a bed, 34 points left of the bed's middle", CatBed::box, 300, 1000, 228},
        {"a strip too short for the bed keeps 20 points of room", CatBed::box, 100, 1000, 54},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        CatBrain cat(time, time, random);
        cat.setHomeOrigin({500, 800});
        cat.setAreaWidth(c.width);
        cat.setPickedBed(c.bed);
        cat.setPickedYarn(true);
        // A paused cat does not play with the returned ball, so its position and target stay as
        // returnBall set them.
        cat.pause();
        cat.takeBall();
        // ballX tells only of a ball lying at home; once the ball is taken there is no position to
        // report.
        EXPECT_FALSE(cat.ballX());
        cat.returnBall(c.x, c.x);
        EXPECT_EQ(cat.ballX(), c.lies);
        EXPECT_EQ(cat.ballTarget(), c.lies) << "the roll is bounded alike";
        EXPECT_FALSE(cat.ballAway());
    }
}

TEST_F(YarnTest, EachKickSendsTheBallOnFromTheSideAwayFromTheCatAndBackFromAnEnd)
{
    brain.start();
    // Without the pause the cat would pounce on the returned ball at once, and the play event
    // below would not start from rest.
    brain.pause();
    brain.takeBall();
    brain.returnBall(1000); // against the right end, at 266
    brain.resume();
    // The script starts afresh so that only the draws of the play itself count. The number of
    // kicks comes first, then one distance for each kick, and a second one when the first would
    // pass the end.
    random = ScriptedRandom{};
    random.pushInteger(3, 2, 3);
    random.push(0.5); // 60 on to the right: past the end, so...
    random.push(0.5); // ...40 back to the left instead
    random.push(0.5); // the cat now right of the ball: 60 on to the left
    random.push(0.0); // and 40 more
    brain.send(CatEvent::plain(CatEventKind::play));
    EXPECT_EQ(events, std::vector<CatEvent>{CatEvent::plain(CatEventKind::play)});
    // Traced: 266 - 40 = 226 after the turn at the end, 226 - 60 = 166, and 166 - 40 = 126. Each
    // kick starts where the one before it leaves the ball.
    EXPECT_EQ(kicks(), (std::vector<std::pair<double, double>>{{266, 226}, {226, 166}, {166, 126}}));
    const StepList list = steps();
    EXPECT_EQ(plan(), (std::vector<CatAnim>{standUp, walk, swipe, run, swipe, run, swipe, stand, sitDown}));
    // The cat stops on the side away from the kick's direction: 266 - 14 = 252 would suit a kick
    // to the right, and the next approach is 226 + 14 = 240 for a kick to the left.
    EXPECT_EQ(list[1].moveTo, 252) << "14 points behind the ball, walked to for the first kick";
    EXPECT_EQ(list[3].moveTo, 240) << "run to for the next, now from the right";
    EXPECT_EQ(list[3].speed, 3);
    // Playing does not count as a reaction, unlike a trick sent as an event.
    EXPECT_EQ(brain.activity(), Activity::idle);
}

TEST_F(YarnTest, AKickedBallRollsFivePointsATickOnlyWhileAStepPlays)
{
    brain.start();
    brain.pause();
    brain.takeBall();
    brain.returnBall(100, 123); // paused: nobody plays
    brain.resume();
    EXPECT_EQ(brain.ballTarget(), 123);
    EXPECT_FALSE(brain.isCalmAtHome()) << "a rolling ball keeps the cat from being calm";
    time.advance(3);
    EXPECT_EQ(brain.ballX(), 100) << "a resting cat's ball does not roll";

    // Any step will do to set the ball rolling; the meow only supplies one.
    brain.send(CatEvent::plain(CatEventKind::meow));
    std::vector<double> path;
    // From 100 the fifth tick would reach 125 and is cut to 123; the sixth shows that the ball
    // then stays put.
    for (int i = 0; i < 6; ++i) {
        ticks(1);
        path.push_back(*brain.ballX());
    }
    EXPECT_EQ(path, (std::vector<double>{105, 110, 115, 120, 123, 123})) << "the last step lands on the target";
    EXPECT_EQ(brain.ballSpin(), 4);
    // Arrival clears the target, which is one condition for being calm; the meow's own steps must
    // also play out.
    EXPECT_FALSE(brain.ballTarget());
    ASSERT_TRUE(playOut());
    EXPECT_TRUE(brain.isCalmAtHome());
}

TEST_F(YarnTest, ABallFallingBackIntoTheStripIsPouncedOnByAnIdleCat)
{
    // The brain is not paused here, unlike in the tests above, so returnBall itself makes the cat
    // plan its play.
    brain.start();
    brain.takeBall();
    brain.returnBall(200, 260);
    EXPECT_EQ(brain.ballX(), 200);
    EXPECT_EQ(brain.ballTarget(), 260) << "it rolls on in the throw's direction";
    EXPECT_EQ(plan().front(), standUp) << "the cat plays at once";
    EXPECT_FALSE(kicks().empty());
    EXPECT_TRUE(events.empty()) << "no event: the cat itself noticed";

    // Asleep or out, nobody pounces.
    putIn(Posture::sleep);
    brain.takeBall();
    brain.returnBall(200);
    EXPECT_FALSE(brain.currentStep());
    putIn(Posture::sit);
    goOut(window, 100);
    // The plan is saved before the ball is taken and returned, so the comparison shows that
    // neither call disturbs a cat that is out.
    const StepList outside = steps();
    brain.takeBall();
    brain.returnBall(200);
    EXPECT_EQ(brain.ballX(), 200);
    EXPECT_EQ(steps(), outside);
}

TEST_F(YarnTest, ASittingCatPlaysWithItsBallAtTwelvePercentOfItsChoices)
{
    // The rest before a choice draws first; then the choice, then (with a
    // ball at home) the play's own draw.
    const struct {
        const char* what;
        bool ball;
        double playDraw;
        CatAnim first;
        // A row with a number ends on an ordinary choice, so the count is exact: rest, choice and
        // play draw make 3, and without a ball the play draw is left out, which makes 2.
        int draws; // 0: the play's own draws follow
    } table[] = {
        {"below 0.12: play", true, 0.11, standUp, 0},
        {"at 0.12: the choice stands", true, 0.12, sitTail, 3},
        {"no ball: one draw only", false, 0.11, sitTail, 2},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        // The first 0.0 sets the rest and 0.1 chooses sitTail, which stands unless the third draw
        // turns the choice into play. The zeros after it feed the play's own draws.
        ScriptedRandom draws{0.0, 0.1, c.playDraw, 0.0, 0.0, 0.0};
        CatBrain cat(time, time, draws);
        cat.setHomeOrigin({500, 800});
        cat.setAreaWidth(300);
        cat.setPickedYarn(c.ball);
        cat.start();
        // Long enough for the rest drawn with 0.0 to be over, while the first step of the plan is
        // still playing.
        time.advance(4);
        ASSERT_TRUE(cat.currentStep());
        EXPECT_EQ(cat.currentStep()->anim, c.first);
        if (c.draws > 0)
            EXPECT_EQ(draws.drawn(), c.draws);
        else
            EXPECT_TRUE(std::any_of(cat.queuedSteps().begin(), cat.queuedSteps().end(),
                                    [](const CatStep& s) { return s.kickBall.has_value(); }));
    }
}

TEST_F(YarnTest, TheCatLandsBesideTheBallOnTheSideItComesFrom)
{
    // Home's middle is at screen x 650.
    const CatGround left{{100, 600}, 0, 300, 0};
    const CatGround other{{1300, 500}, 0, 300, 0};
    const struct {
        const char* what;
        CatGround ground;
        double ball;
        double landing;
        double spot;
    } fromHome[] = {
        {"right of home: 70 points left of the ball", window, 100, 30, 88},
        {"left of home: 70 points right of it", left, 100, 170, 112},
        {"near the ground's end: clamped into it", window, 40, 0, 28},
    };
    for (const auto& c : fromHome) {
        SCOPED_TRACE(c.what);
        // Each row must set out from home, so the cat is brought back from the errand of the row
        // before and started again.
        brain.snapHome();
        brain.start();
        brain.takeBall();
        ASSERT_TRUE(brain.fetchBall(c.ground, c.ball));
        EXPECT_EQ(brain.outing(), Outing::walk);
        EXPECT_DOUBLE_EQ(brain.outingUntil(), time.uptime() + 40);
        EXPECT_TRUE(brain.isFetching());
        // The iterator below points into this list, and so do its neighbours, so the list has to
        // be kept in a variable.
        const StepList list = steps();
        const auto leap = std::find_if(list.begin(), list.end(), [](const CatStep& s) { return s.hop.has_value(); });
        ASSERT_NE(leap, list.end());
        EXPECT_EQ(leap->hop, (HopTarget{c.ground, c.landing, false}));
        EXPECT_EQ((leap + 1)->moveTo, c.spot) << "runs to 12 points before the ball";
        EXPECT_EQ(list.back().goHome, true);
        // Third from the end: the pick-up is followed by one more step and then by the one that
        // goes home.
        EXPECT_EQ(list[list.size() - 3], (CatStep{.anim = swipe, .ends = Posture::stand, .faceX = c.ball, .pickBall = true}));
    }

    // From another window it lands 50 points short of the ball, having run
    // to its own window's end nearest the landing.
    brain.snapHome();
    goOut(window, 250);
    ASSERT_TRUE(until([&] { return !brain.currentStep(); }));
    // Away from the window's end the run towards the leap covers a real distance, from 100 to 300.
    placeAt(100);
    ASSERT_TRUE(brain.fetchBall(other, 100));
    const StepList list = steps();
    const auto leap = std::find_if(list.begin(), list.end(), [](const CatStep& s) { return s.hop.has_value(); });
    ASSERT_NE(leap, list.end());
    EXPECT_EQ(leap->hop, (HopTarget{other, 50, false}));
    // The other window lies to the right, so the cat leaves from the right end. The run there
    // comes two steps before the leap, with one step in between.
    EXPECT_EQ((leap - 2)->moveTo, 300);

    // On its own window it goes straight for the ball.
    ASSERT_TRUE(until([&] { return brain.ground() == other && !brain.hopPoint(); }));
    // Giving up the first errand leaves the cat outside but free, so it can be sent again without
    // going home first.
    brain.cancelFetch();
    ASSERT_TRUE(until([&] { return !brain.currentStep(); }));
    ASSERT_TRUE(brain.fetchBall(other, 200));
    const StepList straight = steps();
    EXPECT_TRUE(std::none_of(straight.begin(), straight.end(), [](const CatStep& s) { return s.hop.has_value(); }));
}

TEST_F(YarnTest, AFetchIsRefusedUnlessTheBallIsAwayAndTheCatFreeToGo)
{
    // Each setUp leaves the brain in one state that rules a fetch out. Nearly every row takes the
    // ball first, so that a ball at home cannot be the reason for the refusal.
    const struct {
        const char* what;
        std::function<void()> setUp;
    } refusals[] = {
        {"no ball away", [] {}},
        {"paused", [this] { brain.takeBall(); brain.pause(); }},
        {"yarn off", [this] { brain.takeBall(); brain.setPickedYarn(false); }},
        {"a dragon", [this] { brain.takeBall(); brain.setSkin(CatSkin::dragonRuby); }},
        {"asleep", [this] { brain.takeBall(); putIn(Posture::sleep); }},
        {"hiding", [this] { brain.takeBall(); brain.roamHide(window, 100, 300); }},
        {"hunting", [this] { brain.takeBall(); brain.roamHunt({1100, 560}, window); }},
        {"holding", [this] {
             brain.takeBall();
             brain.roamHunt({1100, 560}, window);
             until([&] { return brain.outing() == Outing::hold; });
         }},
        {"dangling on its thread on a walk", [this] {
             // The loop dresses the cat as ginger before each row; the hero skin is what puts it
             // on a thread here.
             brain.setSkin(CatSkin::hero);
             brain.takeBall();
             brain.roamWalk({{900, 600}, 0, 300, 300}, 100, 600);
             until([&] { return brain.onThread(); }, 300);
             // The outing is still a walk, which by itself allows a fetch, so the refusal in this
             // row has to come from the thread.
             EXPECT_EQ(brain.outing(), Outing::walk);
         }},
        {"carried", [this] { brain.takeBall(); brain.grab({700, 500}); }},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        // The rows leave the cat out, asleep, carried or in another skin. Home, skin, yarn and
        // posture are all reset so that no state leaks into the next row.
        brain.snapHome();
        brain.setSkin(CatSkin::ginger);
        brain.setPickedYarn(true);
        brain.start();
        putIn(Posture::sit);
        r.setUp();
        // Read after setUp, to show that a refused fetch leaves the outing under way as it was.
        const Outing outing = brain.outing();
        EXPECT_FALSE(brain.fetchBall(window, 100));
        EXPECT_FALSE(brain.isFetching());
        EXPECT_EQ(brain.outing(), outing);
    }
}

TEST_F(YarnTest, TheCatPicksTheBallUpAndDropsItInFrontOfItselfAtHome)
{
    sendForBall();
    ASSERT_TRUE(until([&] { return picked > 0; }));
    EXPECT_EQ(picked, 1);
    EXPECT_TRUE(brain.carryingBall());
    // The fetch ends with the pick-up, not with the homecoming: from here on carryingBall tells
    // the state of the errand.
    EXPECT_FALSE(brain.isFetching());
    EXPECT_EQ(haptics.back(), CatHaptic::tap);
    EXPECT_EQ(brain.currentStep()->anim, swipe);
    EXPECT_EQ(ballHomes, 0);
    // A carried ball has no place in the strip yet.
    EXPECT_FALSE(brain.ballX());

    ASSERT_TRUE(until([&] { return brain.place() == CatPlace::home; }));
    EXPECT_EQ(ballHomes, 1);
    EXPECT_FALSE(brain.carryingBall());
    EXPECT_FALSE(brain.ballAway());
    // It jumps in over home's right end facing left.
    EXPECT_EQ(brain.x(), 270);
    EXPECT_FALSE(brain.facingRight());
    // The ball lands 16 points ahead of the cat, on the side it faces: 270 - 16 = 254.
    EXPECT_EQ(brain.ballX(), 254);
}

TEST_F(YarnTest, ABallThatCannotBeTakenLeavesTheCatFetchingUntilItIsHome)
{
    sendForBall();
    // Refused only after the cat has been sent: the fetch itself is accepted, and the question is
    // asked when the cat reaches for the ball.
    pickable = false;
    ASSERT_TRUE(until([&] { return brain.currentStep() && brain.currentStep()->pickBall; }));
    EXPECT_EQ(picked, 0) << "it swipes at nothing";
    EXPECT_FALSE(brain.carryingBall());
    EXPECT_TRUE(brain.isFetching());
    ASSERT_TRUE(comeHome());
    EXPECT_FALSE(brain.isFetching()) << "home again, it may be sent once more";
    // The ball was never picked up, so it stays away, and with the fetch over another one can be
    // started.
    EXPECT_TRUE(brain.ballAway());
    EXPECT_FALSE(brain.ballX());
    EXPECT_EQ(ballHomes, 0);
}

TEST_F(YarnTest, ABallTakenFromUnderItsNoseLeavesTheCatWaiting)
{
    sendForBall();
    ASSERT_TRUE(until([&] { return brain.place() == CatPlace::out && !brain.hopPoint(); }));
    // Called while the cat is out and not in mid-leap, this turns the errand into a wait of 20
    // seconds counted from now.
    brain.cancelFetch();
    EXPECT_FALSE(brain.isFetching());
    EXPECT_TRUE(brain.waitingBall());
    EXPECT_DOUBLE_EQ(brain.outingUntil(), time.uptime() + 20);
    EXPECT_EQ(plan(), (std::vector<CatAnim>{stand}));
    EXPECT_EQ(steps().front(), watchCursorSteps[0]);

    // Its rests outside keep it watching until the wait is over; then home.
    ASSERT_TRUE(until([&] { return !brain.currentStep(); }));
    // The first watching step has ended and the cat rests; the next plan must again be the
    // watching one and not an ordinary roaming choice.
    ASSERT_TRUE(until([&] { return brain.currentStep().has_value(); }, 6));
    EXPECT_EQ(steps(), StepList(watchCursorSteps.begin(), watchCursorSteps.end()));
    ASSERT_TRUE(until([&] { return brain.outing() == Outing::homing; }, 30));
    EXPECT_FALSE(brain.waitingBall());

    // Taken back before the cat left home: it sits down where it is.
    ASSERT_TRUE(comeHome());
    brain.returnBall(100);
    // The returned ball makes the idle cat play. That has to end first, so that the new fetch
    // starts from a resting cat.
    playOut();
    brain.takeBall();
    ASSERT_TRUE(brain.fetchBall(window, 100));
    brain.cancelFetch();
    EXPECT_EQ(brain.outing(), Outing::none);
    EXPECT_EQ(brain.activity(), Activity::idle);
    EXPECT_FALSE(brain.waitingBall());
}

TEST_F(YarnTest, ACallHomeCutsAFetchShortAndLetsTheCatBeSentAgain)
{
    // Snapped home (a pause) while still running along the strip: the fetch
    // is over, or nobody would ever send the cat again.
    sendForBall();
    // The errand begins with steps inside the strip, so the cat is still at home right after being
    // sent.
    ASSERT_EQ(brain.place(), CatPlace::home);
    brain.pause();
    EXPECT_FALSE(brain.isFetching());
    brain.resume();
    // The ball is still away from the first errand, so no second takeBall is needed; the resume
    // is, because a paused cat refuses.
    EXPECT_TRUE(brain.fetchBall(window, 100));
}

TEST_F(YarnTest, SwitchingTheYarnOffOrDressingADragonTakesEveryBallAway)
{
    sendForBall();
    ASSERT_TRUE(until([&] { return picked > 0; }));
    // Switched off while the cat carries the ball, the hardest moment: the ball must vanish from
    // its mouth and not reappear when it gets home.
    brain.setPickedYarn(false);
    EXPECT_FALSE(brain.ballX());
    EXPECT_FALSE(brain.ballAway());
    EXPECT_FALSE(brain.carryingBall());
    ASSERT_TRUE(comeHome());
    EXPECT_FALSE(brain.ballX()) << "nothing is dropped at home";
    EXPECT_EQ(ballHomes, 0);

    brain.setPickedYarn(true);
    // The strip starts at 30, and 30 + 12 = 42. Switching the yarn on again brings a ball even
    // though the last one was lost outside.
    EXPECT_EQ(brain.ballX(), 42) << "a new ball 12 points into the strip";
    brain.setSkin(CatSkin::dragonEmerald);
    EXPECT_FALSE(brain.ballX());
    // Taking and returning a ball, which puts one in the strip for other skins, has no effect on a
    // dragon.
    brain.takeBall();
    brain.returnBall(100, 150);
    EXPECT_FALSE(brain.ballX()) << "a dragon never has a ball";
    EXPECT_FALSE(brain.ballTarget());
    brain.send(CatEvent::plain(CatEventKind::play));
    // Without a ball the play event leaves the dragon with no steps at all.
    EXPECT_FALSE(brain.currentStep());
}

} // namespace
