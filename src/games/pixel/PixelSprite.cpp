/*
 * Builds small grids of opaque or empty pixel words from character rows or an image, and finds the
 * runs of filled pixels in them. Writes are clipped to the grid, so callers may pass coordinates
 * outside it. The runs are computed from the current data and not stored, so they must be made
 * again after a change.
 */
#include "games/pixel/PixelSprite.h"

#include <algorithm>

void Pixel::fill(PixelWord* words, int w, int h, int x, int y, int width, int height, PixelWord colour)
{
    const int x0 = std::max(x, 0), x1 = std::min(x + width, w);
    const int y0 = std::max(y, 0), y1 = std::min(y + height, h);
    // An empty range must stop here, since std::fill needs its start at or before its end. With x
    // = -3 and width 10 the columns are 0 ..< 7.
    if (x0 >= x1 || y0 >= y1)
        return;
    for (int row = y0; row < y1; ++row) {
        PixelWord* line = words + std::ptrdiff_t(row) * w;
        std::fill(line + x0, line + x1, colour);
    }
}

PixelSprite::PixelSprite(PixelRows rows, PixelInks palette)
    : PixelSprite(PixelArt::width(rows), int(rows.size()))
{
    PixelArt::forEachInk(rows, palette,
                         [this](int x, int y, std::uint32_t rgb) { set(x, y, Pixel::fromRgb(rgb)); });
}

std::optional<PixelSprite> PixelSprite::fromImage(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (rgba.isNull())
        return std::nullopt;
    PixelSprite sprite(rgba.width(), rgba.height());
    for (int y = 0; y < sprite.h; ++y) {
        const uchar* line = rgba.constScanLine(y);
        for (int x = 0; x < sprite.w; ++x) {
            const uchar* p = line + 4 * x;
            // A white pixel at alpha 128 is stored as opaque grey 128, because its colour was
            // premultiplied first.
            if (p[3] >= 128)
                sprite.data[std::size_t(y) * std::size_t(sprite.w) + std::size_t(x)] =
                    0xFF000000u | PixelWord(p[2]) << 16 | PixelWord(p[1]) << 8 | PixelWord(p[0]);
        }
    }
    return sprite;
}

void PixelSprite::set(int x, int y, PixelWord colour)
{
    if (x >= 0 && x < w && y >= 0 && y < h)
        data[std::size_t(y) * std::size_t(w) + std::size_t(x)] = colour;
}

void PixelSprite::fill(int x, int y, int width, int height, PixelWord colour)
{
    Pixel::fill(data.data(), w, h, x, y, width, height, colour);
}

PixelSpans PixelSprite::makeSpans() const
{
    PixelSpans spans(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        spans[std::size_t(y)] = rowSpans(y);
    return spans;
}

// A row holding 0, 0, A, A, 0, B gives 2, 4, 5, 6; an empty row gives an empty list.
std::vector<int> PixelSprite::rowSpans(int y) const
{
    std::vector<int> spans;
    const PixelWord* row = data.data() + std::ptrdiff_t(y) * w;
    int x = 0;
    while (x < w) {
        while (x < w && row[x] == 0)
            ++x;
        if (x == w)
            break;
        const int start = x;
        while (x < w && row[x] != 0)
            ++x;
        spans.push_back(start);
        spans.push_back(x);
    }
    return spans;
}
