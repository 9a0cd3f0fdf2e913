/*
 * Flies the cat between home and other grounds and checks how many ticks a hop takes, at what
 * pace, along which path and with which pictures. A test picks the costume, sends the cat out and
 * then moves the test clock by hand; hopPoint() holds a value while the cat is in the air, so the
 * loops wait on it for both take-off and landing. Some tests use the fixture's brain and the lists
 * filled by its callbacks, others build their own brain on the same clock and random source. The
 * later tests cover the hero's thread, fireworks and fire.
 */
#include "OutingFixture.h"

#include <cmath>
#include <map>

namespace {

using enum CatAnim;

// The cat leaves home over the strip's right end, at screen (770, 800).
constexpr Point takeOff{770, 800};

// A ground too narrow for a stroll whose x = 0 lies `dx`, `dy` from the take-off point.
CatGround landingAt(double dx, double dy, double width = 40)
{
    // Screen y grows upward, so a negative `dy` lies below home: landingAt(600, -200) puts x = 0
    // at (1370, 600).
    return {{takeOff.x + dx, takeOff.y + dy}, 0, width, 0};
}

// The two helpers share the hop under way: leaveFor() stops as soon as it begins, and flightTime()
// carries on from there to the landing.
class HopTest : public OutingTest {
protected:
    // Dresses the cat, starts it and sends it out to `ground`, until the hop is in the air.
    void leaveFor(CatSkin skin, const CatGround& ground, double landX = 0)
    {
        brain.setSkin(skin);
        brain.start();
        brain.roamWalk(ground, landX, 100);
        // A failed ASSERT here leaves only this helper, not the test that called it.
        ASSERT_TRUE(until([&] { return brain.hopPoint().has_value(); }));
    }

