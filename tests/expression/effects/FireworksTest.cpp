/*
 * Checks the fireworks: a rocket flies from start to target, bursts at frame 15 and leaves two
 * rings of sparks that go out after frame 50. Fireworks moves a square window with the rocket and
 * reports the burst through a callback, while FireworksView holds the sparks and lists the squares
 * to draw. Each launch makes new sparks and restarts the frames. Colours and twinkles come from a
 * repeatable generator, which is why exact values can be expected.
 */
#include "expression/effects/Fireworks.h"

#include "EffectTicks.h"
#include "expression/effects/FireworksView.h"
#include "platform/x11/OverlayWindow.h"
#include "shell/NotchPanel.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Covers the half-open range from `from` up to but not including `to`. The index is not checked,
// so the caller must know that the list is long enough.
std::set<int> colors(const std::vector<FireworksView::Spark>& sparks, std::size_t from, std::size_t to)
{
    std::set<int> found;
    for (std::size_t i = from; i < to; ++i)
        found.insert(sparks[i].color);
    return found;
}

struct FireworksTest : ::testing::Test {
    VirtualTime time;
    Fireworks fireworks{time};
    NotchPanel& panel() { return fireworks.panel(); }
};

TEST_F(FireworksTest, EachLaunchDrawsItsColoursFromTheSameSequenceAfterEveryStart)
{
    fireworks.launch({700, 900}, {790, 1010});
    // A copy, because the second launch replaces the view's sparks while these are still needed at
    // the end.
    const std::vector<FireworksView::Spark> first = fireworks.view().sparks();
    ASSERT_EQ(first.size(), 34u);
    EXPECT_EQ(colors(first, 0, 22), std::set<int>{4}) << "the outer ring is yellow";
    EXPECT_EQ(colors(first, 22, 34), std::set<int>{3}) << "the inner ring pink";
    fireworks.launch({700, 900}, {790, 1010});
    EXPECT_EQ(colors(fireworks.view().sparks(), 0, 22), std::set<int>{4});
    EXPECT_EQ(colors(fireworks.view().sparks(), 22, 34), std::set<int>{1});
    for (const FireworksView::Spark& spark : first) {
        EXPECT_GE(spark.twinkle, 0);
        EXPECT_LE(spark.twinkle, 2);
    }
}

TEST_F(FireworksTest, ThePanelFollowsTheRocketBurstsAtFrameFifteenAndHidesAfterFiftyOne)
{
    EXPECT_EQ(panel().level(), WindowLevel::lowered);
    EXPECT_TRUE(panel().ignoresMouseEvents());
    int bursts = 0;
    fireworks.onBurst = [&] { ++bursts; };
    fireworks.launch({700, 900}, {790, 1010});
    EXPECT_TRUE(panel().isVisible());
    // The window is 244 points square with the rocket in its middle: 700 - 122 = 578 and 900 - 122
    // = 778. At the burst it is centred on the target in the same way.
    EXPECT_EQ(panel().frame(), (Rect{578, 778, 244, 244}));
    runTicks(time, 14);
    EXPECT_EQ(bursts, 0);
    runTicks(time, 1);
    EXPECT_EQ(bursts, 1);
    EXPECT_EQ(panel().frame(), (Rect{668, 888, 244, 244}));
    // Fifteen ticks and 35 more make frame 50, the last one drawn. The window has not moved since
    // the burst.
    runTicks(time, 35);
    EXPECT_EQ(fireworks.view().frameNo(), 50);
    EXPECT_EQ(panel().frame(), (Rect{668, 888, 244, 244}));
    EXPECT_TRUE(panel().isVisible());
    runTicks(time, 1);
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(bursts, 1);
    EXPECT_EQ(time.pendingTasks(), 0);
}

TEST_F(FireworksTest, ANewLaunchInFlightStartsOverAndOnlyItBursts)
{
    int bursts = 0;
    fireworks.onBurst = [&] { ++bursts; };
    fireworks.launch({700, 900}, {790, 1010});
    // The first rocket is five ticks short of its burst. The 14 ticks after the second launch go
    // past that moment, so a leftover count would show up in `bursts`.
    runTicks(time, 10);
    fireworks.launch({100, 100}, {200, 300});
    EXPECT_EQ(panel().frame(), (Rect{-22, -22, 244, 244})) << "back at the new start";
    runTicks(time, 14);
    EXPECT_EQ(bursts, 0) << "the first launch never bursts";
    runTicks(time, 1);
    EXPECT_EQ(bursts, 1);
    // Calling an empty std::function throws, so the burst has to check for one.
    fireworks.onBurst = nullptr;
    fireworks.launch({700, 900}, {790, 1010});
    runTicks(time, 51);
    EXPECT_FALSE(panel().isVisible()) << "a launch without a burst callback bursts all the same";
}

TEST(FireworksViewTest, InTheSecondHalfEachSparkBlinksOffEveryThirdFrame)
{
    FireworksView view;
    // A fixed seed gives the same sparks on every run.
    view.makeSparks(FireworksView::Generator{7}.step());
    const std::vector<FireworksView::Spark>& sparks = view.sparks();
    const auto drawnAt = [&](int frame) {
        int squares = 0;
        FireworksView::forEachSquare({700, 900}, {790, 1010}, frame, sparks, [&](Point, double, const QColor&) { ++squares; });
        return squares;
    };
    // Counted from the sparks themselves, so the expectations hold for whatever mix of twinkles
    // the seed yields.
    const auto withTwinkle = [&](int twinkle) {
        return int(std::count_if(sparks.begin(), sparks.end(), [&](const auto& s) { return s.twinkle == twinkle; }));
    };
    // Frame 33 is 18 frames after the burst, half of the 36 frames from 15 to 50. Twinkle 0 would
    // be off here if the blinking had begun.
    EXPECT_EQ(drawnAt(33), 34) << "half way: every spark, no tails";
    // In these cases a spark is off when frame plus twinkle is a multiple of 3: 35 + 1 = 36, and
    // 36 + 0 for the case after the loop.
    for (int frame : {35, 38, 41})
        EXPECT_EQ(drawnAt(frame), 34 - withTwinkle(1)) << "twinkle 1 is off at frame " << frame;
    EXPECT_EQ(drawnAt(36), 34 - withTwinkle(0));
    // One square for the flash and two for each of the 34 sparks, 69 in all.
    EXPECT_EQ(drawnAt(15), 1 + 2 * 34) << "the flash and every spark with its tail";
    EXPECT_EQ(drawnAt(0), 4 + 1) << "the rocket: its trail and its head";
}

} // namespace
