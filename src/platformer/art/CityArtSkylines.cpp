/*
 * Paints skyline strips by walking x from 0 to period, choosing a random building, crane, ship or
 * container group, painting it down to or near the bottom and moving on by its width plus a gap.
 * The far flag selects another layer: for the city and the building site it changes colours, sizes
 * and seed, for the harbour it switches to a different painter. Widths of buildings are cut to the
 * columns left, whereas cranes and ships wrap round the end and containers are clipped. Layout
 * depends on the sequence of draws, so an extra draw shifts everything after it.
 */
#include "platformer/art/CityArt.h"

#include "platformer/art/ArtPaint.h"
#include "platformer/art/ArtRandom.h"

#include <algorithm>

using namespace ArtPaint;

namespace {

// Indexed with the low two bits of a random number, so the count has to stay at four unless that
// mask changes too.
constexpr std::uint32_t containerColors[]{0x2A1A2A, 0x1A2A2A, 0x2A2418, 0x1A1E36};
// The warm yellow twice as likely.
constexpr std::uint32_t lightColors[]{0xF8D878, 0xF8D878, 0xFAFAFA, 0xF05050, 0x5AB4F0};

// Container stacks by the water: the front layer of the harbour. Unlike the
// other strips' shapes, the stacks past the end are left off, not wrapped:
// the last group reaches up to four stacks over, and laid across the first
// group off its grid it reads as a jumble, where the cut reads as a short
// container.
void containerStacks(PixelSprite& s, int period, int h)
{
    ArtRandom random(97);
    for (int x = 0; x < period;) {
        const int stacks = random.below(3) + 2;
        const int base = random.below(4);
        for (int i = 0; i < stacks; ++i) {
            const int sx = x + 26 * i;
            // A group shares a base of 0 to 3 and its stacks stand one or two higher, which gives
            // 1 to 5 containers and uneven tops.
            const int count = base + 2 - int(random.next() % 2);
            for (int j = 0; j < count; ++j) {
                // Containers are 13 rows high on a pitch of 14, and 25 columns wide on a pitch of
                // 26, so a one-pixel gap separates them. The lowest covers rows h - 18 to h - 6.
                const int cy = h - 18 - 14 * j;
                box(s, sx, sx + 24, cy, cy + 12, containerColors[random.next() & 3]);
                for (int rib = sx + 2; rib <= sx + 23; rib += 3)
                    box(s, rib, rib, cy + 2, cy + 10, 0x101830);
            }
        }
        x += 26 * stacks + random.below(17) + 8;
    }
}

// Gantry cranes and ships: the back layer of the harbour.
void cranesAndShips(PixelSprite& s, int period, int h)
{
    constexpr std::uint32_t c = 0x1E2A4E;
    ArtRandom random(83);
    for (int x = 0; x < period;) {
        if (random.even()) {
            const int top = h - (random.below(41) + 130);
            wrapBox(s, x + 6, x + 9, top, h - 1, c); // legs
            wrapBox(s, x + 34, x + 37, top, h - 1, c);
            wrapBox(s, x, x + 69, top, top + 3, c);            // girder
            wrapBox(s, x + 70, x + 73, top + 1, top + 2, c);   // boom tip
            wrapBox(s, x + 38, x + 40, top - 14, top - 1, c);  // post
            wrapBox(s, x + 10, x + 33, top + 30, top + 32, c); // brace
            wrapDot(s, x + 39, top - 15, 0xF05050);
            // The crane reaches x + 73, which leaves 16 clear columns before the next shape.
            x += 90;
        } else {
            const int top = h - (random.below(21) + 40);
            const int length = random.below(51) + 90;
            const int stern = x + length;
            wrapBox(s, x, stern - 1, top, h - 1, c);                   // hull
            wrapBox(s, stern - 30, stern - 9, top - 24, top - 1, c);   // deckhouse
            wrapBox(s, stern - 24, stern - 19, top - 36, top - 25, c); // funnel
            // Four windows, at stern - 28, - 23, - 18 and - 13, all within the deckhouse.
            for (int wx = stern - 28; wx < stern - 10; wx += 5)
                wrapBox(s, wx, wx + 1, top - 18, top - 17, 0x5C6C9C);
            x = stern + 10 + random.below(21);
        }
    }
}

} // namespace

