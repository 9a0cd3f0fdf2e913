/*
 * Checks the flame a dragon breathes: its shape frame by frame, and the window that carries it.
 * FireBreathView works out the phase and the squares from mouth, target and frame number alone, so
 * those tests need no window. FireBreath runs the frames on a virtual clock, asks on each tick
 * where the mouth is, and moves view and window along. When the mouth is lost it jumps ahead to
 * the receding part instead of breaking off.
 */
#include "expression/effects/FireBreath.h"

#include "EffectTicks.h"
#include "expression/effects/FireBreathView.h"
#include "platform/x11/OverlayWindow.h"
#include "shell/NotchPanel.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// What one frame would paint, gathered from the drawing callback instead of from pixels.
struct Drawn {
    std::set<int> segments;
    // A set, so that a single entry proves the whole body has the same opacity. Whole thousandths
    // keep the rounding of colour values out of the comparison.
    std::set<int> bodyAlphas; // in thousandths
    int bodySquares = 0;
    std::vector<Point> embers;
};

// The squares of one frame; a segment whose few squares all fall on the ragged edge draws nothing.
Drawn draw(Point from, Point to, int frame)
{
    Drawn drawn;
    FireBreathView::forEachSquare(from, to, frame, FireColors{}, [&](Point at, const QColor& color, int segment) {
        // A negative segment marks an ember, which belongs to no part of the flame's body.
        if (segment < 0) {
            drawn.embers.push_back(at);
            return;
        }
        drawn.segments.insert(segment);
        drawn.bodyAlphas.insert(int(std::lround(double(color.alphaF()) * 1000)));
        ++drawn.bodySquares;
    });
    return drawn;
}

TEST(FireBreathViewTest, TheFlameGrowsToTheTargetThenRecedesFromTheMouthAndFades)
{
    // Mouth (100, 500), target (400, 500): 100 segments 3 points apart.
    struct Case {
        int frame;
        int first, last;
        double alpha;
    };
    // The front covers (frame + 1) / 8 of the way, cut to whole segments: 12.5 gives 12 at frame
    // 0. The tail moves in ninths after frame 22: at frame 27 it is 5/9 of 100, cut to 55, and at
    // frame 31 it has reached the target with opacity 1 - 0.6 = 0.4.
    const Case cases[] = {{0, 0, 12, 1}, {7, 0, 100, 1}, {22, 0, 100, 1}, {27, 55, 100, 1 - 0.6 * 5 / 9},
                          {31, 100, 100, 0.4}};
    for (const Case& c : cases) {
        const FireBreathView::Phase phase = FireBreathView::phase(c.frame, 100);
        EXPECT_EQ(phase.first, c.first) << "frame " << c.frame;
        EXPECT_EQ(phase.last, c.last) << "frame " << c.frame;
        EXPECT_DOUBLE_EQ(phase.alpha, c.alpha) << "frame " << c.frame;
        const Drawn drawn = draw({100, 500}, {400, 500}, c.frame);
        // Only a lower bound, because the first segment's squares may all fall on the ragged edge.
        // The front is checked exactly on the next line.
        EXPECT_GE(*drawn.segments.begin(), c.first) << "frame " << c.frame;
        EXPECT_EQ(*drawn.segments.rbegin(), c.last) << "the billowing front, frame " << c.frame;
        EXPECT_GT(int(drawn.segments.size()), (c.last - c.first + 1) / 2) << "most segments show, frame " << c.frame;
        EXPECT_EQ(drawn.bodyAlphas, std::set<int>{int(std::lround(c.alpha * 1000))}) << "frame " << c.frame;
    }
    EXPECT_EQ(FireBreathView::phase(6, 100).last, 87) << "the front grows an eighth of the way a frame";
}

