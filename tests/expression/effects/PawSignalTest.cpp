/*
 * Checks the paw signal: a beam from the cat to a lit spot near a top corner, with a dark paw in
 * it. PawSignal::place() works out the spot and the window, render() paints the picture in coarse
 * cells, and PawSignalView shows it either blended or, without a compositor, as solid squares. The
 * last tests run the whole signal on a virtual clock and follow its fades, including one that is
 * interrupted by a new signal.
 */
#include "expression/effects/PawSignal.h"

#include "EffectTicks.h"
#include "expression/effects/PawSignalView.h"
#include "platform/x11/OverlayWindow.h"
#include "shell/AlphaOutline.h"
#include "shell/NotchPanel.h"
#include "support/FakeCompositor.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>

namespace {

const Rect visible{0, 0, 1512, 944};

TEST(PawSignalPlacementTest, TheSpotSitsNearTheChosenTopCornerAndBelowTheCat)
{
    const PawSignal::Placement right = PawSignal::place({756, 900}, true, visible);
    // 100 points in from the right edge, 1512 - 100, and 50 below the cat, 900 - 50. In the
    // left-hand case the screen's top decides instead: 900 - 70 = 830 is lower than 850.
    EXPECT_EQ(right.spot, (Point{1412, 850}));
    // The box holds the cat and 60 points around the spot, with 8 more as a margin: x from 756 - 8
    // to 1412 + 60 + 8 = 1480, y from 850 - 60 - 8 = 782 to 918.
    EXPECT_EQ(right.rect, (Rect{748, 782, 732, 136}));
    EXPECT_EQ(PawSignal::place({756, 880}, true, visible).spot.y, 830) << "at least 50 points below the cat";
    const PawSignal::Placement left = PawSignal::place({756, 900}, false, Rect{-1440, 100, 1440, 800});
    EXPECT_EQ(left.spot, (Point{-1340, 830}));
    EXPECT_EQ(left.rect.x, -1340 - 60 - 8);
}

// The picture of a right-hand signal with the cat at (756, 900).
QImage rightHandPicture()
{
    const PawSignal::Placement at = PawSignal::place({756, 900}, true, visible);
    // render() takes its points relative to the window, so the origin is subtracted from both the
    // cat and the spot. They still count y upwards.
    const Point origin = at.rect.origin();
    return PawSignal::render(at.rect.size(), {756 - origin.x, 900 - origin.y},
                             {at.spot.x - origin.x, at.spot.y - origin.y}, PawSignal::cell);
}

TEST(PawSignalPictureTest, APaleBeamLeadsToTheSpotWithTheDarkPawInItsMiddle)
{
    const QImage picture = rightHandPicture();
    ASSERT_EQ(picture.size(), QSize(183, 34)) << "a quarter of the points, rounded up";
    // The spot's centre is pixel (166, 17) from the bottom; the paw's top row
    // is 6 above it and its left column 8 to the left: rows go down the picture.
    const int left = 166 - 8;
    // Flips the row: counted from the bottom, the paw's top is at 17 + 6 = 23, which is row 33 -
    // 23 = 10 of the 34 rows.
    const int topRow = picture.height() - 1 - (17 + 6);
    // The lit spot is strong in blue and the paw is not. The opacity is checked too, because a
    // clear pixel also has no blue.
    const auto dark = [](QColor c) { return c.alphaF() > 0.8f && c.blueF() < 0.4f; };
    for (int i = 0; i < int(PawSignal::paw.size()); ++i) {
        for (int j = 0; j < int(PawSignal::paw[0].size()); ++j) {
            const QColor c = picture.pixelColor(left + j, topRow + i);
            // Works both ways: each '#' must be dark, and each gap in the pattern must not be.
            EXPECT_EQ(dark(c), PawSignal::paw[std::size_t(i)][std::size_t(j)] == '#') << "row " << i << " column " << j;
        }
    }
    const QColor lit = picture.pixelColor(166, picture.height() - 1 - 8);
    EXPECT_GT(lit.alphaF(), 0.8f) << "the spot below the paw is lit";
    EXPECT_GT(lit.blueF(), 0.9f);
    // The cat's own cell: (756 - 748) / 4 = 2 across and (900 - 782) / 4 = 29.5, so 29, up from
    // the bottom.
    const QColor beam = picture.pixelColor(2, picture.height() - 1 - 29);
    EXPECT_GT(beam.alphaF(), 0.1f) << "the beam starts at the cat";
    EXPECT_LT(beam.alphaF(), 0.5f);
    EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0) << "the rest is clear";
}

