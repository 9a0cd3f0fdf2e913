/*
 * Paints indoor backdrops as strips `period` columns wide. The wall strips start with a full fill
 * and tile or brick lines, then lay fittings on top, so a later call hides what lies beneath; the
 * near strips paint only their shapes and leave the rest untouched. Shapes go through wrapBox and
 * wrapDot, so one that crosses an end continues at the other. Random sizes come from a generator
 * seeded with a constant in the function that uses it, so adding or reordering a draw changes the
 * picture from there on.
 */
#include "platformer/art/CityArt.h"

#include "platformer/art/ArtPaint.h"
#include "platformer/art/ArtRandom.h"

#include <cmath>

using namespace ArtPaint;

namespace {

constexpr std::uint32_t posterColors[]{0x8C3864, 0x3C8C64, 0xB0803C};
// Top rows of the pipes. Clamps reach from p - 1 to p + 4, so the pipes at 46 and 54 keep rows 51
// and 52 free between them.
constexpr int pipeRows[]{46, 54, 150};
constexpr std::uint32_t canvasColors[]{0x2A3A5A, 0x3A2A2A, 0x2A4A3A};

// Brick courses `height` rows high: vertical joints every `step` columns,
// shifted by half a brick on odd courses, then each course's first row.
void courses(PixelSprite& s, int height, int step, std::uint32_t joint)
{
    for (int course = 0; course * height < s.h; ++course) {
        const int y = course * height;
        // With step 12, even courses get joints at 0, 12, 24 and odd ones at 6, 18, 30. The
        // pattern meets across the strip's ends only when step divides the width.
        for (int x = course % 2 == 0 ? 0 : step / 2; x < s.w; x += step)
            box(s, x, x, y, y + height - 1, joint);
        rows(s, y, y, joint);
    }
}

} // namespace

