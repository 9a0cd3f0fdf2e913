#include "expression/effects/FireBreath.h"

#include "EffectTicks.h"
#include "expression/effects/FireBreathView.h"
#include "platform/x11/OverlayWindow.h"
#include "shell/NotchPanel.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct Drawn {
    std::set<int> segments;
    std::set<double> bodyAlphas;
    int bodySquares = 0;
    std::vector<Point> embers;
};

Drawn draw(Point from, Point to, int frame)
{
    Drawn drawn;
    FireBreathView::forEachSquare(from, to, frame, FireColors{}, [&](Point at, const QColor& color, int segment) {
        if (segment < 0) {
            drawn.embers.push_back(at);
            return;
        }
        drawn.segments.insert(segment);
        drawn.bodyAlphas.insert(std::round(color.alphaF() * 1000) / 1000);
        ++drawn.bodySquares;
    });
    return drawn;
}

TEST(FireBreathViewTest, TheFlameGrowsToTheTargetThenRecedesFromTheMouthAndFades)
{
    const Point mouth{100, 500}, target{400, 500};
    const Drawn first = draw(mouth, target, 0);
    EXPECT_EQ(*first.segments.begin(), 0);
    EXPECT_EQ(*first.segments.rbegin(), 12);
    EXPECT_EQ(first.bodyAlphas, std::set<double>{1.0});

    const Drawn full = draw(mouth, target, 7);
    EXPECT_EQ(full.segments.size(), 101u) << "the front reaches the target at frame 7";
    EXPECT_TRUE(full.embers.empty()) << "no embers before frame 8";

    const Drawn receding = draw(mouth, target, 27);
    EXPECT_EQ(*receding.segments.begin(), 55);
    EXPECT_EQ(*receding.segments.rbegin(), 100);
    EXPECT_EQ(receding.bodyAlphas, std::set<double>{std::round((1 - 0.6 * 5 / 9) * 1000) / 1000});
}

TEST(FireBreathViewTest, EmbersStartAtTheTargetOnFrameEight)
{
    const Drawn drawn = draw({100, 500}, {400, 500}, 8);
    ASSERT_EQ(drawn.embers.size(), 10u);
    EXPECT_EQ(drawn.embers.front(), (Point{400, 500})) << "the first ember's age is 0";
    // Ages go up a frame at a time and skip 11: at frame 10 one of the ten has age 11.
    EXPECT_EQ(draw({100, 500}, {400, 500}, 10).embers.size(), 9u);
}

TEST(FireBreathViewTest, AFlameOnItsOwnMouthIsOneSegmentOfAtMostTwoSquares)
{
    for (int frame = 0; frame < FireBreath::frames; ++frame) {
        const Drawn drawn = draw({300, 300}, {300, 300}, frame);
        EXPECT_EQ(drawn.segments, std::set<int>{0}) << "frame " << frame;
        EXPECT_LE(drawn.bodySquares, 2) << "frame " << frame;
    }
}

TEST(FireBreathViewTest, SquaresSitOnTheViewsThreePointGrid)
{
    EXPECT_EQ(EffectSquares::snapped({101.5, 504}, {76, 476}, 48), QRectF(24, 15, 3, 3));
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
    fire.breathe({100, 500}, {400, 500}, FireColors::of(CatSkin::dragonAzure), {});
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().frame(), (Rect{76, 476, 348, 48}));
    EXPECT_EQ(fire.view().origin(), (Point{76, 476}));
    EXPECT_EQ(fire.view().colors().core, 0xF0FAFFu);
    runTicks(time, 31);
    EXPECT_EQ(fire.view().frameNo(), 31);
    EXPECT_TRUE(panel().isVisible());
    runTicks(time, 1);
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(time.pendingTasks(), 0);
}

TEST_F(FireBreathTest, TheFlameFollowsTheMouthAndRecedesAtOnceWhenItIsLost)
{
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
    EXPECT_EQ(panel().frame(), (Rect{126, 476, 298, 58})) << "the box around mouth and target, 24 points out";

    runTicks(time, 1);
    EXPECT_EQ(fire.frameNo(), FireBreathView::recedeFrame) << "the tick that would draw frame 6";
    EXPECT_EQ(fire.view().frameNo(), 23);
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
    const Case cases[] = {
        {"to the right, well behind", {100, 500}, {400, 500}, {{300, 500}, true}, true},
        {"to the right, 8 points short", {100, 500}, {400, 500}, {{392, 500}, true}, false},
        {"turned away", {100, 500}, {400, 500}, {{200, 500}, false}, false},
        {"to the left, well behind", {400, 500}, {100, 500}, {{300, 500}, false}, true},
        {"to the left, past the target", {400, 500}, {100, 500}, {{95, 500}, false}, false},
    };
    for (const Case& c : cases) {
        fire.breathe(c.from, c.to, {}, [mouth = c.mouth] { return std::optional<CatBrain::Mouth>(mouth); });
        runTicks(time, 1);
        EXPECT_EQ(fire.frameNo(), c.kept ? 1 : FireBreathView::recedeFrame) << c.what;
        EXPECT_EQ(fire.view().from(), c.kept ? c.mouth.point : c.from) << c.what;
    }
}

TEST(FireColorsTest, EachDragonBreathesItsOwnFlame)
{
    EXPECT_EQ(FireColors::of(CatSkin::dragonAzure), (FireColors{0xF0FAFF, 0x98DCFF, 0x4890F0, 0x2850B8}));
    EXPECT_EQ(FireColors::of(CatSkin::dragonEmerald), (FireColors{0xF0FFD0, 0xB8F060, 0x58C838, 0x207E30}));
    EXPECT_EQ(FireColors::of(CatSkin::dragonRuby), (FireColors{0xFFF6C0, 0xF8D040, 0xF07820, 0xC83018}));
    EXPECT_EQ(FireColors::of(CatSkin::ginger), FireColors::of(CatSkin::dragonRuby));
}

} // namespace
