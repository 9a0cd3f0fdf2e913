#include "expression/effects/PawSignal.h"

#include "EffectTicks.h"
#include "expression/effects/PawSignalView.h"
#include "platform/x11/OverlayWindow.h"
#include "shell/NotchPanel.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

namespace {

const Rect visible{0, 0, 1512, 944};

TEST(PawSignalPlacementTest, TheSpotSitsNearTheChosenTopCornerAndBelowTheCat)
{
    const PawSignal::Placement right = PawSignal::place({756, 900}, true, visible);
    EXPECT_EQ(right.spot, (Point{1412, 850}));
    EXPECT_EQ(right.rect, (Rect{748, 782, 732, 136}));
    EXPECT_EQ(PawSignal::place({756, 880}, true, visible).spot.y, 830) << "at least 50 points below the cat";
    const PawSignal::Placement left = PawSignal::place({756, 900}, false, Rect{-1440, 100, 1440, 800});
    EXPECT_EQ(left.spot, (Point{-1340, 830}));
    EXPECT_EQ(left.rect.x, -1340 - 60 - 8);
}

TEST(PawSignalPictureTest, APaleBeamLeadsToTheSpotWithTheDarkPawInItsMiddle)
{
    const PawSignal::Placement at = PawSignal::place({756, 900}, true, visible);
    const Point origin = at.rect.origin();
    const QImage picture = PawSignal::render(at.rect.size(), {756 - origin.x, 900 - origin.y},
                                             {at.spot.x - origin.x, at.spot.y - origin.y}, PawSignal::cell);
    ASSERT_EQ(picture.size(), QSize(183, 34)) << "a quarter of the points, rounded up";
    // The spot's centre is pixel (166, 17) from the bottom; the paw's top row
    // is 6 above it and its left column 8 to the left: rows go down the picture.
    const int left = 166 - 8;
    const int topRow = picture.height() - 1 - (17 + 6);
    const auto dark = [](QColor c) { return c.alphaF() > 0.8f && c.blueF() < 0.4f; };
    for (int i = 0; i < int(PawSignal::paw.size()); ++i) {
        for (int j = 0; j < int(PawSignal::paw[0].size()); ++j) {
            const QColor c = picture.pixelColor(left + j, topRow + i);
            EXPECT_EQ(dark(c), PawSignal::paw[std::size_t(i)][std::size_t(j)] == '#') << "row " << i << " column " << j;
        }
    }
    const QColor lit = picture.pixelColor(166, picture.height() - 1 - 8);
    EXPECT_GT(lit.alphaF(), 0.8f) << "the spot below the paw is lit";
    EXPECT_GT(lit.blueF(), 0.9f);
    const QColor beam = picture.pixelColor(2, picture.height() - 1 - 29);
    EXPECT_GT(beam.alphaF(), 0.1f) << "the beam starts at the cat";
    EXPECT_LT(beam.alphaF(), 0.5f);
    EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0) << "the rest is clear";
}

struct PawSignalTest : ::testing::Test {
    VirtualTime time;
    PawSignal paw{time, time};
    NotchPanel& panel() { return paw.panel(); }
};

TEST_F(PawSignalTest, ShowingFadesTheSignalInAndClearingFadesItOut)
{
    EXPECT_EQ(panel().level(), WindowLevel::lowered);
    EXPECT_TRUE(panel().ignoresMouseEvents());
    paw.clear();
    EXPECT_EQ(time.pendingTasks(), 0) << "nothing shown, nothing to fade";

    paw.show({756, 900}, true, visible);
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().frame(), (Rect{748, 782, 732, 136}));
    EXPECT_EQ(panel().windowOpacity(), 0);
    EXPECT_EQ(paw.generation(), 1);
    time.advance(0.3);
    EXPECT_NEAR(panel().windowOpacity(), 0.5, 0.05);
    time.advance(0.35);
    EXPECT_EQ(panel().windowOpacity(), 1);

    paw.clear();
    time.advance(0.85);
    EXPECT_FALSE(panel().isVisible());
    EXPECT_TRUE(paw.view().picture().isNull()) << "the picture is let go";
}

TEST_F(PawSignalTest, ASignalShownAgainDuringItsFadeOutStaysWhole)
{
    paw.show({756, 900}, true, visible);
    time.advance(1);
    paw.clear();
    time.advance(0.4);
    paw.show({756, 880}, false, visible);
    EXPECT_EQ(paw.generation(), 2);
    time.advance(3);
    EXPECT_TRUE(panel().isVisible()) << "the first fade's end neither hides the panel";
    EXPECT_FALSE(paw.view().picture().isNull()) << "nor drops the new picture";
    EXPECT_EQ(panel().windowOpacity(), 1) << "and its steps no longer dim it";
}

} // namespace
