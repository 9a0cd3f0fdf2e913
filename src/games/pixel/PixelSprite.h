#pragma once

#include "cat/pixel/PixelArt.h"

#include <QImage>

#include <cstdint>
#include <optional>
#include <vector>

// Pixel words are 32 bits whose bytes in memory are red, green, blue, alpha
// (0xAABBGGRR read as an integer); 0 is a transparent pixel. Nothing blends:
// a pixel is copied or left alone.
using PixelWord = std::uint32_t;

// Per row, the runs of non-zero pixels as flat pairs start, end (exclusive).
using PixelSpans = std::vector<std::vector<int>>;

namespace Pixel {
// The opaque pixel word of a palette colour 0xRRGGBB.
constexpr PixelWord fromRgb(std::uint32_t rgb)
{
    return 0xFF000000u | (rgb & 0xFFu) << 16 | (rgb & 0xFF00u) | (rgb >> 16 & 0xFFu);
}

// Fills the rectangle clipped to a w × h grid of words stored row by row:
// columns max(x, 0) ..< min(x + width, w), rows likewise.
void fill(PixelWord* words, int w, int h, int x, int y, int width, int height, PixelWord colour);
} // namespace Pixel

struct PixelSprite {
    int w = 0;
    int h = 0;
    std::vector<PixelWord> data; // w × h words, top row first

    PixelSprite() = default;
    PixelSprite(int width, int height)
        : w(width)
        , h(height)
        , data(std::size_t(width) * std::size_t(height), 0)
    {
    }
    // A picture's colours as opaque words, as wide as the longest row; shorter
    // rows are transparent to the right.
    PixelSprite(PixelRows rows, PixelInks palette);
    // Pixels at least half opaque keep their premultiplied colour, made opaque;
    // the rest become transparent. None for an image that cannot be drawn.
    static std::optional<PixelSprite> fromImage(const QImage& image);

    void set(int x, int y, PixelWord colour);
    void fill(int x, int y, int width, int height, PixelWord colour);
    PixelSpans makeSpans() const;
    // Row y's runs of non-zero pixels as flat [start, end) pairs.
    std::vector<int> rowSpans(int y) const;

    friend bool operator==(const PixelSprite&, const PixelSprite&) = default;
};
