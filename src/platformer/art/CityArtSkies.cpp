/*
 * Paints complete sky pictures of w by h pixels, not strips that wrap. Each function lays a
 * gradient or colour bands over the sprite first, then the stars where it has them, then moons,
 * sun, clouds or aurora, so that nearer things cover farther ones. Discs are tested pixel by pixel
 * with squared distances, which needs no square root. Generators start from constant seeds, so a
 * given size and variant yields the same picture again.
 */
#include "platformer/art/CityArt.h"

#include "platformer/art/ArtPaint.h"
#include "platformer/art/ArtRandom.h"

#include <cmath>

using namespace ArtPaint;

namespace {

constexpr std::uint32_t white = 0xFCFCFC;
constexpr std::uint32_t moonlight = 0xF8F0C8;

constexpr std::uint32_t sunsetBands[]{0x2A1840, 0x3A1E52, 0x4E2460, 0x6A2C66, 0x8C3864,
                                      0xB04A5E, 0xD0644E, 0xE8844A, 0xF0A050};
constexpr std::uint32_t highBands[]{0x0C0A1E, 0x120E2A, 0x1A1238, 0x241646, 0x301A52, 0x3E205C, 0x4C2862};
constexpr std::uint32_t harborBands[]{0x0A1024, 0x0E1630, 0x121C3C, 0x162446, 0x1A2C52, 0x1E345C};
constexpr std::uint32_t stormBands[]{0x140A18, 0x1E0E22, 0x2A1228, 0x38162E, 0x461A30, 0x541E32};
// Holds six entries like stormBands, so the flash recolours the bands without changing how many
// there are.
constexpr std::uint32_t stormFlashBands[]{0x8C88B8, 0x9C94C0, 0xACA0C8, 0xB8A8CC, 0xC4B0D0, 0xD0B8D4};

int squared(int v)
{
    return v * v;
}

} // namespace