TEST(FireBreathViewTest, EmbersFlyFromTheTargetFromFrameEight)
{
    EXPECT_TRUE(draw({100, 500}, {400, 500}, 7).embers.empty());
    const Drawn drawn = draw({100, 500}, {400, 500}, 8);
    ASSERT_EQ(drawn.embers.size(), 10u);
    EXPECT_EQ(drawn.embers.front(), (Point{400, 500})) << "the first ember's age is 0: on the target";
    // Ages go up a frame at a time and an ember of age 11 is not drawn: at
    // frame 10 the embers with k = 9 and 21 are that old.
    EXPECT_EQ(draw({100, 500}, {400, 500}, 9).embers.size(), 10u);
    // Two of the ten embers are missing here, and the count is back at ten one frame later.
    EXPECT_EQ(draw({100, 500}, {400, 500}, 10).embers.size(), 8u);
    EXPECT_EQ(draw({100, 500}, {400, 500}, 11).embers.size(), 10u);
}

TEST(FireBreathViewTest, AFlameOnItsOwnMouthIsOneSegmentOfAtMostTwoSquares)
{
    // Summed over all frames, as a single frame may well draw nothing.
    int drawnAtAll = 0;
    for (int frame = 0; frame < FireBreath::frames; ++frame) {
        // Mouth and target coincide, so there are 0 segments to divide the way into. The phase
        // must still give the valid range 0 to 0.
        const FireBreathView::Phase phase = FireBreathView::phase(frame, 0);
        EXPECT_EQ(phase.first, 0);
        EXPECT_EQ(phase.last, 0);
        const Drawn drawn = draw({300, 300}, {300, 300}, frame);
        EXPECT_LE(drawn.segments.size(), 1u) << "frame " << frame;
        EXPECT_LE(drawn.bodySquares, 2) << "frame " << frame;
        drawnAtAll += drawn.bodySquares;
    }
    EXPECT_GT(drawnAtAll, 0) << "each square is kept unless its hash falls on the ragged edge";
}

TEST(FireBreathViewTest, SquaresSitOnTheViewsThreePointGrid)
{
    // Screen y counts upwards and view y downwards. Across, 101.5 - 76 = 25.5 snaps down to 24;
    // upwards, 504 - 476 = 28 snaps to 27, which in a view 48 high becomes 48 - 27 - 3 = 18.
    EXPECT_EQ(EffectSquares::snapped({101.5, 504}, {76, 476}, 48), QRectF(24, 18, 3, 3));
    // One point left of the view has to snap to -3. Cutting -1/3 towards zero would put it in the
    // column at 0.
    EXPECT_EQ(EffectSquares::snapped({75, 476}, {76, 476}, 48), QRectF(-3, 45, 3, 3));
}

struct FireBreathTest : ::testing::Test {
    VirtualTime time;
    FireBreath fire{time};
    NotchPanel& panel() { return fire.panel(); }
};

TEST_F(FireBreathTest, ABreathBurnsThirtyTwoFramesAboveTheNotchPanelAndLetsClicksThrough)
{
    EXPECT_EQ(panel().level(), WindowLevel::raised);
    EXPECT_TRUE(panel().ignoresMouseEvents());
    // The last argument is an empty mouth source. That does not count as a lost mouth: the flame
    // stays where it started and runs through its frames.
    fire.breathe({100, 500}, {400, 500}, FireColors::of(CatSkin::dragonAzure), {});
    EXPECT_TRUE(panel().isVisible());
    // Mouth and target with 24 points around them: 100 - 24, 500 - 24, 300 + 48 and 0 + 48.
    EXPECT_EQ(panel().frame(), (Rect{76, 476, 348, 48}));
    // The view's origin must match the window's, since it turns screen points into places in the
    // view.
    EXPECT_EQ(fire.view().origin(), (Point{76, 476}));
    EXPECT_EQ(fire.view().colors().core, 0xF0FAFFu);
    // Frame 0 is shown by breathe() itself, so 31 ticks reach the last of the 32 frames and the
    // next tick hides the window.
    runTicks(time, 31);
    EXPECT_EQ(fire.view().frameNo(), 31);
    EXPECT_TRUE(panel().isVisible());
    runTicks(time, 1);
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(time.pendingTasks(), 0);
}

