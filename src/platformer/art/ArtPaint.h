#pragma once

#include "games/pixel/PixelSprite.h"

#include <cstdint>
#include <span>

class ArtRandom;

// The fills every generated picture is made of. Colours are 0xRRGGBB and
// painted opaque; ranges of columns and rows include both ends, as the
// pictures are described; whatever falls outside the sprite is skipped.
namespace ArtPaint {

inline constexpr double twoPi = 6.283185307179586;

// Columns x0 ... x1, rows y0 ... y1.
void box(PixelSprite& sprite, int x0, int x1, int y0, int y1, std::uint32_t rgb);
// Rows y0 ... y1 across the sprite; columns x0 ... x1 down it.
void rows(PixelSprite& sprite, int y0, int y1, std::uint32_t rgb);
void columns(PixelSprite& sprite, int x0, int x1, std::uint32_t rgb);
inline void dot(PixelSprite& sprite, int x, int y, std::uint32_t rgb)
{
    sprite.set(x, y, Pixel::fromRgb(rgb));
}
void whole(PixelSprite& sprite, std::uint32_t rgb);
// The same on a strip, which repeats every w columns: what would fall past
// one end goes on at the other, so the repeats join without a cut.
void wrapBox(PixelSprite& strip, int x0, int x1, int y0, int y1, std::uint32_t rgb);
void wrapDot(PixelSprite& strip, int x, int y, std::uint32_t rgb);
// Clears columns x0 ... x1, rows y0 ... y1.
void clear(PixelSprite& sprite, int x0, int x1, int y0, int y1);
PixelWord at(const PixelSprite& sprite, int x, int y);

// Eight bands from `top` to `bottom`: row y takes the step floor(y / (h − 1) × 8) / 8
// of the way, each channel's fraction dropped, so only the last row is `bottom`.
void gradient(PixelSprite& sprite, std::uint32_t top, std::uint32_t bottom);
// The colours as bands of h / count rows (at least 1); the last one takes the rest.
void bands(PixelSprite& sprite, std::span<const std::uint32_t> colours);
// `count` one-pixel stars: x from the width, y below `rows`, then bright one
// time in `brightOneIn`, else dim.
void stars(PixelSprite& sprite, ArtRandom& random, int count, int rows, int brightOneIn, std::uint32_t bright,
           std::uint32_t dim);

// The phase of column x in a strip that repeats every `period` columns.
double phase(int x, int period);

// A rectangle given as in the descriptions: left, top, width, height.
struct Block {
    int x, y, w, h;
    std::uint32_t rgb;
};
// Stones, bricks or rocks: each block, then its top row in `lit`.
void stones(PixelSprite& sprite, std::span<const Block> blocks, std::uint32_t lit);

struct Point {
    int x, y;
};
void dots(PixelSprite& sprite, std::span<const Point> points, std::uint32_t rgb);

} // namespace ArtPaint