namespace CityArt {

PixelSprite skyline(int period, int h, bool far)
{
    PixelSprite s(period, h);
    const std::uint32_t building = far ? 0x242050 : 0x141230;
    const std::uint32_t lit = far ? 0x5C5490 : 0xF8D878;
    const std::uint32_t dark = far ? 0x302C64 : 0x1E1A44;
    ArtRandom random(far ? 11 : 23);
    for (int x = 0; x < period;) {
        // The cut to period - x ends the last building at the strip's edge instead of wrapping it
        // over the first one.
        const int w = std::min(far ? random.below(27) + 22 : random.below(33) + 28, period - x);
        const int top = h - (far ? random.below(81) + 70 : random.below(71) + 40);
        wrapBox(s, x, x + w - 1, top, h - 1, building);
        // Two of the four outcomes fall to the default, so about half the buildings keep a plain
        // roof.
        switch (random.below(4)) {
        case 0: // a mast
            wrapBox(s, x + w / 2, x + w / 2, top - 10, top - 1, building);
            break;
        case 1: // a roof box
            wrapBox(s, x + 4, x + 11, top - 6, top - 1, building);
            break;
        default:
            break;
        }
        // The loop limits keep windows off the walls and the ground; a building cut to 7 columns
        // or fewer gets none.
        for (int wy = top + 5; wy < h - 6; wy += 7) {
            for (int wx = x + 3; wx < x + w - 4; wx += 5)
                wrapBox(s, wx, wx + 1, wy, wy + 2, random.oneIn(far ? 6 : 4) ? lit : dark);
        }
        x += w + (far ? random.below(7) : random.below(9) + 2);
    }
    return s;
}

PixelSprite siteSkyline(int period, int h, bool far)
{
    PixelSprite s(period, h);
    const std::uint32_t body = far ? 0x6A3456 : 0x2E1630;
    const std::uint32_t detail = far ? 0x8C4060 : 0x46203E;
    ArtRandom random(far ? 41 : 53);
    for (int x = 0; x < period;) {
        // Three in four shapes are towers, the rest cranes.
        if (random.next() % 4 != 0) {
            // A tower under construction, bars sticking out of its roof.
            const int w = std::min(far ? random.below(31) + 40 : random.below(41) + 50, period - x);
            const int top = h - (far ? random.below(71) + 80 : random.below(61) + 50);
            wrapBox(s, x, x + w - 1, top, h - 1, body);
            for (int oy = top + 4; oy < h - 4; oy += 11) {
                for (int ox = x + 3; ox < x + w - 6; ox += 8)
                    wrapBox(s, ox, ox + 4, oy, oy + 6, detail);
            }
            for (int px = x + 1; px < x + w - 2; px += 8) {
                if (random.even()) {
                    const int rise = random.below(9) + 4;
                    // The bar is 12 rows long and rises 4 to 12 above the roof, so even the
                    // tallest ends at top - 1 and touches the building.
                    wrapBox(s, px, px + 1, top - rise, top - rise + 11, body);
                }
            }
            x += w + random.below(11) + 4;
        } else {
            // A tower crane: mast with a zigzag lattice, jib, counterweight, hook.
            const int top = h - (far ? random.below(41) + 150 : random.below(51) + 120);
            wrapBox(s, x + 20, x + 24, top, h - 1, body);
            // (y / 3) % 3 moves the dot through columns x + 21 to x + 23, three rows at each.
            // Starting no higher than row 0 keeps y from going negative when the crane is taller
            // than the sprite.
            for (int y = std::max(top + 2, 0); y < h; ++y)
                wrapDot(s, x + 21 + (y / 3) % 3, y, detail);
            // A far crane's arm is 20 columns shorter, ending at x + 65 instead of x + 85, and the
            // next shape comes 20 columns sooner.
            const int jib = far ? x - 20 : x;
            wrapBox(s, x - 4, jib + 85, top, top + 2, body);
            wrapBox(s, x - 2, jib + 83, top - 1, top - 1, body);
            wrapBox(s, x - 4, x + 3, top + 3, top + 8, body);
            wrapBox(s, x + 22, x + 22, top - 10, top - 1, body);
            // The hook hangs at x + 50 to x + 60 when far and to x + 80 when near, short of the
            // arm's end in both cases.
            const int hook = x + 50 + (far ? random.below(11) : random.below(31));
            const int cable = random.below(31) + 20;
            wrapBox(s, hook, hook, top + 3, top + 2 + cable, body);
            x = jib + 90;
        }
    }
    return s;
}

PixelSprite harborSkyline(int period, int h, bool far)
{
    PixelSprite s(period, h);
    if (far)
        cranesAndShips(s, period, h);
    else
        containerStacks(s, period, h);
    return s;
}

PixelSprite towers(int period, int h)
{
    PixelSprite s(period, h);
    constexpr std::uint32_t tower = 0x0E0C1C;
    ArtRandom random(157);
    for (int x = 0; x < period;) {
        const int w = std::min(random.below(35) + 36, period - x);
        const int top = h - (random.below(111) + 90);
        wrapBox(s, x, x + w - 1, top, h - 1, tower);
        for (int wy = top + 6; wy < h - 4; wy += 6) {
            for (int wx = x + 3; wx < x + w - 4; wx += 5)
                wrapBox(s, wx, wx + 1, wy, wy + 1, random.next() % 6 != 0 ? 0x1A1630 : 0xC8A85C);
        }
        // About half the towers carry a mast of 18 rows, with a red light on the row above it.
        if (random.even()) {
            wrapBox(s, x + w / 2, x + w / 2, top - 18, top - 1, tower);
            wrapDot(s, x + w / 2, top - 19, 0xF05050);
        }
        x += w + random.below(31) + 10;
    }
    return s;
}

PixelSprite cityLights(int period, int h)
{
    PixelSprite s(period, h);
    rows(s, h - 46, h - 1, 0x161028);
    ArtRandom random(149);
    // Averages two lights per column in the lowest 44 rows. Positions may repeat, and then the
    // later colour wins.
    for (int i = 0; i < 2 * period; ++i) {
        const std::uint32_t colour = lightColors[random.below(5)];
        const int x = random.below(period);
        const int y = h - 44 + random.below(44);
        dot(s, x, y, colour);
    }
    // Street glows; the next may overlap this one.
    for (int x = 0;;) {
        const int y = h - 26 + random.below(17);
        // Glows are 40 to 120 long but start 80 to 160 apart, so a long one can run into its
        // neighbour.
        const int length = random.below(81) + 40;
        wrapBox(s, x, x + length - 1, y, y, 0xF8C870);
        const int step = random.below(81) + 80;
        if (x + step >= period)
            break;
        x += step;
    }
    return s;
}

} // namespace CityArt