// What the signal's window shows of its picture, drawn one to one.
QImage shown(const QImage& picture, bool composited)
{
    PawSignalView view;
    // The view is exactly as large as the picture, so pixels can be compared one by one without
    // any scaling.
    view.resize(picture.size());
    view.setComposited(composited);
    view.setPicture(picture);
    QImage out(picture.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    view.render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
    return out;
}

TEST(PawSignalPictureTest, WithoutACompositorTheBeamAndTheSpotsRimShowAsSolidSquares)
{
    const QImage picture = rightHandPicture();
    ASSERT_TRUE(shown(picture, true) == picture) << "blended, the picture as it is";
    const QImage solid = shown(picture, false);
    AlphaOutline outline;
    outline.update(solid, solid.rect());
    // The faint part (the beam and the spot's rim) against what the shaped window keeps of it.
    double faint = 0, density = 0;
    // `leftmost` starts at the full width, so the last check fails if no faint pixel is kept at
    // all.
    int kept = 0, leftmost = picture.width(), altered = 0, stillFaint = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int alpha = picture.pixelColor(x, y).alpha();
            const QColor now = solid.pixelColor(x, y);
            // Pixels this opaque are in the window's shape anyway and must come through unchanged.
            // They are left out of the statistics below.
            if (alpha >= AlphaOutline::threshold) {
                altered += now != picture.pixelColor(x, y);
                continue;
            }
            // Counted before the clear pixels are skipped, so a clear pixel that turned half
            // transparent is caught as well.
            stillFaint += now.alpha() != 0 && now.alpha() != 255;
            if (alpha == 0)
                continue;
            faint += 1;
            density += alpha / 255.0;
            if (outline.region().contains(QPoint(x, y))) {
                ++kept;
                leftmost = std::min(leftmost, x);
            }
        }
    EXPECT_EQ(altered, 0) << "the paw and the bright spot as they were";
    EXPECT_EQ(stillFaint, 0) << "every other pixel opaque or clear";
    // The share compared next only means something over many pixels, and the division needs at
    // least one.
    ASSERT_GT(faint, 1000);
    EXPECT_NEAR(kept / faint, density / faint, 0.03) << "lit as often as it was opaque";
    EXPECT_LT(leftmost, 8) << "the beam shows from the cat on";
}

TEST(PawSignalPictureTest, TheSignalIsShownForTheDesktopAsTheCompositorFindsIt)
{
    VirtualTime time;
    FakeCompositor compositor;
    // Stopped before the signal is made, so the first expectation tests the state read on
    // construction and the second the change announced later.
    compositor.setRunning(false);
    PawSignal paw{time, time, compositor};
    EXPECT_FALSE(paw.view().composited());
    compositor.setRunning(true);
    EXPECT_TRUE(paw.view().composited());
}

struct PawSignalTest : ::testing::Test {
    VirtualTime time;
    FakeCompositor compositor;
    PawSignal paw{time, time, compositor};
    NotchPanel& panel() { return paw.panel(); }
};

TEST_F(PawSignalTest, ShowingFadesTheSignalInAndClearingFadesItOut)
{
    EXPECT_EQ(panel().level(), WindowLevel::lowered);
    EXPECT_TRUE(panel().ignoresMouseEvents());
    // Clearing with nothing shown must not start a fade.
    paw.clear();
    EXPECT_EQ(time.pendingTasks(), 0) << "nothing shown, nothing to fade";

    paw.show({756, 900}, true, visible);
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().frame(), (Rect{748, 782, 732, 136}));
    // The window is up from the first moment but fully transparent; the fade-in then takes it to 1
    // within 0.65 s.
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
    // Long enough for the fade-in to finish, so the only fade in progress after clear() is the one
    // going out.
    time.advance(1);
    paw.clear();
    time.advance(0.4);
    // Shown about half way through the fade-out, and for the other corner, so this is a new
    // picture that the old fade's end could wrongly drop.
    paw.show({756, 880}, false, visible);
    EXPECT_EQ(paw.generation(), 2);
    // Well past the end of both fades, so a leftover step or ending of the first would have taken
    // effect by now.
    time.advance(3);
    EXPECT_TRUE(panel().isVisible()) << "the first fade's end neither hides the panel";
    EXPECT_FALSE(paw.view().picture().isNull()) << "nor drops the new picture";
    EXPECT_EQ(panel().windowOpacity(), 1) << "and its steps no longer dim it";
}

} // namespace
