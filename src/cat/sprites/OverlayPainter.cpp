/*
 * Writes wardrobe pixels into a frame, or erases the frame under them. Both operations share one
 * walk that scales, shifts and clips each grid pixel to a block of image pixels, then hands the
 * block's image rows one by one to the operation's own fill, which relies on that clipping.
 */
#include "cat/sprites/OverlayPainter.h"

#include <algorithm>

namespace {

// Calls fill(pixel, row, from, to) for every image row of every pixel's
// square: columns from ..< to, never empty.
template <class Fill> void eachSquare(QImage& frame, std::span<const OverlayPixel> pixels, int dy, Fill fill)
{
    if (frame.depth() != 32)
        return;
    const int c = std::max(frame.width() / 32, 1);
    for (const OverlayPixel pixel : pixels) {
        const int y = pixel.y() + dy;
        if (y < 0 || y > 31)
            continue;
        // At width 128, c is 4 and grid x = 31 covers columns 124 to 127; in a frame narrower than
        // 32, squares past the right edge come out empty and are skipped.
        const int from = c * pixel.x(), to = std::min(c * (pixel.x() + 1), frame.width());
        if (from >= to)
            continue;
        for (int row = c * y; row < std::min(c * (y + 1), frame.height()); ++row)
            fill(pixel, row, from, to);
    }
}

} // namespace

void OverlayPainter::paint(QImage& frame, std::span<const OverlayPixel> pixels,
                           std::span<const std::uint32_t> palette, int dy)
{
    eachSquare(frame, pixels, dy, [&](OverlayPixel pixel, int row, int from, int to) {
        const auto index = std::size_t(pixel.index());
        if (index == 0 || index >= palette.size())
            return;
        // setPixel stores the colour in the frame's own channel order.
        for (int x = from; x < to; ++x)
            frame.setPixel(x, row, 0xFF000000u | palette[index]);
    });
}

void OverlayPainter::clear(QImage& frame, std::span<const OverlayPixel> pixels, int dy)
{
    eachSquare(frame, pixels, dy, [&frame](OverlayPixel, int row, int from, int to) {
        // Zero is the same word in any channel order, so it can be written directly.
        auto* line = reinterpret_cast<std::uint32_t*>(frame.scanLine(row));
        std::fill(line + from, line + to, 0u);
    });
}
