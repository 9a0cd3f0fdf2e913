/*
 * Turns inclusive ranges of columns and rows into sprite fills. Most shapes come down to box or
 * dot, which make the colour opaque; the strip versions first bring columns into the strip's
 * width. Nothing is kept between calls but the sprite's pixels and, for stars, the caller's random
 * source, so later paint covers earlier paint.
 */
#include "platformer/art/ArtPaint.h"

#include "platformer/art/ArtRandom.h"

#include <algorithm>
#include <cmath>

namespace {

// Column x of a strip repeating every w columns, as a column of the strip.
int wrapped(int x, int w)
{
    // The remainder keeps the sign of x, hence the second step: for x = -1 and w = 16 it is -1,
    // then 15.
    return (x % w + w) % w;
}

} // namespace

namespace ArtPaint {

void box(PixelSprite& sprite, int x0, int x1, int y0, int y1, std::uint32_t rgb)
{
    // Both ends belong to the range, hence the + 1: columns 3 to 5 are 3 wide.
    sprite.fill(x0, y0, x1 - x0 + 1, y1 - y0 + 1, Pixel::fromRgb(rgb));
}

void rows(PixelSprite& sprite, int y0, int y1, std::uint32_t rgb)
{
    box(sprite, 0, sprite.w - 1, y0, y1, rgb);
}

void columns(PixelSprite& sprite, int x0, int x1, std::uint32_t rgb)
{
    box(sprite, x0, x1, 0, sprite.h - 1, rgb);
}

void whole(PixelSprite& sprite, std::uint32_t rgb)
{
    std::fill(sprite.data.begin(), sprite.data.end(), Pixel::fromRgb(rgb));
}

void wrapBox(PixelSprite& strip, int x0, int x1, int y0, int y1, std::uint32_t rgb)
{
    if (x1 < x0 || strip.w <= 0)
        return;
    if (x1 - x0 >= strip.w - 1) { // as wide as the strip: all of it
        box(strip, 0, strip.w - 1, y0, y1, rgb);
        return;
    }
    const int left = wrapped(x0, strip.w);
    const int right = left + (x1 - x0);
    box(strip, left, std::min(right, strip.w - 1), y0, y1, rgb);
    // What runs past the right end goes on from column 0: with w = 16, columns 14 to 18 become 14
    // to 15 and 0 to 2.
    if (right >= strip.w)
        box(strip, 0, right - strip.w, y0, y1, rgb);
}

void wrapDot(PixelSprite& strip, int x, int y, std::uint32_t rgb)
{
    if (strip.w > 0)
        dot(strip, wrapped(x, strip.w), y, rgb);
}

void clear(PixelSprite& sprite, int x0, int x1, int y0, int y1)
{
    sprite.fill(x0, y0, x1 - x0 + 1, y1 - y0 + 1, 0);
}

PixelWord at(const PixelSprite& sprite, int x, int y)
{
    // Unlike the painting calls this has no bounds check; x and y must lie inside the sprite.
    return sprite.data[std::size_t(y) * std::size_t(sprite.w) + std::size_t(x)];
}

void gradient(PixelSprite& sprite, std::uint32_t top, std::uint32_t bottom)
{
    const auto channel = [](std::uint32_t rgb, int shift) { return int(rgb >> shift & 0xFFu); };
    // One row has no second row to reach: it stays at the top colour.
    const double last = double(std::max(sprite.h - 1, 1));
    for (int y = 0; y < sprite.h; ++y) {
        // With h = 240, row 29 gives 0.97 and stays in step 0, while row 30 gives 1.004 and starts
        // step 1, an eighth of the way.
        const double t = std::floor(double(y) / last * 8.0) / 8.0;
        std::uint32_t rgb = 0;
        for (const int shift : {16, 8, 0}) {
            const int base = channel(top, shift);
            const int value = int(base + (channel(bottom, shift) - base) * t);
            rgb |= std::uint32_t(value) << shift;
        }
        rows(sprite, y, y, rgb);
    }
}

void bands(PixelSprite& sprite, std::span<const std::uint32_t> colours)
{
    const int count = int(colours.size());
    // `colours` must not be empty, as its size is the divisor. With 10 rows and 3 colours a band
    // is 3 rows, and row 9 would ask for band 3, so it is held at 2.
    const int band = std::max(1, sprite.h / count);
    for (int y = 0; y < sprite.h; ++y)
        rows(sprite, y, y, colours[std::size_t(std::min(y / band, count - 1))]);
}

void stars(PixelSprite& sprite, ArtRandom& random, int count, int rows, int brightOneIn, std::uint32_t bright,
           std::uint32_t dim)
{
    for (int i = 0; i < count; ++i) {
        // Three draws per star, in the order x, y, brightness; another order gives another picture
        // from the same seed.
        const int x = random.below(sprite.w);
        const int y = random.below(rows);
        dot(sprite, x, y, random.oneIn(brightOneIn) ? bright : dim);
    }
}

double phase(int x, int period)
{
    return double(x) / double(period) * twoPi;
}

void stones(PixelSprite& sprite, std::span<const Block> blocks, std::uint32_t lit)
{
    for (const Block& b : blocks) {
        box(sprite, b.x, b.x + b.w - 1, b.y, b.y + b.h - 1, b.rgb);
        box(sprite, b.x, b.x + b.w - 1, b.y, b.y, lit);
    }
}

void dots(PixelSprite& sprite, std::span<const Point> points, std::uint32_t rgb)
{
    for (const Point& p : points)
        dot(sprite, p.x, p.y, rgb);
}

} // namespace ArtPaint
