#include "platform/core/DesktopSpace.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopSpace, FlipsYAroundThePrimaryScreenHeight)
{
    const DesktopSpace space(QRectF(0, 0, 1920, 1080));
    // A 200 x 32 strip hanging from the top of a 1920 x 1080 primary screen.
    const Rect strip{860, 1048, 200, 32};
    EXPECT_EQ(space.toQt(strip), QRectF(860, 0, 200, 32));
    EXPECT_EQ(space.fromQt(QRectF(860, 0, 200, 32)), strip);
    EXPECT_EQ(space.toQt(Point{10, 1080}), QPointF(10, 0));
    EXPECT_EQ(space.fromQt(QPointF(10, 1080)), (Point{10, 0}));
}

TEST(DesktopSpace, ScreensAboveOrBelowThePrimaryKeepTheirPlace)
{
    const DesktopSpace space(QRectF(0, 0, 1920, 1080));
    // A second screen stacked above the primary one starts at y = -900 in Qt.
    const QRectF above(0, -900, 1600, 900);
    EXPECT_EQ(space.fromQt(above), (Rect{0, 1080, 1600, 900}));
    EXPECT_EQ(space.toQt(space.fromQt(above)), above);
}

TEST(DesktopSpace, ThePrimaryScreenIsTheOriginWhereverQtPlacesIt)
{
    // A primary screen right of and lower than a first, taller screen.
    const DesktopSpace space(QRectF(1600, 120, 1920, 1080));
    EXPECT_EQ(space.fromQt(QRectF(1600, 1200 - 32, 200, 32)), (Rect{0, 0, 200, 32}));
    EXPECT_EQ(space.fromQt(QPointF(1600, 120)), (Point{0, 1080}));
    const QRectF left(0, 0, 1600, 1200);
    EXPECT_EQ(space.fromQt(left), (Rect{-1600, 0, 1600, 1200}));
    EXPECT_EQ(space.toQt(space.fromQt(left)), left);
}

TEST(Rect, EdgesAndIntersections)
{
    const Rect r{10, 20, 100, 50};
    EXPECT_EQ(r.maxX(), 110);
    EXPECT_EQ(r.midY(), 45);
    EXPECT_TRUE(r.contains({10, 20}));
    EXPECT_FALSE(r.contains({110, 20})) << "the far edge is outside";
    EXPECT_EQ(r.intersected({100, 60, 50, 50}), (Rect{100, 60, 10, 10}));
    EXPECT_TRUE(r.intersected({200, 0, 5, 5}).isEmpty());
    EXPECT_FALSE(r.intersects({110, 20, 5, 5}));
}

} // namespace
