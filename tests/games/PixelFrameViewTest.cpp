// The pixel frame's nearest-neighbour scale: whole blocks of one colour at a
// whole factor, the right source pixel at any other size, in the window's format.

#include "games/engine/PixelFrameView.h"
#include "games/pixel/Raster.h"

#include <gtest/gtest.h>

TEST(PixelFrameView, NearestKeepsEveryPixelAsABlockOfItsOwnColour)
{
    Raster raster;
    raster.pixel(0, 0, Pixel::fromRgb(0xFF0000));
    raster.pixel(1, 0, Pixel::fromRgb(0x00FF00));
    raster.pixel(0, 1, Pixel::fromRgb(0x0000FF));
    raster.pixel(399, 239, Pixel::fromRgb(0x123456));
    QImage scaled(1200, 720, QImage::Format_ARGB32);
    PixelFrameView::nearest(raster.image(), scaled);
    ASSERT_EQ(scaled.format(), QImage::Format_RGB32);
    ASSERT_EQ(scaled.size(), QSize(1200, 720));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(scaled.pixel(x, y), 0xFFFF0000u);
            EXPECT_EQ(scaled.pixel(3 + x, y), 0xFF00FF00u);
            EXPECT_EQ(scaled.pixel(x, 3 + y), 0xFF0000FFu);
            EXPECT_EQ(scaled.pixel(1197 + x, 717 + y), 0xFF123456u);
        }
    EXPECT_EQ(scaled.pixel(6, 0), 0xFF000000u);
}

TEST(PixelFrameView, NearestAtAnySizeAndFromAnyFormat)
{
    QImage frame(4, 2, QImage::Format_ARGB32);
    frame.fill(Qt::black);
    frame.setPixel(3, 1, 0xFFABCDEFu);
    QImage scaled(10, 5, QImage::Format_RGB32);
    PixelFrameView::nearest(frame, scaled);
    ASSERT_EQ(scaled.size(), QSize(10, 5));
    EXPECT_EQ(scaled.pixel(9, 4), 0xFFABCDEFu); // 9 × 4 / 10 = 3, 4 × 2 / 5 = 1
    EXPECT_EQ(scaled.pixel(7, 2), 0xFF000000u); // 2 × 2 / 5 = 0
    PixelFrameView::nearest(QImage(), scaled); // nothing to draw: left as it was
    EXPECT_EQ(scaled.pixel(9, 4), 0xFFABCDEFu);
}