namespace CityArt {

PixelSprite metroWall(int period, int h)
{
    PixelSprite s(period, h);
    whole(s, 0x1C2030);
    for (int y = 0; y < h; y += 8)
        rows(s, y, y, 0x23283A);
    for (int x = 0; x < period; x += 12)
        columns(s, x, x, 0x23283A);
    // Comes after the grid because it has to cover the tile line at row 120.
    rows(s, 118, 125, 0x2C5A8C);
    rows(s, 118, 118, 0x4A7EB4);
    ArtRandom random(61);
    // Lamp and poster together span x to x + 57, so a step of 80 leaves 22 clear columns; a period
    // that is a multiple of 80 keeps that spacing across the seam.
    for (int x = 20; x < period; x += 80) {
        wrapBox(s, x, x + 13, 36, 38, 0x3A3A48); // lamp
        wrapBox(s, x + 2, x + 11, 39, 40, 0xF8E8A0);
        if (random.even()) {
            wrapBox(s, x + 30, x + 57, 64, 99, 0x12141E);
            wrapBox(s, x + 32, x + 55, 66, 97, posterColors[random.below(3)]);
            wrapBox(s, x + 35, x + 52, 70, 73, 0xF0E6D2);
            wrapBox(s, x + 35, x + 48, 78, 79, 0xF0E6D2);
        }
    }
    return s;
}

PixelSprite metroPillars(int period, int h)
{
    PixelSprite s(period, h);
    for (int x = 40; x < period - 24; x += 190) {
        wrapBox(s, x, x + 21, 0, h - 1, 0x12141E);
        wrapBox(s, x + 2, x + 3, 0, h - 1, 0x2A3044);
        wrapBox(s, x, x + 21, 30, 33, 0x2A3044);
    }
    return s;
}

PixelSprite factoryWall(int period, int h)
{
    PixelSprite s(period, h);
    whole(s, 0x241C1C);
    courses(s, 6, 12, 0x1C1414);
    for (const int p : pipeRows) {
        rows(s, p, p + 3, 0x4A4048);
        rows(s, p, p, 0x6A5E64);
        if (period > 30) {
            for (int c = 30; c < period; c += 70)
                wrapBox(s, c, c + 2, p - 1, p + 4, 0x3A3038);
        }
    }
    // Furnaces, brightest at the bottom of the fire.
    ArtRandom random(111);
    // Steps of 110 to 160 leave at least 80 columns of bare wall between furnaces, which are 30
    // wide.
    for (int x = 40; x < period - 40; x += random.below(51) + 110) {
        wrapBox(s, x, x + 29, 84, 117, 0x120C0C);
        wrapBox(s, x + 3, x + 26, 87, 114, 0x8C2A10);
        wrapBox(s, x + 6, x + 23, 96, 114, 0xD8561C);
        wrapBox(s, x + 9, x + 20, 104, 114, 0xF8A030);
    }
    return s;
}

PixelSprite factoryNear(int period, int h)
{
    PixelSprite s(period, h);
    constexpr std::uint32_t c = 0x140E10;
    for (int x = 30; x < period - 60; x += 200) {
        // A cog: a ring between radius 8 and 26 with ten teeth out to 30.
        const int cx = x + 30, cy = h - 40;
        for (int dy = -30; dy <= 30; ++dy) {
            for (int dx = -30; dx <= 30; ++dx) {
                const int d2 = dx * dx + dy * dy;
                // sin(10 * angle) rises above 0.3 once in each of its ten turns, one turn per
                // tooth, so a higher threshold makes the teeth narrower.
                if ((d2 > 64 && d2 <= 676) ||
                    (d2 > 676 && d2 <= 900 && std::sin(10 * std::atan2(dy, dx)) > 0.3))
                    wrapDot(s, cx + dx, cy + dy, c);
            }
        }
        wrapBox(s, x + 90, x + 99, 0, h - 1, c);
        wrapBox(s, x + 88, x + 101, 60, 65, c);
    }
    return s;
}

PixelSprite museumWall(int period, int h)
{
    PixelSprite s(period, h);
    whole(s, 0x24161E);
    for (int y = 0; y < h; y += 6)
        rows(s, y, y, 0x1C1018);
    ArtRandom random(97);
    for (int x = 20; x < period - 50;) {
        const int w = random.below(19) + 28;
        const int ph = random.below(13) + 22;
        const int y = random.below(41) + 50;
        wrapBox(s, x, x + w - 1, y, y + ph - 1, 0x8C6A2A);
        wrapBox(s, x + 2, x + w - 3, y + 2, y + ph - 3, canvasColors[random.below(3)]);
        wrapBox(s, x + 4, x + w - 5, y + ph - 10, y + ph - 7, 0x4A5A6A);
        x += w + 30 + random.below(31);
    }
    return s;
}

PixelSprite clockWall(int period, int h)
{
    PixelSprite s(period, h);
    constexpr std::uint32_t wall = 0x1E141C, iron = 0x3A2A30;
    whole(s, wall);
    courses(s, 12, 24, 0x161016);
    // Open clock wheels: rim, hub and six spokes, and R / 3 teeth.
    ArtRandom random(91);
    for (int x = 40; x < period - 30;) {
        const int r = random.below(23) + 22;
        // r is 22 to 44 and the teeth add 5, so a centre between rows 50 and h - 60 keeps the
        // wheel within rows 1 to h - 11. The range needs h to be at least 110.
        const int cy = random.below(h - 109) + 50;
        const int teeth = r / 3;
        for (int dy = -(r + 5); dy <= r + 5; ++dy) {
            for (int dx = -(r + 5); dx <= r + 5; ++dx) {
                const double d = std::sqrt(double(dx * dx + dy * dy));
                const double theta = std::atan2(dy, dx);
                if (d <= r) {
                    // Gaps are painted in the wall colour, not skipped, so bricks and any
                    // overlapped part of the previous wheel are hidden. sin(3 * theta) is near
                    // zero at six angles, which gives the spokes.
                    const bool metal = d > 0.75 * r || d < 0.25 * r || std::abs(std::sin(3 * theta)) < 0.18;
                    wrapDot(s, x + dx, cy + dy, metal ? iron : wall);
                } else if (d <= r + 5 && std::sin(teeth * theta) > 0.2) {
                    wrapDot(s, x + dx, cy + dy, iron);
                }
            }
        }
        x += 2 * r + random.below(31) + 10;
    }
    return s;
}

PixelSprite clockBeams(int period, int h)
{
    PixelSprite s(period, h);
    for (int x = 30; x < period; x += 180) {
        wrapBox(s, x, x + 9, 0, h - 1, 0x2A1A14);
        wrapBox(s, x + 1, x + 2, 0, h - 1, 0x3A2618);
        for (int y = 30; y < h; y += 70)
            wrapBox(s, x - 2, x + 11, y, y + 2, 0x6A5020);
    }
    return s;
}

} // namespace CityArt