namespace CityArt {

PixelSprite sky(int w, int h)
{
    PixelSprite s(w, h);
    gradient(s, 0x0C0C28, 0x40285C);
    ArtRandom random(7);
    stars(s, random, 70, 2 * h / 3 + 1, 4, white, 0x9C9CD8);
    // A moon with two craters.
    const int cx = w - 70, cy = 38;
    for (int dy = -13; dy <= 13; ++dy) {
        for (int dx = -13; dx <= 13; ++dx) {
            if (dx * dx + dy * dy > 169)
                continue;
            // The craters are small discs centred 5 left and 3 below, and 4 right and 5 above, the
            // moon's centre; rows count downwards, so a positive dy is lower.
            const bool crater =
                squared(dx + 5) + squared(dy - 3) <= 16 || squared(dx - 4) + squared(dy + 5) < 7;
            dot(s, cx + dx, cy + dy, crater ? 0xD8D0A8 : moonlight);
        }
    }
    return s;
}

PixelSprite sunsetSky(int w, int h)
{
    PixelSprite s(w, h);
    bands(s, sunsetBands);
    // The sun, its lower half in stripes.
    const int cx = w - 110, cy = h - 70;
    for (int dy = -30; dy <= 30; ++dy) {
        // Leaves out rows 6 and 7, 12 and 13, and so on below the centre, so the bands show
        // through in two-row gaps between four-row stripes.
        if (dy > 4 && dy % 6 < 2)
            continue;
        for (int dx = -30; dx <= 30; ++dx) {
            if (dx * dx + dy * dy <= 900)
                dot(s, cx + dx, cy + dy, dy < -10 ? 0xFCE8A0 : 0xF8C870);
        }
    }
    // Cloud bars with a lit upper edge, over the sun.
    ArtRandom random(31);
    for (int i = 0; i < 9; ++i) {
        // x goes up to w - 60 while a bar is 30 to 80 long, hence the cut at w below. The range
        // needs w to be at least 60, and the next one needs h to be at least 40.
        const int x = random.below(w - 59);
        const int y = random.below(h / 2 - 19) + 20;
        const int length = random.below(51) + 30;
        box(s, x, std::min(x + length, w) - 1, y, y + 1, 0x9C4A6E);
        // The lit edge starts 6 columns in and ends 10 short, so the shortest bar, 30 long, still
        // carries one of 14 columns.
        box(s, x + 6, std::min(x + length - 10, w) - 1, y - 2, y - 1, 0xB85A72);
    }
    return s;
}

PixelSprite highSky(int w, int h)
{
    PixelSprite s(w, h);
    bands(s, highBands);
    ArtRandom random(131);
    stars(s, random, 110, 2 * h / 3 + 1, 5, white, 0x9C9CD8);
    return s;
}

PixelSprite stormSky(int w, int h, bool flash)
{
    PixelSprite s(w, h);
    bands(s, flash ? std::span<const std::uint32_t>(stormFlashBands)
                   : std::span<const std::uint32_t>(stormBands));
    // The same streaks in both variants, lit by the flash.
    ArtRandom random(171);
    for (int i = 0; i < 14; ++i) {
        // x runs to w + 40 and the bars begin at x - 40 and x - 30, so streaks can be cut by the
        // left edge as well as the right.
        const int x = random.below(w + 41);
        const int y = random.below(h / 2 - 3) + 4;
        const int length = random.below(101);
        box(s, std::max(0, x - 40), std::min(x + length + 20, w) - 1, y, std::min(y + 3, h - 1),
            flash ? 0x6C6894 : 0x0E0610);
        box(s, std::max(0, x - 30), std::min(x + length, w) - 1, y - 3, y - 1, flash ? 0x7C76A0 : 0x18101C);
    }
    return s;
}

PixelSprite harborSky(int w, int h)
{
    PixelSprite s(w, h);
    bands(s, harborBands);
    ArtRandom random(71);
    stars(s, random, 80, h / 2 + 1, 4, white, 0x8C9CD8);
    // A crescent: one disc less another moved left and down.
    for (int dy = -12; dy <= 12; ++dy) {
        for (int x = 58; x <= 82; ++x) {
            // Inside the disc of radius 12 around (70, 40) but outside an equal one around (64,
            // 42), which leaves the lit edge on the right.
            if (squared(x - 70) + dy * dy <= 144 && squared(x - 64) + squared(dy - 2) > 144)
                dot(s, x, 40 + dy, moonlight);
        }
    }
    return s;
}

PixelSprite witchSky(int w, int h)
{
    PixelSprite s(w, h);
    gradient(s, 0x140A2C, 0x5C2C68);
    ArtRandom random(31);
    stars(s, random, 60, h / 2 + 1, 4, white, 0xB49CE0);
    // A large golden moon with three craters and a darker rim.
    for (int dy = -24; dy <= 24; ++dy) {
        for (int dx = -24; dx <= 24; ++dx) {
            const int d2 = dx * dx + dy * dy;
            if (d2 > 576)
                continue;
            const bool crater = squared(dx + 8) + squared(dy - 4) <= 30 ||
                                squared(dx - 9) + squared(dy + 9) < 15 ||
                                squared(dx - 3) + squared(dy - 13) < 9;
            // 485 is just over 22 * 22, so the darker rim is about two pixels wide on a moon of
            // radius 24.
            dot(s, 92 + dx, 52 + dy, crater ? 0xE0B850 : d2 < 485 ? 0xF8E088 : 0xF0C860);
        }
    }
    return s;
}

PixelSprite winterSky(int w, int h)
{
    PixelSprite s(w, h);
    gradient(s, 0x080E24, 0x284068);
    ArtRandom random(97);
    stars(s, random, 80, 2 * h / 3 + 1, 4, white, 0xA8C8F0);
    // Two aurora ribbons, painted on every other pixel so the sky shows through.
    constexpr std::uint32_t ribbons[]{0x3CC88C, 0x6C8CE0};
    for (int ribbon = 0; ribbon < 2; ++ribbon) {
        for (int x = 0; x < w; ++x) {
            const double a = phase(x, w);
            // The ribbon index moves the second ribbon 22 rows down and shifts its slow wave, so
            // the two do not run parallel. Each column is 6 to 16 rows long.
            const int top = int(std::sin(2 * a + ribbon) * 10 + std::sin(5 * a) * 3) + 34 + 22 * ribbon;
            const int length = int((std::sin(3 * a + 1) + 1) * 5) + 6;
            for (int k = 0; k < length; ++k) {
                // k counts from the ribbon's own top, so the dotted pattern follows the curve.
                if ((x + k) % 2 == 0)
                    dot(s, x, top + k, ribbons[ribbon]);
            }
        }
    }
    return s;
}

PixelSprite volcanoSky(int w, int h)
{
    PixelSprite s(w, h);
    gradient(s, 0x10080E, 0x461E22);
    ArtRandom random(131);
    stars(s, random, 60, h, 3, 0x8C6A6A, 0x5A4048);
    return s;
}

} // namespace CityArt
