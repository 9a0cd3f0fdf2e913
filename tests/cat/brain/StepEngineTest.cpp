/*
 * Plays scripted step lists through CatBrain on a virtual clock and checks how steps move, turn,
 * end and set off effects, then the state around them: pausing, the home strip, wardrobe, bed and
 * settling. run() drops what was playing and starts the first step at once; ticks() then advances
 * the clock by tenths of a second, and when a step ends the next one queued begins on that same
 * tick. A step's posture is taken only as it ends. The fixture collects haptics, purrs, fires and
 * other signals over a whole test, so lists are cleared where a case needs its own count.
 */
#include "BrainFixture.h"

#include "cat/brain/StepTables.h"
#include "platform/core/Random.h"

#include <QSignalSpy>

#include <tuple>

using Frames = std::vector<std::pair<CatAnim, int>>;

// A pass of four frames lasts four ticks: the first frame shows as soon as run() returns, three
// ticks show the others, and the fourth tick begins the next pass or the next step. Loops of 0 and
// 1 both mean a single pass.
TEST_F(BrainTest, InPlaceStepsPlayEachPassFrameByFrame)
{
    // stretchSit has 4 frames; the step that follows is a still sit.
    const struct {
        int loops;
        bool reversed;
        std::vector<int> shown; // the frame shown first, then after each tick while the step plays
    } cases[] = {
        {0, false, {0, 1, 2, 3}},
        {1, false, {0, 1, 2, 3}},
        {2, false, {0, 1, 2, 3, 0, 1, 2, 3}},
        {1, true, {3, 2, 1, 0}},
        {2, true, {3, 2, 1, 0, 3, 2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "loops " << c.loops << (c.reversed ? " reversed" : ""));
        brain.run({{.anim = CatAnim::stretchSit, .loops = c.loops, .reversed = c.reversed},
                   {.anim = CatAnim::sitTail}},
                  Activity::idle);
        std::vector<int> shown{brain.frameIndex()};
        while (brain.anim() == CatAnim::stretchSit && shown.size() < 20) {
            ticks(1);
            // The last tick already shows a frame of the step that follows, which must not be
            // recorded for this one. The limit of 20 ends the loop if the step does not.
            if (brain.anim() == CatAnim::stretchSit)
                shown.push_back(brain.frameIndex());
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(brain.anim(), CatAnim::sitTail) << "the next step starts on the tick the last one ends";
        EXPECT_EQ(brain.frameIndex(), 0);
    }
}

// A tick moves the cat by twice the speed, but not past the target or the ground: from 100 to 105
// at speed 1 it goes 102, 104 and then only 105, and a target of 400 ends at 270. The step ends on
// the tick that arrives. A walk to the cat's own spot still takes one tick.
TEST_F(BrainTest, WalksMoveTwiceTheirSpeedPerTickAndStopAtTheGroundsEdge)
{
    // The home strip of 300 points runs from 30 to 270.
    const struct {
        double from;
        double to;
        double speed;
        std::vector<double> xs; // after each tick until the step ends
    } cases[] = {
        {100, 105, 1, {102, 104, 105}}, {100, 94, 1, {98, 96, 94}}, {100, 112, 3, {106, 112}},
        {260, 400, 3, {266, 270}},      {40, -50, 3, {34, 30}},     {100, 100, 1, {100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " at " << c.speed);
        brain.run({{.anim = CatAnim::walk, .moveTo = c.from, .speed = 1000, .ends = Posture::stand}},
                  Activity::idle);
        ticks(1);
        ASSERT_EQ(brain.x(), c.from);
        brain.run({{.anim = CatAnim::walk, .moveTo = c.to, .speed = c.speed, .ends = Posture::stand},
                   {.anim = CatAnim::sitDown}},
                  Activity::idle);
        // Checked before any tick, because the cat turns as the step starts. In the last case it
        // has no direction to go in; the walk that set it up, from 30 to 100, has already turned
        // it right.
        EXPECT_EQ(brain.facingRight(), c.to >= c.from);
        std::vector<double> xs;
        while (brain.anim() == CatAnim::walk && xs.size() < 10) {
            ticks(1);
            xs.push_back(brain.x());
        }
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(brain.posture(), Posture::stand);
    }
}

// The chase aims at the cursor's latest position on each tick, moving 2 points at speed 1, and
// goes on until the distance is 14 or less. At 116 the cat is 16 away and still crawling; at 114
// it is within reach, and the next tick leaves it there with the step over.
TEST_F(BrainTest, AChaseFollowsTheCursorUntilWithinReach)
{
    // Reported as near rather than inside, since a cursor inside the panel could start a hunt and
    // replace the step.
    brain.cursor({250, 10}, CursorZone::near);
    brain.run({{.anim = CatAnim::crawl, .speed = 1, .chase = true, .reach = 14}}, Activity::idle);
    ticks(5);
    EXPECT_EQ(brain.x(), 160);
    EXPECT_TRUE(brain.facingRight());
    // The cursor goes behind the cat: it turns and follows.
    brain.cursor({100, 10}, CursorZone::near);
    ticks(1);
    EXPECT_EQ(brain.x(), 158);
    EXPECT_FALSE(brain.facingRight());
    ticks(21);
    EXPECT_EQ(brain.x(), 116);
    ASSERT_TRUE(brain.currentStep());
    ticks(1);
    EXPECT_EQ(brain.x(), 114) << "14 from the cursor is within reach";
    ticks(1);
    EXPECT_FALSE(brain.currentStep());
    EXPECT_EQ(brain.x(), 114);
}

TEST_F(BrainTest, ASinkStepLowersTheCatTwoPointsATick)
{
    brain.run({{.anim = CatAnim::sit, .ends = Posture::sit, .sinkTo = 5}}, Activity::idle);
    std::vector<double> sinks;
    while (brain.currentStep() && sinks.size() < 10) {
        ticks(1);
        sinks.push_back(brain.sink());
    }
    EXPECT_EQ(sinks, (std::vector<double>{2, 4, 5}));
}

// The ticker is not restarted by the event. The reaction begins at 0.15 s, halfway between two
// ticks, so its first frame shows for only 0.05 s before the tick at 0.2 s brings the second.
TEST_F(BrainTest, AnEventMidStepDropsItWithoutItsPostureAndKeepsTheFrameBeat)
{
    brain.run({{.anim = CatAnim::lieDown, .ends = Posture::lie}}, Activity::idle);
    const double started = time.uptime();
    ticks(1);
    time.advance(0.05);
    brain.send(CatEvent::plain(CatEventKind::meow));
    EXPECT_EQ(brain.posture(), Posture::sit) << "the dropped step's posture is not taken";
    EXPECT_EQ(brain.anim(), CatAnim::standUp) << "the reaction starts at once";
    EXPECT_EQ(brain.frameIndex(), 0);
    time.advance(0.049);
    EXPECT_EQ(brain.frameIndex(), 0);
    time.advance(0.002);
    EXPECT_EQ(brain.frameIndex(), 1) << "the next frame comes on the old beat, 0.2 s after the start";
    EXPECT_NEAR(time.uptime() - started, 0.201, 1e-9);
}

// Two sleep steps and two lying steps run back to back, so a report per step would give more than
// two entries; only the change into sleep and the change out of it count.
TEST_F(BrainTest, SleepChangesAreReportedOnlyWhenSleepBeginsOrEnds)
{
    brain.run({{.anim = CatAnim::lieDown, .ends = Posture::lie},
               {.anim = CatAnim::sleep, .ends = Posture::sleep},
               {.anim = CatAnim::sleep, .ends = Posture::sleep},
               {.anim = CatAnim::lying, .ends = Posture::lie},
               {.anim = CatAnim::lying, .ends = Posture::lie}},
              Activity::idle);
    ASSERT_TRUE(playOut());
    EXPECT_EQ(sleepChanges, (std::vector<bool>{true, false}));
}

TEST_F(BrainTest, AStepStartsWithItsTurnHapticAndMood)
{
    // The cursor is to the left of the cat and faceX to its right, so the two turning rules
    // disagree and the facing shows which was applied last.
    brain.cursor({40, 10}, CursorZone::near);
    // faceX, the last turning rule, wins over facing the cursor.
    brain.run({{.anim = CatAnim::swipe,
                .mood = CatMood::alert,
                .faceCursor = true,
                .haptic = CatHaptic::tap,
                .faceX = 200}},
              Activity::idle);
    EXPECT_TRUE(brain.facingRight());
    EXPECT_EQ(haptics, (std::vector<CatHaptic>{CatHaptic::tap}));
    EXPECT_EQ(brain.mood(), CatMood::alert);
    EXPECT_EQ(moods, (std::vector<CatMood>{CatMood::alert}));
    // A step without a mood is calm, or asleep in the sleep posture.
    ticks(4);
    EXPECT_EQ(brain.mood(), CatMood::calm);
    putIn(Posture::sleep);
    brain.run({{.anim = CatAnim::sleep}}, Activity::idle);
    EXPECT_EQ(brain.mood(), CatMood::asleep);
}

TEST_F(BrainTest, ARepeatedHapticComesEveryNTicks)
{
    brain.run({{.anim = CatAnim::swipe, .loops = 2, .haptic = CatHaptic::tap, .hapticEvery = 3}},
              Activity::idle);
    ASSERT_EQ(haptics.size(), 1u) << "one as it starts";
    std::vector<int> at{0};
    haptics.clear();
    // The list is emptied after each tick, so anything in it came on that very tick. The haptic at
    // the start counts as tick 0, and the repeats follow at 3 and 6.
    for (int tick = 1; tick <= 7; ++tick) {
        ticks(1);
        if (!haptics.empty())
            at.push_back(tick);
        haptics.clear();
    }
    EXPECT_EQ(at, (std::vector<int>{0, 3, 6}));
}

TEST_F(BrainTest, APettedStepPlaysUntilThePettingLapses)
{
    brain.run({{.anim = CatAnim::sitTail, .whilePetted = true}}, Activity::purr);
    ticks(11);
    EXPECT_FALSE(brain.currentStep()) << "no petting since long before";

    brain.cursor({150, 10}, CursorZone::onCat);
    // With the first report at 150 these travel 10 + 20 + 20 + 20 = 70 points. The 60 points are
    // passed only on the last one, where the purring begins.
    for (double x : {160, 140, 160, 140})
        brain.cursor({x, 10}, CursorZone::onCat);
    ASSERT_EQ(brain.activity(), Activity::purr);
    // One more stroke between two ticks.
    time.advance(0.05);
    brain.cursor({160, 10}, CursorZone::onCat);
    const double lastStroke = time.uptime();
    // The stroke falls halfway between two ticks, so ticks come 0.05, 0.15 and so on after it, and
    // the first past 1.2 s comes at 1.25. The loop advances 0.1 s at a time from the stroke and
    // first sees the step gone at 1.3.
    while (brain.currentStep() && time.uptime() - lastStroke < 5)
        ticks(1);
    EXPECT_NEAR(time.uptime() - lastStroke, 1.3, 1e-6) << "ends on the first tick more than 1.2 s after";
    EXPECT_GE(brain.effectTick(), 12) << "the purring effect advanced on every tick";
}

// Effects run on their own timers rather than on frames: 0.15 and 0.25 s fall between two ticks.
// Each count is read a millisecond early and again at the due time, so an effect that comes too
// soon fails as well as one that comes late.
TEST_F(BrainTest, DelayedEffectsFireTheirTimeAfterTheStepStarts)
{
    brain.setSkin(CatSkin::dragonRuby);
    brain.cursor({250, 10}, CursorZone::near);
    const struct {
        const char* name;
        CatStep step;
        double delay;
        std::function<size_t()> count;
    } cases[] = {
        {"snap", {.anim = CatAnim::faceLoop, .snap = true}, 0.15, [this] { return size_t(snaps); }},
        {"push", {.anim = CatAnim::swipeHigh, .push = true}, 0.2, [this] { return size_t(pushes); }},
        {"web shot",
         {.anim = CatAnim::stretchSit, .webShot = true},
         0.25,
         [this] { return webShots.size(); }},
        {"fire",
         {.anim = CatAnim::swipe, .faceCursor = true, .fire = true},
         0.1,
         [this] { return fires.size(); }},
        {"firework", {.anim = CatAnim::jump, .firework = true}, 0.15, [this] { return fireworks.size(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        brain.run({c.step}, Activity::reaction);
        time.advance(c.delay - 0.001);
        EXPECT_EQ(c.count(), 0u);
        time.advance(0.001);
        EXPECT_EQ(c.count(), 1u);
        playOut();
    }
    // At home, facing right: the web leaves 18 points ahead, 8 up; the
    // dragon's mouth is 22 ahead, 28 up; the cursor low in the panel is 12 up.
    EXPECT_EQ(webShots[0].from, (Point{500 + 150 + 18, 808}));
    EXPECT_TRUE(webShots[0].facingRight);
    EXPECT_EQ(fires[0].from, (Point{672, 828}));
    EXPECT_EQ(fires[0].to, (Point{750, 812}));
    // The strip's origin is at 500, 800 and y grows upwards. The firework leaves 12 points ahead
    // of the cat at 650 and 16 up, and heads for a point 90 ahead and 130 below the origin's
    // height.
    EXPECT_EQ(fireworks[0].from, (Point{662, 816}));
    EXPECT_EQ(fireworks[0].to, (Point{740, 670}));
}

// The cursor has to be more than 8 points beyond the mouth on the side the cat faces. Facing
// right, 181 is at 681 on screen, 9 past the mouth at 672, and draws fire; 180 is only 8 past and
// does not. Facing left, 119 and 120 are the same two distances from 628.
TEST_F(BrainTest, FireIsBreathedOnlyAtACursorAheadOfTheMouth)
{
    brain.setSkin(CatSkin::dragonAzure);
    // The mouth is at 672 facing right, 628 facing left.
    const struct {
        double cursorX; // in the strip; the screen x is 500 more
        double faceX;
        bool high;
        bool breathes;
        double targetY;
    } cases[] = {
        {250, 300, false, true, 812}, {250, 300, true, true, 846}, {181, 300, false, true, 812},
        {180, 300, false, false, 0},  {60, 300, false, false, 0},  {60, 0, false, true, 812},
        {119, 0, false, true, 812},   {120, 0, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cursor " << c.cursorX << " facing " << c.faceX);
        fires.clear();
        brain.cursor({c.cursorX, c.high ? 50.0 : 10.0}, CursorZone::near);
        brain.run({{.anim = CatAnim::swipe, .faceX = c.faceX, .fire = true}}, Activity::reaction);
        // The fire comes a while after the step starts, so the step has to be played out before
        // counting.
        playOut();
        ASSERT_EQ(fires.size(), c.breathes ? 1u : 0u);
        if (c.breathes) {
            EXPECT_EQ(fires[0].to, (Point{500 + c.cursorX, c.targetY}));
        }
    }
    // A coat without a mouth of fire breathes nothing.
    brain.setSkin(CatSkin::ginger);
    // The last case of the table breathed nothing, so the list is already empty and any entry
    // would come from this step.
    brain.run({{.anim = CatAnim::swipe, .faceX = 300, .fire = true}}, Activity::reaction);
    playOut();
    EXPECT_EQ(fires.size(), 0u);
}

TEST_F(BrainTest, PauseHoldsAWalkAndResumeGoesOnFromThere)
{
    brain.run(brain.walk(200), Activity::idle);
    ticks(3); // standUp
    ticks(3);
    const double x = brain.x();
    ASSERT_GT(x, 150);
    // Pausing keeps the step and the position but cancels the timers, so a minute on the clock
    // changes nothing. After resume() the walk goes on at its 2 points a tick to the original
    // target.
    brain.pause();
    EXPECT_EQ(time.pendingTasks(), 0) << "no timer runs while paused";
    time.advance(60);
    EXPECT_EQ(brain.x(), x);
    brain.send(CatEvent::plain(CatEventKind::meow));
    brain.cursor({10, 10}, CursorZone::inside);
    EXPECT_TRUE(events.empty()) << "a paused cat takes no events";
    EXPECT_EQ(brain.anim(), CatAnim::walk);

    brain.resume();
    ticks(1);
    EXPECT_EQ(brain.x(), x + 2);
    ASSERT_TRUE(playOut());
    EXPECT_EQ(brain.x(), 200);
    EXPECT_EQ(brain.posture(), Posture::sit);
}

TEST_F(BrainTest, ResumeWithNothingPlayingRests)
{
    brain.start();
    // Read after start(), whose own rest would otherwise be counted. Pausing cancels that rest, so
    // resuming with no step to continue has to begin a new one, or no timer would be left to wake
    // the cat.
    const int before = rests;
    brain.resume();
    EXPECT_EQ(rests, before) << "resume does nothing unless paused";
    brain.pause();
    brain.resume();
    EXPECT_EQ(rests, before + 1);
    EXPECT_EQ(time.pendingTasks(), 1) << "only the rest timer";
}

TEST_F(BrainTest, ARestingCatNeitherTicksNorRedraws)
{
    brain.start();
    QSignalSpy changes(&brain, &CatBrain::changed);
    // The shortest rest awake is 4 s, so 3.9 s stays inside it whatever length was drawn.
    time.advance(3.9);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(time.pendingTasks(), 1);
    // Writing what is already there notifies nobody either.
    brain.setSkin(CatSkin::ginger);
    brain.setHidden(false);
    brain.setAreaWidth(300);
    EXPECT_EQ(changes.count(), 0);
}

// The range ends 30 short of the width, but not below 30, and begins at 30 plus the reserve, but
// not beyond its end; the bed is 8 before the end. For width 80 and reserve 40 that is an end of
// 50 and a start of 70, pulled back to 50. The middle is half the width and ignores the reserve.
TEST_F(BrainTest, TheHomeStripKeepsItsMarginsAndReserve)
{
    const struct {
        double width;
        double reserve;
        double minX, maxX, bedX, x;
    } cases[] = {
        {300, 0, 30, 270, 262, 150},
        {300, 40, 70, 270, 262, 150},
        {0, 0, 30, 30, 22, 0},
        // Narrower than its reserves: one spot, never a crossed range.
        {80, 40, 50, 50, 42, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " reserve " << c.reserve);
        CatBrain fresh(time, time, random);
        fresh.setAreaWidth(c.width, c.reserve);
        EXPECT_EQ(fresh.home().minX, c.minX);
        EXPECT_EQ(fresh.home().maxX, c.maxX);
        EXPECT_LE(fresh.home().minX, fresh.home().maxX);
        EXPECT_EQ(fresh.bedX(), c.bedX);
        EXPECT_EQ(fresh.x(), c.x) << "placed in the middle the first time";
        EXPECT_EQ(fresh.ground(), fresh.home());
        // The first call places the cat without clamping, so at width 0 it stands at 0, outside
        // the range. Repeating the call, even with the same numbers, brings it in to 30.
        fresh.setAreaWidth(c.width, c.reserve);
        EXPECT_EQ(fresh.x(), fresh.home().clamp(c.x)) << "kept inside later";
    }
    // Narrowing the strip moves the cat in; the origin follows the tongue.
    brain.setAreaWidth(200);
    EXPECT_EQ(brain.x(), 150);
    brain.setAreaWidth(120);
    EXPECT_EQ(brain.x(), 90);
    brain.setHomeOrigin({10, 20});
    EXPECT_EQ(brain.screenPoint(), (Point{100, 20}));
}

// A coat can override the picked hat or bed without replacing the pick. The hero case comes after
// the dragon on purpose: the crown and the box show again, so they were kept all along.
TEST_F(BrainTest, TheWardrobeFollowsTheCoat)
{
    brain.setPickedHat(CatHat::crown);
    brain.setPickedBed(CatBed::box);
    const struct {
        CatSkin skin;
        CatHat hat;
        CatBed bed;
    } cases[] = {
        {CatSkin::ginger, CatHat::crown, CatBed::box},
        {CatSkin::witch, CatHat::witch, CatBed::box},
        {CatSkin::dragonEmerald, CatHat::none, CatBed::hoard},
        {CatSkin::hero, CatHat::crown, CatBed::box},
    };
    for (const auto& c : cases) {
        brain.setSkin(c.skin);
        EXPECT_EQ(brain.hat(), c.hat) << caseName(c.skin);
        EXPECT_EQ(brain.bed(), c.bed) << caseName(c.skin);
    }
    brain.setNeck(CatNeck::bowtie);
    brain.setWear(CatWear::scarf);
    EXPECT_EQ(brain.neck(), CatNeck::bowtie);
    EXPECT_EQ(brain.wear(), CatWear::scarf);
}

// In bed means lying or sleeping less than 4 points from the spot at 260: 256.1 counts and 256
// does not. The last case leaves the cat standing on the spot, which the check after the loop
// builds on.
TEST_F(BrainTest, TheCatIsInBedOnlyLyingAtItsBedSpot)
{
    brain.setPickedBed(CatBed::pillow); // bedX 262: the spot is 260
    const struct {
        double x;
        Posture posture;
        bool inBed;
    } cases[] = {
        {260, Posture::lie, true},  {263.9, Posture::sleep, true}, {256.1, Posture::lie, true},
        {256, Posture::lie, false}, {260, Posture::sit, false},    {260, Posture::stand, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << caseName(c.posture));
        brain.run({{.anim = CatAnim::walk, .moveTo = c.x, .speed = 1000}}, Activity::idle);
        playOut();
        putIn(c.posture);
        EXPECT_EQ(brain.inBed(), c.inBed);
    }
    // Lying down at the spot counts as in bed from the step's start.
    ASSERT_FALSE(brain.inBed());
    brain.run({{.anim = CatAnim::lieDown, .ends = Posture::lie}}, Activity::idle);
    EXPECT_TRUE(brain.inBed());
    brain.setPickedBed(CatBed::none);
    EXPECT_FALSE(brain.inBed());
}

TEST_F(BrainTest, CurrentFrameIsTheCellOfTheFrameShown)
{
    EXPECT_EQ(brain.currentFrame(), frames(CatAnim::sit)[0]);
    brain.run({{.anim = CatAnim::hurt}}, Activity::idle); // two frames
    ticks(1);
    EXPECT_EQ(brain.currentFrame(), frames(CatAnim::hurt)[1]);
    // Played backwards, a step begins at its last frame, which for the eight frames of sleep is
    // index 7.
    brain.run({{.anim = CatAnim::sleep, .reversed = true}}, Activity::idle);
    EXPECT_EQ(brain.currentFrame(), frames(CatAnim::sleep)[7]);
}

TEST_F(BrainTest, CalmAtHomeOnlyWhenIdleSittingOrStandingWithNothingQueued)
{
    brain.start();
    EXPECT_TRUE(brain.isCalmAtHome());
    brain.setHidden(true);
    EXPECT_FALSE(brain.isCalmAtHome());
    brain.setHidden(false);
    brain.pause();
    EXPECT_FALSE(brain.isCalmAtHome());
    brain.resume();
    brain.send(CatEvent::plain(CatEventKind::meow));
    EXPECT_FALSE(brain.isCalmAtHome()) << "a reaction";
    ASSERT_TRUE(playOut());
    EXPECT_TRUE(brain.isCalmAtHome());
    brain.run({{.anim = CatAnim::stretchSit}, {.anim = CatAnim::sitTail}}, Activity::idle);
    EXPECT_FALSE(brain.isCalmAtHome()) << "steps queued";
    putIn(Posture::lie);
    EXPECT_FALSE(brain.isCalmAtHome()) << "lying";
}

// The lying steps are dropped before their posture is taken, so the cat is still asleep when
// settle() runs. It therefore has to report the end of sleep as well as change the posture and
// clear the queue.
TEST_F(BrainTest, SettleSitsTheCatDownAtOnceAndWakesASleeper)
{
    brain.start();
    putIn(Posture::sleep);
    brain.run(joined({lieAwhileSteps}), Activity::idle);
    brain.settle();
    EXPECT_FALSE(brain.currentStep());
    EXPECT_TRUE(brain.queuedSteps().empty());
    EXPECT_EQ(brain.posture(), Posture::sit);
    EXPECT_EQ(brain.anim(), CatAnim::sit);
    EXPECT_EQ(brain.mood(), CatMood::calm);
    EXPECT_EQ(sleepChanges.back(), false);
    EXPECT_EQ(time.pendingTasks(), 0) << "no rest begins: the cat is about to be paused";
}

// With virtual time and seeded draws, a life depends on the seed alone. The trace takes a row at
// each change signal and is compared exactly, doubles included, so a choice that relied on real
// time or on another source of chance would show up as a difference.
TEST(CatBrainReplay, TheSameSeedLivesTheSameLife)
{
    const auto life = [](std::uint64_t seed) {
        VirtualTime time;
        SeededRandom random(seed);
        CatBrain brain(time, time, random);
        brain.setAreaWidth(260);
        brain.setPickedBed(CatBed::box);
        std::vector<std::tuple<double, CatAnim, int, double, CatMood>> trace;
        QObject::connect(&brain, &CatBrain::changed, [&] {
            trace.emplace_back(time.uptime(), brain.anim(), brain.frameIndex(), brain.x(), brain.mood());
        });
        brain.start();
        // Each minute gives the cat 50 s to itself and 10 s with the cursor inside, at a new place
        // and every third time high up, so that hunts of different kinds enter the trace along
        // with the idle choices.
        for (int minute = 0; minute < 30; ++minute) {
            time.advance(50);
            brain.cursor({30.0 + minute * 7, minute % 3 == 0 ? 50.0 : 10.0}, CursorZone::inside);
            time.advance(10);
            brain.cursor({0, 10}, CursorZone::far);
        }
        return trace;
    };
    const auto first = life(7);
    // Two empty traces would be equal as well, so the length is checked first. The other seed then
    // shows that the draws really shape the life.
    EXPECT_GT(first.size(), 500u);
    EXPECT_EQ(life(7), first);
    EXPECT_NE(life(8), first);
}
