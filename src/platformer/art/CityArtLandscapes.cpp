/*
 * Paints outdoor backdrops as strips `period` columns wide. Ground and mountain outlines are
 * computed column by column, using whole multiples of phase() so that the waves join at the ends,
 * while trees, rocks, clouds and the like are placed by walking x to the right in random steps.
 * Constant seeds, or the caller's seed for the cloud bank, fix the order of draws and with it the
 * layout. Several walks test for the end only after painting, so a guard before them returns early
 * when the strip is too narrow for a first item.
 */
#include "platformer/art/CityArt.h"

#include "platformer/art/ArtPaint.h"
#include "platformer/art/ArtRandom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace ArtPaint;

namespace {

// The hills' height over their base line at column x.
int hill(int x, int period)
{
    // The two waves add up to less than 22 either way, so witchHills puts its hilltops between
    // rows h - 91 and h - 49.
    const double a = phase(x, period);
    return int(std::sin(2 * a) * 16 + std::sin(5 * a + 1) * 6);
}

} // namespace

namespace CityArt {

PixelSprite witchHills(int period, int h)
{
    PixelSprite s(period, h);
    constexpr std::uint32_t dark = 0x20123A, window = 0xF8C860;
    for (int x = 0; x < period; ++x)
        box(s, x, x, h - 70 - hill(x, period), h - 1, 0x2C1A48);
    // Gives the first cottage, at column 20, the same test that the loop applies to later ones: x
    // must be below period - 30.
    if (period <= 50)
        return s;
    // Cottages standing on the hill at their middle.
    ArtRandom random(41);
    for (int x = 20;;) {
        // The ground is measured once, at x + 8, and the wall runs one row below it to g + 1,
        // which beds the cottage into the slope.
        const int g = h - 70 - hill(x + 8, period);
        wrapBox(s, x, x + 15, g - 14, g + 1, dark);
        // The roof narrows by one column on each side per row, from 18 columns at the eaves to 4
        // at the ridge.
        for (int i = 0; i < 8; ++i)
            wrapBox(s, x + i - 1, x + 16 - i, g - 14 - i, g - 14 - i, dark);
        wrapBox(s, x + 4, x + 6, g - 9, g - 7, window);
        if (random.even())
            wrapBox(s, x + 10, x + 12, g - 9, g - 7, window);
        x += random.below(61) + 70;
        if (x >= period - 30)
            break;
    }
    return s;
}

PixelSprite witchTrees(int period, int h)
{
    PixelSprite s(period, h);
    constexpr std::uint32_t c = 0x140A24;
    if (period <= 50)
        return s;
    ArtRandom random(53);
    for (int x = 10;;) {
        const int trunkTop = h - (random.below(51) + 70) - 30;
        wrapBox(s, x, x + 3, trunkTop, h - 1, c);
        // Four branches, right and left in turn, rising a row every two columns.
        for (int i = 0; i < 4; ++i) {
            const int length = random.below(13) + 10;
            const int b = trunkTop + 8 + 14 * i;
            const int d = i % 2 == 0 ? 1 : -1;
            // j / 2 lifts the branch a row every two columns. A left branch can reach 19 columns
            // left of x, so the first tree, at column 10, wraps to the strip's far end.
            for (int j = 0; j < length; ++j)
                wrapBox(s, x + 2 + d * j, x + 3 + d * j, b - j / 2, b - j / 2 + 1, c);
        }
        const int step = random.below(81) + 90;
        if (x + step >= period - 40)
            break;
        x += step;
    }
    return s;
}

PixelSprite cloudBank(int period, int h, int seed, std::uint32_t color, int base)
{
    PixelSprite s(period, h);
    ArtRandom random{std::uint32_t(seed)};
    for (int x = 0;;) {
        const int r = random.below(17) + 14;
        const int c = h - base - random.below(41);
        for (int dy = -r; dy <= r; ++dy) {
            const int y = c + dy;
            if (y < 0 || y >= h)
                continue;
            // Half the width of the disc at this row, by Pythagoras: with r = 20 and dy = 12 it is
            // 16, so 32 columns are filled.
            const int k = int(std::sqrt(double(r * r - dy * dy)));
            wrapBox(s, x - k, x + k - 1, y, y, color);
        }
        const int gap = random.below(21) + 24;
        if (x + gap >= period)
            break;
        x += gap;
    }
    // The flat base closes the gaps between discs that are too small or too high to touch.
    rows(s, h - base, h - 1, color);
    return s;
}

PixelSprite snowMountains(int period, int h)
{
    PixelSprite s(period, h);
    for (int x = 0; x < period; ++x) {
        const double a = phase(x, period);
        // The absolute value folds the wave into rounded peaks with sharp valleys where sin(3 * a)
        // crosses zero.
        const int top = h - int(std::abs(std::sin(3 * a)) * 46 + std::sin(7 * a + 1) * 6) - 96;
        box(s, x, x, top, h - 1, (x / 3) % 5 == 0 ? 0x22304E : 0x2A3A5C);
        const int cap = int((std::sin(11 * a) + 1) * 3) + 6;
        // x & 6 is zero for the first two of every eight columns, which shades the snow in thin
        // stripes. The cap is 6 to 12 rows deep.
        box(s, x, x, top, top + cap - 1, (x & 6) == 0 ? 0x9CB0D0 : 0xC8D8F0);
    }
    return s;
}

PixelSprite snowPines(int period, int h)
{
    PixelSprite s(period, h);
    constexpr std::uint32_t pine = 0x0E1C2A, snow = 0x8CA4C4;
    if (period < 39)
        return s;
    ArtRandom random(101);
    for (int x = 8;;) {
        // The trunk goes first and starts inside the crown: the crown ends at row h - 29, so 28
        // rows of trunk stay visible.
        wrapBox(s, x + 7, x + 9, h - 36, h - 1, pine);
        const int height = random.below(43) + 54;
        const int c = x + 8;
        const int g = h - height - 28;
        for (int i = 0; i < height; ++i) {
            // The half width grows from 1 at the tip to 9 at the foot, so the crown widens from 3
            // to 19 columns.
            const int w = i * 9 / height + 1;
            wrapBox(s, c - w, c + w, g + i, g + i, pine);
            // Snow lies on each layer: the row above every twelfth, as wide as it.
            if (i % 12 == 11)
                wrapBox(s, c - w, c + w, g + i - 1, g + i - 1, snow);
        }
        wrapDot(s, c, g, snow);
        x += random.below(47) + 34;
        if (x >= period - 30)
            break;
    }
    return s;
}

PixelSprite iceFalls(int period, int h)
{
    PixelSprite s(period, h);
    ArtRandom random(127);
    for (int x = 10; x < period - 30;) {
        const int w = random.below(13) + 10;
        const int y0 = random.below(31);
        const int length = random.below(81) + 90;
        for (int j = 0; j < w; ++j) {
            const int u = std::abs(j - w / 2);
            const int jitter = random.below(9) - 4;
            // Columns lose 3 rows for each step away from the middle, then up to 4 rows either
            // way, for a ragged lower edge. The local name hides ArtPaint's rows() inside this
            // loop.
            const int rows = std::max(length - 3 * u + jitter, 10);
            const std::uint32_t colour = j == 1 || j == 2 ? 0x9CCCF0 : j % 5 == 0 ? 0x3C6C9C : 0x5C8CC0;
            wrapBox(s, x + j, x + j, y0, y0 + rows - 1, colour);
        }
        x += random.below(51) + 40;
    }
    return s;
}

PixelSprite caveWall(int period, int h)
{
    PixelSprite s(period, h);
    whole(s, 0x141C2C);
    ArtRandom random(103);
    for (int i = 0; i < 160; ++i) {
        const int x = random.below(period);
        const int y = random.below(h);
        const int length = int(random.next() & 7) + 3;
        wrapBox(s, x, x + length - 1, y, y, random.next() % 3 != 0 ? 0x0E1420 : 0x1E2C44);
    }
    for (int i = 0; i < 30; ++i) {
        const int x = random.below(period);
        const int y = random.below(h);
        const Point glint[]{{x, y},         {x + 1, y},     {x + 2, y + 1},
                            {x + 3, y + 1}, {x + 4, y + 2}, {x + 5, y + 2}};
        for (const Point& p : glint)
            wrapDot(s, p.x, p.y, 0x3C6C9C);
    }
    return s;
}

PixelSprite caveNear(int period, int h)
{
    PixelSprite s(period, h);
    constexpr std::uint32_t c = 0x0A0E18;
    ArtRandom random(107);
    for (int x = 6; x < period - 20;) {
        const int length = random.below(37) + 18;
        const int e = random.below(7) + 5;
        const int mid = x + e / 2;
        // An icicle hanging from the top, with a glint at its tip.
        for (int i = 0; i < length; ++i) {
            // The half width shrinks from e / 2 at the top to 0 at the tip; the spike below uses
            // the same formula turned over.
            const int k = std::max(0, e * (length - i) / (2 * length));
            wrapBox(s, mid - k, mid + k, i, i, c);
        }
        wrapDot(s, mid, length - 2, 0x4C7CAC);
        // A spike standing on the bottom, 14 columns to the right.
        const int spike = random.below(25) + 10;
        for (int j = 0; j < spike; ++j) {
            const int k = std::max(0, e * j / (2 * spike));
            wrapBox(s, mid + 14 - k, mid + 14 + k, h - spike + j, h - spike + j, c);
        }
        // Icicle and spike together reach at most x + 24, so the smallest step of 30 keeps
        // neighbouring pairs apart.
        x += random.below(41) + 30;
    }
    return s;
}

PixelSprite volcanoRidge(int period, int h)
{
    PixelSprite s(period, h);
    const int mid = period / 2;
    // A strip of one column has no half to measure by.
    const double half = double(std::max(mid, 1));
    for (int x = 0; x < period; ++x) {
        // Distance from the middle, 0 at the summit and about 1 at the ends; it drives the height,
        // the crater and the ash.
        const double b = std::abs(x - mid) / half;
        int top = h - int((1 - b) * 140) - 40;
        if (b < 0.12)
            top += int((0.12 - b) * 120); // the crater
        box(s, x, x, top, h - 1, 0x2A1E26);
        if (b > 0.12 && b < 0.6)
            box(s, x, x, top, top + (x / 3) % 3 + 4 - 1, 0xB8B0C8); // ash streaks
    }
    // Smoke drifting right as it rises.
    for (int j = 0; j < 6; ++j)
        wrapBox(s, mid - 6 + 2 * j, mid + 1 + 2 * j, h - 190 - 8 * j, h - 185 - 8 * j, 0x4A3A44);
    return s;
}

PixelSprite ashRocks(int period, int h)
{
    PixelSprite s(period, h);
    if (period <= 30)
        return s;
    ArtRandom random(137);
    for (int x = 0;;) {
        const int w = random.below(23) + 18;
        const int height = random.below(27) + 14;
        const int c = h - height - 26;
        for (int i = 0; i < w; ++i) {
            // The top edge slopes away from the peak at c. With w = 20 and height = 20, the peak
            // is at h - 46 and the left edge at h - 28, so the sides drop steeply to the bottom.
            const int f = c + height * std::abs(i - w / 2) / (w / 2 + 1);
            wrapBox(s, x + i, x + i, f, h - 1, 0x140E14);
            wrapDot(s, x + i, f, 0x3A2A30);
        }
        const int step = random.below(41) + 30;
        if (x + step >= period - 30)
            break;
        x += step;
    }
    return s;
}

} // namespace CityArt