TEST_F(FireBreathTest, TheFlameFollowsTheMouthAndRecedesAtOnceWhenItIsLost)
{
    // Counts the questions, one per tick. Answer n puts the mouth at x = 100 + 10n, and the sixth
    // answer says it is lost.
    int asked = 0;
    fire.breathe({100, 500}, {400, 500}, {}, [&]() -> std::optional<CatBrain::Mouth> {
        ++asked;
        if (asked >= 6)
            return std::nullopt;
        return CatBrain::Mouth{{100.0 + 10 * asked, 510}, true};
    });
    runTicks(time, 5);
    EXPECT_EQ(fire.view().frameNo(), 5);
    EXPECT_EQ(fire.view().from(), (Point{150, 510}));
    // From (150, 510) to (400, 500): x is 150 - 24, the width 250 + 48, y starts from the lower
    // end at 500 - 24, and the height is 10 + 48.
    EXPECT_EQ(panel().frame(), (Rect{126, 476, 298, 58})) << "the box around mouth and target, 24 points out";

    runTicks(time, 1);
    EXPECT_EQ(fire.frameNo(), FireBreathView::recedeFrame) << "the tick that would draw frame 6";
    EXPECT_EQ(fire.view().frameNo(), 23);
    // Eight ticks on from frame 23 is frame 31, the last one, so the flame recedes in full even
    // when cut short.
    runTicks(time, 8);
    EXPECT_EQ(fire.view().frameNo(), 31);
    EXPECT_TRUE(panel().isVisible());
    runTicks(time, 1);
    EXPECT_FALSE(panel().isVisible()) << "hidden at the ninth tick after the jump";
}

TEST_F(FireBreathTest, TheMouthIsLostWhenTheDragonTurnsOrStepsPastTheTarget)
{
    struct Case {
        const char* what;
        Point from, to;
        CatBrain::Mouth mouth;
        bool kept;
    };
    // The flame's direction comes from `from` and `to`. The mouth is kept only while it faces that
    // way and is still well short of the target, so being 8 points away already counts as lost.
    const Case cases[] = {
        {"to the right, well behind", {100, 500}, {400, 500}, {{300, 500}, true}, true},
        {"to the right, 8 points short", {100, 500}, {400, 500}, {{392, 500}, true}, false},
        {"turned away", {100, 500}, {400, 500}, {{200, 500}, false}, false},
        {"to the left, well behind", {400, 500}, {100, 500}, {{300, 500}, false}, true},
        {"to the left, past the target", {400, 500}, {100, 500}, {{95, 500}, false}, false},
    };
    for (const Case& c : cases) {
        // The same object breathes again for each row while the last flame is still burning, so
        // each call must start over at frame 0.
        fire.breathe(c.from, c.to, {}, [mouth = c.mouth] { return std::optional<CatBrain::Mouth>(mouth); });
        runTicks(time, 1);
        EXPECT_EQ(fire.frameNo(), c.kept ? 1 : FireBreathView::recedeFrame) << c.what;
        // A lost mouth leaves the flame's root at the last known point, here the one breathe() was
        // given.
        EXPECT_EQ(fire.view().from(), c.kept ? c.mouth.point : c.from) << c.what;
    }
}

TEST(FireColorsTest, EachDragonBreathesItsOwnFlame)
{
    EXPECT_EQ(FireColors::of(CatSkin::dragonAzure), (FireColors{0xF0FAFF, 0x98DCFF, 0x4890F0, 0x2850B8}));
    EXPECT_EQ(FireColors::of(CatSkin::dragonEmerald), (FireColors{0xF0FFD0, 0xB8F060, 0x58C838, 0x207E30}));
    EXPECT_EQ(FireColors::of(CatSkin::dragonRuby), (FireColors{0xFFF6C0, 0xF8D040, 0xF07820, 0xC83018}));
    // A skin that is not a dragon gets the ruby flame instead of none.
    EXPECT_EQ(FireColors::of(CatSkin::ginger), FireColors::of(CatSkin::dragonRuby));
}

} // namespace