    // Advances in steps of a millisecond until the hop lands; the seconds it took.
    double flightTime()
    {
        // With no hop in the air the loop is skipped and the result is 0. Otherwise the result may
        // be up to a millisecond too long, which the callers' tolerances allow for.
        const double start = time.uptime();
        while (brain.hopPoint())
            time.advance(0.001);
        return time.uptime() - start;
    }
};

// The length of a flight is its tick count times its tick: the long jump takes 16 × 0.1 = 1.6 s,
// the long glide 90 / 30 = 3 s. Both factors are checked, the ticks through hopFrames() and the
// product through the clock.
TEST_F(HopTest, EachCostumeFliesItsOwnWayForItsNumberOfTicks)
{
    // The rows sit on both sides of the limits. A guardian glides when the target lies 81 points
    // lower but hooks at 80, and the hook upward starts on frame 1 of fly instead of frame 0. The
    // short and long rows of a costume give different tick counts, with a middle row between them
    // for most.
    const struct {
        const char* what;
        CatSkin skin;
        double dx, dy;
        int frames;
        CatAnim anim;
        int frame;
        double interval;
    } cases[] = {
        {"a short jump", CatSkin::ginger, 20, 0, 6, jumpUp, 0, 0.1},
        {"a jump of 300", CatSkin::ginger, 300, 0, 10, jumpUp, 0, 0.1},
        {"a long jump", CatSkin::ginger, 600, -200, 16, jumpUp, 0, 0.1},
        {"a glide just deep enough", CatSkin::guardian, 0, -81, 30, glide, 0, 1.0 / 30},
        {"a glide of 360", CatSkin::guardian, 300, -200, 60, glide, 0, 1.0 / 30},
        {"a long glide", CatSkin::guardian, 600, -600, 90, glide, 0, 1.0 / 30},
        {"a drop of 80 is a hook", CatSkin::guardian, 0, -80, 12, fly, 0, 1.0 / 30},
        {"a hook going up", CatSkin::guardian, 100, 100, 12, fly, 1, 1.0 / 30},
        {"a long hook", CatSkin::guardian, 500, 0, 30, fly, 0, 1.0 / 30},
        {"a short broom ride", CatSkin::witch, 100, 0, 30, broom, 0, 1.0 / 30},
        {"a broom ride of 400", CatSkin::witch, 400, 0, 57, broom, 0, 1.0 / 30},
        {"a long broom ride", CatSkin::witch, 700, 0, 75, broom, 0, 1.0 / 30},
        {"a short swing", CatSkin::hero, 100, 0, 30, fly, 0, 1.0 / 30},
        {"a swing of 300", CatSkin::hero, 300, 0, 37, fly, 0, 1.0 / 30},
        {"a long swing", CatSkin::hero, 700, 0, 66, fly, 0, 1.0 / 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new brain for each row, because the hero alternates between a swing and a straight
        // hop: with a shared one the swing of 300 would come second and take 10 ticks instead of
        // 37.
        CatBrain cat(time, time, random);
        cat.setHomeOrigin({500, 800});
        // This gives a strip from 30 to 270, whose right end is at screen x 500 + 270 = 770, the
        // take-off point.
        cat.setAreaWidth(300);
        cat.setSkin(c.skin);
        cat.start();
        std::vector<CatGround> landed;
        cat.onLanded = [&](const CatGround& g) { landed.push_back(g); };
        const CatGround target = landingAt(c.dx, c.dy);
        cat.roamWalk(target, 0, 100);
        // The cat first has to get from 150 to the end of the strip, so the hop does not start
        // with the call.
        while (!cat.hopPoint())
            time.advance(0.001);
        EXPECT_EQ(*cat.hopPoint(), takeOff);
        EXPECT_EQ(cat.hopFrames(), c.frames);
        EXPECT_EQ(cat.anim(), c.anim);
        EXPECT_EQ(cat.frameIndex(), c.frame);
        EXPECT_EQ(cat.place(), CatPlace::out) << "out from the first frame of the jump";
        const double start = time.uptime();
        while (cat.hopPoint())
            time.advance(0.001);
        // The 0.002 covers the millisecond steps at both ends of the measurement; the tenth of a
        // tick is far too little to hide a missing or extra tick.
        EXPECT_NEAR(time.uptime() - start, c.frames * c.interval, c.interval / 10 + 0.002);
        EXPECT_EQ(landed, std::vector<CatGround>{target});
        // No stroll follows on a ground this narrow, so the cat still stands on the spot where it
        // landed.
        EXPECT_EQ(cat.screenPoint(), target.origin);
    }
}

// A flight of n ticks shows n + 1 pictures, since the take-off counts too: 7 for the jump of six,
// 13 for the hook of twelve.
TEST_F(HopTest, TheFramesOfAFlightFollowItsPath)
{
    const struct {
        const char* what;
        CatSkin skin;
        double dx, dy;
        std::vector<std::pair<CatAnim, int>> shown; // from the take-off to the landing, tick by tick
    } cases[] = {
        {"a plain jump of six ticks", CatSkin::ginger, 20, 0,
         {{jumpUp, 0}, {jumpUp, 1}, {jumpUp, 2}, {jumpDown, 0}, {jumpDown, 1}, {jumpDown, 2}, {jumpDown, 3}}},
        {"a hook of twelve going up", CatSkin::guardian, 100, 100,
         {{fly, 1}, {fly, 1}, {fly, 1}, {fly, 1}, {fly, 1}, {fly, 1}, {fly, 1}, {fly, 1}, {fly, 1}, {fly, 1},
          {fly, 1}, {jumpDown, 2}, {jumpDown, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CatBrain cat(time, time, random);
        cat.setHomeOrigin({500, 800});
        cat.setAreaWidth(300);
        cat.setSkin(c.skin);
        std::vector<std::pair<CatAnim, int>> shown;
        std::vector<Point> path;
        // A move may be told twice on one tick (a step that starts right after another ended).
        cat.onOutMove = [&](Point p) {
            // Compares positions only, so of two reports from the same point the first one's
            // picture is kept.
            if (!path.empty() && path.back() == p)
                return;
            shown.emplace_back(cat.anim(), cat.frameIndex());
            path.push_back(p);
        };
        cat.start();
        cat.roamWalk(landingAt(c.dx, c.dy), 0, 100);
        while (!cat.hopPoint())
            time.advance(0.001);
        // Stops at the landing, so that nothing the cat does afterwards gets into the list.
        while (cat.hopPoint())
            time.advance(0.001);
        EXPECT_EQ(shown, c.shown);
        if (c.skin == CatSkin::ginger) {
            // The arc peaks 0.1 × 20 + 26 = 28 points above the line at its middle.
            double top = 0;
            // Take-off and landing are equally high here, so the height above the take-off is the
            // height above the line. Six ticks put the third exactly at the middle, which is why
            // the peak can be compared without a tolerance.
            for (const Point& p : path)
                top = std::max(top, p.y - takeOff.y);
            EXPECT_DOUBLE_EQ(top, 28);
        }
    }
}

// Every hop here covers 300 points, so a different tick count can come only from the alternation
// and not from the distance.
TEST_F(HopTest, TheHeroSwingsFirstAndThenAlternates)
{
    const CatGround first = landingAt(300, 0);
    const CatGround second = landingAt(600, 0);
    leaveFor(CatSkin::hero, first);
    EXPECT_EQ(brain.hopFrames(), 37) << "a swing";
    EXPECT_NEAR(flightTime(), 37.0 / 30, 0.012);
    std::vector<int> frames;
    for (const CatGround* g : {&second, &first, &second}) {
        // A new hop is taken only from a cat that is ready for one, so each round waits for that
        // after the last landing.
        ASSERT_TRUE(until([&] { return brain.canHop(); }));
        brain.roamHop(brain.x(), *g, 0);
        ASSERT_TRUE(until([&] { return brain.hopPoint().has_value(); }));
        frames.push_back(brain.hopFrames());
        // Called only to let the hop land; its length must be read before this, while the hop is
        // under way.
        flightTime();
    }
    // 300 points: a straight web hop of 10 ticks, then swings of 37.
    EXPECT_EQ(frames, (std::vector<int>{10, 37, 10}));
}

// The swing ticks at 1/30 s and the hop after it at 0.1 s. A timer left at the fast pace would
// show up as gaps of a third of the right length.
TEST_F(HopTest, TheFrameTimerGoesBackToATenthAfterASmoothFlight)
{
    // Each move while out, with the length of the hop under way.
    std::vector<std::pair<int, double>> moves;
    brain.onOutMove = [&](Point) { moves.emplace_back(brain.hopFrames(), time.uptime()); };
    leaveFor(CatSkin::hero, landingAt(300, 0));
    // Called in mid-flight: the swing still lands, and the way home follows at once.
    brain.roamComeHome();
    ASSERT_TRUE(comeHome());
    // The swing (37 ticks at 1/30 s), then straight home (10 ticks at 0.1 s) the moment it landed.
    std::map<int, std::vector<double>> byHop;
    // The two hops differ in length, so the tick count is enough to tell their moves apart.
    for (const auto& [frames, at] : moves)
        byHop[frames].push_back(at);
    ASSERT_EQ(byHop.size(), 2u);
    for (const auto& [frames, times] : byHop) {
        SCOPED_TRACE(frames);
        const double interval = frames == 37 ? 1.0 / 30 : 0.1;
        ASSERT_GE(times.size(), 9u);
        // Begins with the gap between the second and third move; the first gap of a hop is not
        // held to the interval.
        for (std::size_t i = 2; i < times.size(); ++i)
            EXPECT_NEAR(times[i] - times[i - 1], interval, interval / 10) << i;
    }
    EXPECT_EQ(placeChanges, (std::vector<CatPlace>{CatPlace::out, CatPlace::home}));
}

TEST_F(HopTest, ALandingOutsideTheGroundLandsAtItsNearestEnd)
{
    const CatGround target = landingAt(200, 0);
    // The ground runs from 0 to 40, so 100 becomes 40 (screen x 970 + 40 = 1010) and -50 becomes 0
    // (screen x 970).
    for (const auto& [landX, expected] : {std::pair{100.0, 40.0}, std::pair{-50.0, 0.0}}) {
        SCOPED_TRACE(landX);
        brain.snapHome();
        // Without this the second round would see the first round's landing and stop waiting at
        // once.
        landings.clear();
        brain.start();
        brain.roamWalk(target, landX, 100);
        ASSERT_TRUE(until([&] { return !landings.empty(); }));
        EXPECT_EQ(brain.x(), expected);
        EXPECT_EQ(brain.screenPoint(), (Point{target.origin.x + expected, target.origin.y}));
    }
}

// Two limits are checked. A ride that starts at home may not rise above home; one between low
// windows may rise by a fifth of the distance above the higher end.
TEST_F(HopTest, TheBroomClimbsNoHigherThanHomeOrItsBoundAboveTheHigherEnd)
{
    // From home down to a window: the curve stays at home's height.
    leaveFor(CatSkin::witch, landingAt(600, -300));
    double top = -1e9;
    while (brain.hopPoint()) {
        // Sampled every 1/30 s, the tick of a broom ride.
        top = std::max(top, brain.hopPoint()->y);
        time.advance(1.0 / 30);
    }
    EXPECT_LE(top, takeOff.y + 1e-9);

    // Between two low windows 400 apart: at most 0.2 × 400 = 80 above them, below home.
    const CatGround low{{900, 300}, 0, 40, 0};
    const CatGround lowFar{{1300, 300}, 0, 40, 0};
    brain.snapHome();
    brain.roamWalk(low, 0, 100);
    ASSERT_TRUE(until([&] { return brain.canHop(); }));
    brain.roamHop(0, lowFar, 0);
    ASSERT_TRUE(until([&] { return brain.hopPoint().has_value(); }));
    EXPECT_EQ(brain.hopFrames(), 57);
    // Forget the first ride, whose top at home's height would break the bound of 380.
    top = -1e9;
    while (brain.hopPoint()) {
        top = std::max(top, brain.hopPoint()->y);
        time.advance(1.0 / 30);
    }
    EXPECT_LE(top, 380);
    EXPECT_GT(top, 350) << "it does climb";
}

TEST_F(HopTest, TheThreadIsReportedOnlyWhenItChanges)
{
    // A plain cat's hop has no thread.
    leaveFor(CatSkin::ginger, landingAt(300, 0));
    flightTime();
    EXPECT_TRUE(webs.empty());
    brain.snapHome();

    // The hero's swing: a line from the landing point to the paw while it flies.
    brain.setSkin(CatSkin::hero);
    brain.roamWalk(landingAt(300, 0), 0, 100);
    ASSERT_TRUE(until([&] { return brain.hopPoint().has_value(); }));
    ASSERT_FALSE(webs.empty());
    ASSERT_TRUE(webs.back());
    const Point to{takeOff.x + 300, takeOff.y};
    EXPECT_EQ(webs.back()->anchor, (Point{to.x, to.y + 1}));
    // Frame 0 of fly, facing right: paw pixel (28, 21) of the 32-pixel cell.
    EXPECT_EQ(webs.back()->hand, (Point{takeOff.x + 25, takeOff.y + 21}));
    flightTime();
    // The end of the thread is itself a report, one without a line, so a listener knows when to
    // take the line away.
    ASSERT_TRUE(webs.back() == std::nullopt) << "gone once the cat no longer flies";
    const std::size_t reports = webs.size();
    for (std::size_t i = 1; i < reports; ++i)
        EXPECT_NE(webs[i], webs[i - 1]) << "reported again unchanged at " << i;
    time.advance(5);
    EXPECT_EQ(webs.size(), reports);
}

TEST_F(HopTest, TheHeroDanglesOnItsThreadBelowADeepWindow)
{
    // Only 40 points wide, so no stroll delays the rest; the last value gives the room below that
    // the cat needs to hang.
    const CatGround deep{{900, 600}, 0, 40, 200};
    brain.setSkin(CatSkin::hero);
    brain.start();
    brain.roamWalk(deep, 20, 100);
    ASSERT_TRUE(until([&] { return !landings.empty() && !brain.currentStep(); }));
    // The rest, then the dangle chance (0.3) and the depth draw (60 + 0.5 × 60).
    random = ScriptedRandom{0.1, 0.5};
    // A rest outside lasts two to five seconds, so six are enough for the decision to fall.
    ASSERT_TRUE(until([&] { return brain.onThread(); }, 6));
    EXPECT_FALSE(brain.canHop());
    EXPECT_FALSE(brain.canTrickOutside());
    ASSERT_TRUE(until([&] { return brain.dangle() == 90; }));
    // The thread hangs 7 points to the right of the cat's x, from the ground line at 600 down to
    // 600 - 90 = 510. The cat's own point lies another 64 lower, at 446.
    const double x = 900 + brain.x() + 7;
    EXPECT_EQ(brain.web(), (WebLine{{x, 600}, {x, 510}}));
    EXPECT_EQ(brain.screenPoint(), (Point{900 + brain.x(), 600 - 90 - 64}));
    ASSERT_TRUE(until([&] { return brain.anim() == jump; }));
    EXPECT_EQ(brain.dangle(), 0);
    EXPECT_EQ(brain.web(), std::nullopt);
    EXPECT_EQ(webs.back(), std::nullopt);
    ASSERT_TRUE(until([&] { return brain.canHop(); }));
}

// For a point 100 below the line the thread gets 79, ending 21 short of it, and the speed is an
// eighth of that, 9.875. Only 10 below, the length stops at 0 instead of going negative and the
// speed stays at 4.
TEST_F(HopTest, AHeroDropHangsDownToThePointAtAPaceForItsLength)
{
    const StepList drop = brain.heroDrop({0, 500}, 600);
    ASSERT_EQ(drop.size(), 3u);
    EXPECT_EQ(drop[0], (CatStep{.anim = hang,
                                .ends = Posture::stand,
                                .faceCursor = true,
                                .dangleTo = 79,
                                .dangleSpeed = 79.0 / 8}));
    EXPECT_EQ(drop[2], (CatStep{.anim = hangSwipe, .ends = Posture::stand, .faceCursor = true,
                                .haptic = CatHaptic::tap}));
    EXPECT_EQ(brain.heroDrop({0, 590}, 600)[0].dangleTo, 0);
    EXPECT_EQ(brain.heroDrop({0, 590}, 600)[0].dangleSpeed, 4);
}

TEST_F(HopTest, FireworksAndFireAimByWhereTheCatIs)
{
    brain.setSkin(CatSkin::witch);
    brain.start();
    brain.run({{.anim = jump, .firework = true}}, Activity::reaction);
    time.advance(0.15);
    ASSERT_EQ(fireworks.size(), 1u);
    // The cat at 150 is at screen x 500 + 150 = 650; the firework starts a little ahead of it and
    // above home's line.
    EXPECT_EQ(fireworks[0].from, (Point{650 + 12, 816}));
    EXPECT_EQ(fireworks[0].to, (Point{650 + 90, 800 - 130})) << "at home: down into the screen";
    ASSERT_TRUE(until([&] { return !brain.currentStep(); }));

    brain.roamWalk(window, 100, 100);
    ASSERT_TRUE(until([&] { return !landings.empty(); }));
    // Outside, the cat may face either way, so the distance ahead takes its sign from the facing.
    const double f = brain.facingRight() ? 1 : -1;
    const Point p = brain.screenPoint();
    brain.run({{.anim = jump, .firework = true}}, Activity::roam);
    time.advance(0.15);
    ASSERT_EQ(fireworks.size(), 2u);
    EXPECT_EQ(fireworks[1].to, (Point{p.x + 70 * f, p.y + 110})) << "outside: up and ahead";

    // A dragon outside breathes at the hunted point, only ahead of it.
    brain.snapHome();
    brain.setSkin(CatSkin::dragonRuby);
    // The landing of the firework part is still in the list and would end the wait below too
    // early.
    landings.clear();
    brain.roamWalk(window, 100, 100);
    ASSERT_TRUE(until([&] { return !landings.empty(); }));
    for (const bool left : {false, true}) {
        SCOPED_TRACE(left ? "facing the hunted point" : "facing away");
        fires.clear();
        // The same step is played twice from one spot, and only `faceX` differs: turned left, the
        // point lies ahead and fire comes; turned right, it lies behind and none does.
        brain.run({{.anim = swipe, .faceX = brain.x() + (left ? -10 : 10), .fire = true}}, Activity::roam);
        time.advance(0.1);
        EXPECT_EQ(fires.size(), left ? 1u : 0u);
    }
}

// The distance counts from the mouth at 150 + 22 = 172: a pointer at 181 is 9 ahead and draws
// fire, one at 180 is just 8 ahead and does not. At 172 there is no distance left, and 100 is
// behind.
TEST_F(HopTest, FireAtHomeNeedsATargetAheadAndMoreThanEightPointsAway)
{
    brain.setSkin(CatSkin::dragonRuby);
    brain.start();
    // Facing right, the mouth is 22 points ahead of the cat at 150.
    const struct {
        double cursorX;
        std::size_t fires;
    } cases[] = {{181, 1}, {180, 0}, {172, 0}, {100, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cursorX);
        fires.clear();
        brain.cursor({c.cursorX, 10}, CursorZone::near);
        // `faceX` keeps the cat facing right in each case; were it to turn to the pointer, the one
        // at 100 would lie ahead as well.
        brain.run({{.anim = swipe, .faceX = 200, .fire = true}}, Activity::reaction);
        time.advance(0.1);
        EXPECT_EQ(fires.size(), c.fires);
    }
}

} // namespace
