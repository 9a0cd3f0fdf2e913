/*
 * Checks how OverlayPainter paints and clears lists of pixels on a 32 × 32 grid, scaled to the
 * size of the frame and shifted by whole grid rows. The frames start in one plain colour, so a
 * pixel still showing it was left alone.
 */
#include "cat/sprites/OverlayPainter.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Index 1 is the sole colour to paint; the tests also pass 0 and 2 to see them skipped.
constexpr std::array<std::uint32_t, 2> palette{0, 0xE02E33};
const QColor red = QColor::fromRgb(0xE02E33);

QImage frame(int side, QImage::Format format)
{
    QImage image(side, side, format);
    image.fill(QColor::fromRgb(0x123456));
    return image;
}

} // namespace

TEST(OverlayPainter, PaintsGridSquaresInTheFramesOwnChannelOrder)
{
    // A 64-pixel frame has grid pixels of 2 × 2; the same colour lands in
    // either byte order.
    for (const QImage::Format format :
         {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGBA8888_Premultiplied}) {
        QImage image = frame(64, format);
        const std::array pixels{OverlayPixel::at(3, 4, 1), OverlayPixel::at(5, 5, 0),
                                OverlayPixel::at(6, 6, 2), OverlayPixel::at(7, 1, 1),
                                OverlayPixel::at(8, 31, 1)};
        // Moved up one row, grid pixel (3, 4) becomes (3, 3) and covers image pixels (6, 6) to (7,
        // 7).
        OverlayPainter::paint(image, pixels, palette, -1);
        EXPECT_EQ(image.pixelColor(6, 6), red) << "(3, 4) moved up a row";
        EXPECT_EQ(image.pixelColor(7, 7), red);
        EXPECT_EQ(image.pixelColor(6, 8), QColor::fromRgb(0x123456)) << "one grid row only";
        EXPECT_EQ(image.pixelColor(10, 8), QColor::fromRgb(0x123456)) << "index 0 has no colour";
        EXPECT_EQ(image.pixelColor(12, 10), QColor::fromRgb(0x123456)) << "index 2 lies beyond the palette";
        EXPECT_EQ(image.pixelColor(14, 0), red) << "(7, 1) moved to the top row";
        EXPECT_EQ(image.pixelColor(16, 60), red) << "(8, 31) moved to row 30";
    }
}

TEST(OverlayPainter, ClearsWhatLeavesNoGridRowAndClipsToTheImage)
{
    QImage image = frame(32, QImage::Format_RGBA8888_Premultiplied);
    const std::array pixels{OverlayPixel::at(2, 3), OverlayPixel::at(4, 31, 5), OverlayPixel::at(9, 0)};
    // Moved down one row, (2, 3) clears (2, 4), while (4, 31) would need row 32.
    OverlayPainter::clear(image, pixels, 1);
    // Zero is fully transparent, alpha included.
    EXPECT_EQ(image.pixel(2, 4), 0u) << "cleared whatever the index";
    EXPECT_EQ(image.pixelColor(2, 3), QColor::fromRgb(0x123456));
    EXPECT_EQ(image.pixelColor(4, 31), QColor::fromRgb(0x123456)) << "row 32 lies off the grid";
    EXPECT_EQ(image.pixel(9, 1), 0u);

    // A frame narrower than the grid keeps one image pixel a grid pixel and clips.
    QImage narrow(8, 8, QImage::Format_ARGB32_Premultiplied);
    narrow.fill(Qt::white);
    // Column 20 lies past the width of 8. Clamped to the edge instead of skipped, it would clear
    // (7, 2), which is checked below.
    OverlayPainter::clear(narrow, std::array{OverlayPixel::at(7, 7), OverlayPixel::at(20, 2)});
    EXPECT_EQ(narrow.pixel(7, 7), 0u);
    EXPECT_EQ(narrow.pixelColor(7, 2), QColor(Qt::white));
}
