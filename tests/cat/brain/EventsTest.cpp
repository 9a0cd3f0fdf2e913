/*
 * Tests how the cat answers the events sent to it. Unless the cat is paused, send() reports the
 * event through onEvent and then, depending on the event, posture, skin and bed, may replace the
 * running plan with new steps. A test reads these at once through plan() or steps() and may then
 * play them out. A plan often opens with the steps into the posture the reaction needs, so a
 * sitting cat stands up first. Cases with a delayed effect set the virtual clock to just before
 * its moment and then exactly onto it.
 */
#include "BrainFixture.h"

#include "cat/brain/StepTables.h"

namespace {

using enum CatAnim;

TEST_F(BrainTest, EachEventHasItsReaction)
{
    // A cat sitting at 150 in a 300-point strip, with no bed.
    const struct {
        CatEvent event;
        // The playing animation, then the queued ones. The three cursor shakes fix the reach of
        // the jump: from 150, the point 170 is 20 away and the cat jumps where it is, while 171
        // and 129 are 21 away on either side and make it run there first.
        std::vector<CatAnim> plan;
        // Sleep alone counts as idle here; tired, which also lies down, is a reaction.
        Activity as;
    } cases[] = {
        {CatEvent::swat(40), {standUp, swipe, sitDown}, Activity::reaction},
        {CatEvent::capsLock(true), {standUp, faceIn, faceLoop, faceOut, sitDown}, Activity::reaction},
        {CatEvent::cursorShake(170), {standUp, jump, sitDown}, Activity::reaction},
        {CatEvent::cursorShake(171), {standUp, run, stop, jump, sitDown}, Activity::reaction},
        {CatEvent::cursorShake(129), {standUp, run, stop, jump, sitDown}, Activity::reaction},
        {CatEvent::plain(CatEventKind::meow),
         {standUp, faceIn, faceLoop, faceOut, sitDown},
         Activity::reaction},
        {CatEvent::plain(CatEventKind::scared), {standUp, hurt, hiss, sitDown}, Activity::reaction},
        {CatEvent::plain(CatEventKind::happy), {standUp, jump, sitDown}, Activity::reaction},
        {CatEvent::plain(CatEventKind::wave),
         {standUp, riseOnHind, pawsUp, dropFromHind, sitDown},
         Activity::reaction},
        {CatEvent::plain(CatEventKind::sleep), {lieDown, sleep}, Activity::idle},
        {CatEvent::plain(CatEventKind::tired), {lieDown, lying}, Activity::reaction},
        {CatEvent::plain(CatEventKind::notice), {standUp, faceIn, faceOut, sitDown}, Activity::reaction},
        {CatEvent::plain(CatEventKind::listen), {standUp, faceIn, faceLoop, faceOut}, Activity::reaction},
        {CatEvent::plain(CatEventKind::dig), {standUp, dig, digCover, sitDown}, Activity::reaction},
        {CatEvent::plain(CatEventKind::pose),
         {standUp, faceIn, faceLoop, faceOut, sitDown},
         Activity::reaction},
        {CatEvent::plain(CatEventKind::camera),
         {standUp, faceIn, coverIn, coverLoop, coverOut, faceOut, sitDown},
         Activity::reaction},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.event));
        // A new brain for each row, so no posture, mood or queue carries over from the event
        // before.
        CatBrain cat(time, time, random);
        std::vector<CatEvent> told;
        cat.onEvent = [&](CatEvent e) { told.push_back(e); };
        cat.setAreaWidth(300);
        cat.start();
        cat.send(c.event);
        EXPECT_EQ(told, std::vector<CatEvent>{c.event});
        std::vector<CatAnim> plan{cat.currentStep()->anim};
        for (const CatStep& step : cat.queuedSteps())
            plan.push_back(step.anim);
        EXPECT_EQ(plan, c.plan);
        EXPECT_EQ(cat.activity(), c.as);
    }
}

TEST_F(BrainTest, ReactionsCarryTheirMoodsAndFacing)
{
    // Step 0 is standUp, so the reaction itself is at index 1. The swat at 40 is to the left of
    // the cat at 150, and faceX makes it turn that way.
    brain.send(CatEvent::swat(40));
    EXPECT_EQ(steps()[1],
              (CatStep{.anim = swipe, .ends = Posture::stand, .haptic = CatHaptic::tap, .faceX = 40}));
    ASSERT_TRUE(playOut());
    EXPECT_FALSE(brain.facingRight()) << "it swatted to the left";
    EXPECT_EQ(brain.posture(), Posture::sit);

    brain.send(CatEvent::cursorShake(250));
    EXPECT_EQ(
        steps()[1],
        (CatStep{.anim = run, .moveTo = 250, .speed = 3, .ends = Posture::stand, .mood = CatMood::alert}));
    EXPECT_EQ(steps()[2], (CatStep{.anim = stop, .ends = Posture::stand, .mood = CatMood::alert}));
    ASSERT_TRUE(playOut());
    EXPECT_EQ(brain.x(), 250);

    brain.send(CatEvent::plain(CatEventKind::happy));
    EXPECT_EQ(steps()[1], (CatStep{.anim = jump, .loops = 2, .mood = CatMood::happy}));
    EXPECT_EQ(steps()[2], (CatStep{.anim = sitDown, .ends = Posture::sit}));
}

TEST_F(BrainTest, APausedCatIgnoresEventsUntilResumed)
{
    brain.start();
    brain.pause();
    brain.send(CatEvent::plain(CatEventKind::meow));
    brain.send(CatEvent::capsLock(true));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(haptics.empty());
    EXPECT_FALSE(brain.currentStep());
    brain.resume();
    brain.send(CatEvent::plain(CatEventKind::meow));
    // The one event is the meow sent after resume(): what came during the pause is dropped, not
    // kept for later.
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(BrainTest, CapsLockAlertsByHapticAndWakesNobody)
{
    brain.send(CatEvent::capsLock(false));
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(haptics.empty());
    EXPECT_FALSE(brain.currentStep()) << "turning caps lock off shows nothing";

    putIn(Posture::sleep);
    brain.send(CatEvent::capsLock(true));
    EXPECT_EQ(haptics, std::vector<CatHaptic>{CatHaptic::alert});
    EXPECT_FALSE(brain.currentStep()) << "the sleeping cat sleeps on";
    EXPECT_EQ(brain.posture(), Posture::sleep);

    putIn(Posture::sit);
    haptics.clear();
    brain.send(CatEvent::capsLock(true));
    EXPECT_EQ(haptics, std::vector<CatHaptic>{CatHaptic::alert});
    EXPECT_EQ(brain.mood(), CatMood::calm) << "standing up first";
    // The mood belongs to a step, not to the event, and takes hold when that step plays; four
    // ticks bring the cat past standUp.
    ticks(4);
    EXPECT_EQ(brain.mood(), CatMood::alert);
}

TEST_F(BrainTest, APokeWakesALyingCatAndMakesAnAwakeOneMeow)
{
    brain.send(CatEvent::plain(CatEventKind::poke));
    EXPECT_EQ(events, (std::vector<CatEvent>{CatEvent::plain(CatEventKind::poke),
                                             CatEvent::plain(CatEventKind::meow)}));
    // go() is asked after the event was sent, yet its steps still begin with standUp: the posture
    // changes when that step ends, not when it is queued.
    EXPECT_EQ(steps(), joined({brain.go(Posture::stand), meowSteps}));
    EXPECT_EQ(plan(), (std::vector<CatAnim>{standUp, faceIn, faceLoop, faceOut, sitDown}));

    for (const Posture posture : {Posture::lie, Posture::sleep}) {
        SCOPED_TRACE(caseName(posture));
        putIn(posture);
        events.clear();
        brain.send(CatEvent::plain(CatEventKind::poke));
        EXPECT_EQ(events, std::vector<CatEvent>{CatEvent::plain(CatEventKind::poke)});
        EXPECT_EQ(plan(), (std::vector<CatAnim>{lieDown, stretchSit, stretchSitBack}));
        EXPECT_EQ(brain.activity(), Activity::reaction);
    }
}

TEST_F(BrainTest, ACameraMakesTheCatHideItsFaceOrADragonTurnItsBack)
{
    putIn(Posture::sleep);
    brain.send(CatEvent::plain(CatEventKind::camera));
    EXPECT_EQ(events.size(), 1u);
    EXPECT_FALSE(brain.currentStep()) << "a sleeping cat sleeps on";

    brain.setSkin(CatSkin::dragonRuby);
    putIn(Posture::sit);
    brain.send(CatEvent::plain(CatEventKind::camera));
    EXPECT_EQ(steps(), joined({postureSteps(Posture::sit, Posture::stand), turnAwaySteps, sitDownSteps}));
    // Index 2 is the second of the turn-away steps, after the single step of standing up.
    EXPECT_EQ(steps()[2].loops, 6);
}

TEST_F(BrainTest, AHappyWitchLaunchesOneFireworkIntoItsJump)
{
    const struct {
        CatSkin skin;
        size_t fireworks;
    } cases[] = {{CatSkin::witch, 1}, {CatSkin::ginger, 0}, {CatSkin::dragonAzure, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(caseName(c.skin));
        brain.setSkin(c.skin);
        // Already standing, the cat needs no standUp, so the jump starts with the event and the
        // 0.15 seconds to the firework count from there.
        putIn(Posture::stand);
        fireworks.clear();
        brain.send(CatEvent::plain(CatEventKind::happy));
        ASSERT_EQ(brain.anim(), jump);
        time.advance(0.149);
        EXPECT_TRUE(fireworks.empty());
        time.advance(0.001);
        EXPECT_EQ(fireworks.size(), c.fireworks);
        ASSERT_TRUE(playOut());
        EXPECT_EQ(fireworks.size(), c.fireworks) << "one, though the jump loops twice";
    }
}

TEST_F(BrainTest, WakingAnAwakeCatStopsWhatItDoesAndRests)
{
    brain.start();
    brain.run(brain.walk(220), Activity::idle);
    ticks(8);
    ASSERT_EQ(brain.anim(), walk);
    const double x = brain.x();
    const int restsBefore = rests;
    // Sent in the middle of the walk, wake drops the current step and the queue and reports one
    // rest; the cat stays at the x it had reached.
    brain.send(CatEvent::plain(CatEventKind::wake));
    EXPECT_FALSE(brain.currentStep());
    EXPECT_EQ(rests, restsBefore + 1);
    EXPECT_EQ(brain.anim(), stand) << "it stood up for the walk";
    time.advance(2);
    EXPECT_EQ(brain.x(), x);
    EXPECT_EQ(time.pendingTasks(), 1) << "only the rest timer";

    putIn(Posture::sleep);
    brain.send(CatEvent::plain(CatEventKind::wake));
    EXPECT_EQ(plan(), (std::vector<CatAnim>{lieDown, stretchSit, stretchSitBack}));
    // The steps are those a poke plays, but here they run as idle and not as a reaction.
    EXPECT_EQ(brain.activity(), Activity::idle);
}

TEST_F(BrainTest, ASleepyCatGoesToItsBedFirst)
{
    brain.setPickedBed(CatBed::house); // bed spot 260, 110 points away
    brain.send(CatEvent::plain(CatEventKind::sleep));
    EXPECT_EQ(plan(), (std::vector<CatAnim>{standUp, run, stop, sitDown, lieDown, sleep}));
    ASSERT_TRUE(playOut());
    EXPECT_EQ(brain.posture(), Posture::sleep);
    EXPECT_EQ(brain.x(), 260);
    EXPECT_TRUE(brain.inBed());
    EXPECT_EQ(sleepChanges, std::vector<bool>{true});

    // Closer than 90 points it walks; lying already, it just falls asleep.
    putIn(Posture::sit);
    // Brings the cat to 210, 50 points from the bed, with a high speed to get there quickly. It
    // ends sitting, which is why the next plan opens with standUp.
    brain.run({{.anim = CatAnim::walk, .moveTo = 210, .speed = 1000, .ends = Posture::sit}}, Activity::idle);
    playOut();
    brain.send(CatEvent::plain(CatEventKind::sleep));
    EXPECT_EQ(plan(), (std::vector<CatAnim>{standUp, walk, sitDown, lieDown, sleep}));
    // The plan above was read but not played, and putIn() replaces it. So the cat lies at 210 and
    // falls asleep there, outside the bed, and the tired case below has the same 50 points to
    // walk.
    putIn(Posture::lie);
    brain.send(CatEvent::plain(CatEventKind::sleep));
    EXPECT_EQ(plan(), (std::vector<CatAnim>{sleep}));

    // A tired cat lies down in bed the same way.
    putIn(Posture::sit);
    brain.send(CatEvent::plain(CatEventKind::tired));
    EXPECT_EQ(plan(), (std::vector<CatAnim>{standUp, walk, sitDown, lieDown, lying}));
}

TEST_F(BrainTest, PlayWithoutABallOnlyTellsTheEvent)
{
    brain.start();
    brain.send(CatEvent::plain(CatEventKind::play));
    EXPECT_EQ(events, std::vector<CatEvent>{CatEvent::plain(CatEventKind::play)});
    EXPECT_FALSE(brain.currentStep());
    // The one task is the rest timer that start() set, so the event neither cancelled it nor added
    // another.
    EXPECT_EQ(time.pendingTasks(), 1) << "the rest goes on undisturbed";
}

TEST_F(BrainTest, AHeroFallingAsleepShootsAWebAQuarterSecondIn)
{
    brain.setSkin(CatSkin::hero);
    brain.send(CatEvent::plain(CatEventKind::sleep));
    // For this skin the way to sleep opens with stretchSit, and the shot is timed from the event:
    // none at 0.249 seconds, one at 0.25.
    ASSERT_EQ(brain.anim(), stretchSit);
    time.advance(0.249);
    EXPECT_TRUE(webShots.empty());
    time.advance(0.001);
    ASSERT_EQ(webShots.size(), 1u);
    // The cat is on screen at x 500 + 150 = 650 and y 800, so the web starts 18 points to its
    // right and 8 further along y.
    EXPECT_EQ(webShots[0].from, (Point{668, 808}));
    ASSERT_TRUE(playOut());
    EXPECT_EQ(brain.posture(), Posture::sleep);
}

} // namespace
