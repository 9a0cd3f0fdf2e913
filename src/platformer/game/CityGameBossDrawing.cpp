/*
 * Draws the boss, alive or as a wreck, from its present state. drawBoss places a Pen at the boss's
 * corner on the screen, drops a boss out of view and then picks one routine by kind. These
 * routines paint from back to front, so a later box covers an earlier one and the order of calls
 * is part of the picture. Movement comes from the game time, or from deathT for the wrecks that
 * drift or fall, so little is stored between frames. Kind 2 goes its own way, with its own pen and
 * a health bar in place of pips. Random jitter and sparks draw on renderRandom.
 */
#include "platformer/game/CityGame.h"

#include "platformer/art/CityArt.h"
#include "platformer/game/CityPaint.h"

#include <algorithm>
#include <array>
#include <cmath>

// The bosses are flat boxes in the frame, placed from the boss's corner.
// Every part a hit turns white goes through `Pen::body`; pips, streaks and
// smoke keep their colours.
namespace {

constexpr PixelWord white = Pixel::fromRgb(0xFAFAFA);

// X and Y are the boss's corner on the screen, with the camera already taken off, and offsets
// given to the methods count from there. Direct calls on `raster` skip this and need screen
// coordinates.
struct Pen {
    Raster& raster;
    int X = 0;
    int Y = 0;
    bool flashing = false;
    bool right = true;
    double time = 0;

    // The whole part of time × k.
    int tick(double k) const { return CityPaint::tick(time, k); }
    // Gives a blink that is on for 1/k of a second and off for as long: even(8) changes eight
    // times a second.
    bool even(double k) const { return tick(k) % 2 == 0; }
    // a facing right, b facing left.
    int side(int a, int b) const { return right ? a : b; }
    void box(int dx, int dy, int w, int h, std::uint32_t rgb) const
    {
        raster.rect(X + dx, Y + dy, w, h, Pixel::fromRgb(rgb));
    }
    void body(int dx, int dy, int w, int h, std::uint32_t rgb) const
    {
        raster.rect(X + dx, Y + dy, w, h, flashing ? white : Pixel::fromRgb(rgb));
    }
    // The flash is not applied here. A caller that wants a white sprite has to pass the tint
    // itself.
    void sprite(const PixelSprite& s, int dx, int dy, bool flip, std::optional<std::uint32_t> tint = {}) const
    {
        raster.blit(s, X + dx, Y + dy, flip, tint ? std::optional<PixelWord>(Pixel::fromRgb(*tint)) : std::nullopt);
    }
    // Rising, jittering smoke of a wreck, on even sixths of a second.
    void smoke(int x, int y, std::uint32_t rgb) const
    {
        // The height falls back every 10 steps of 1/20 second, so a puff climbs 9 pixels and
        // starts again twice a second.
        if (even(6))
            box(x, y - tick(20) % 10, 3, 3, rgb);
    }
    // The standard smoke column at (20 + …, 14 − …).
    void wreckSmoke(std::uint32_t rgb) const { smoke(20 + tick(10) % 6, 14, rgb); }
    // In `fast` state the lamp blinks red and white-ish; else it shows `on`.
    std::uint32_t blinkLamp(bool alarmed, std::uint32_t on) const
    {
        // The callers pass state 1 as the alarm, so the lamp warns of what follows that state.
        return alarmed && even(12) ? 0xF05050 : on;
    }
};

// One row of small bars above the boss, one per hit point it can have.
void pips(const Pen& pen, const Boss& b, int top, int size, int spacing)
{
    // The row length follows maxHP, and lost points stay as dark bars. With spacing 8 the third
    // bar starts at 4 + 16 = 20.
    for (int i = 0; i < b.maxHP(); ++i)
        pen.box(4 + spacing * i, top, size, 3, i < b.hp ? 0xF05050 : 0x3A3A48);
}

// Treads turning: six lugs moving along the chassis.
void treadLugs(const Pen& pen, const Boss& b, std::uint32_t rgb)
{
    // The lugs run three times as fast in state 2, 120 pixels a second against 40.
    const int v = b.state == 2 ? 120 : 40;
    for (int k = 0; k <= 40; k += 8) {
        const int p = k + pen.tick(v);
        // The loop is 44 pixels long, so the 3-wide lug lies between 2 and 47 on the 48-wide
        // chassis. Facing left the count runs backwards, which moves the lugs the way the machine
        // faces: step 10 gives 10 to the right and 33 to the left.
        const int d = pen.right ? p % 44 : 43 - p % 44;
        pen.body(2 + d, 33, 3, 4, rgb);
    }
}

// The drill machine's and the plough's chassis and cab.
void chassis(const Pen& pen, const Boss& b, std::uint32_t lugs)
{
    // A dark box with a coloured one set in by a pixel leaves a one-pixel outline. The same pair
    // is used throughout these drawings, always dark box first.
    pen.body(0, 30, 48, 10, 0x1A1428);
    pen.body(1, 31, 46, 8, 0x3A3A48);
    treadLugs(pen, b, lugs);
}

void hull(const Pen& pen, std::uint32_t paint, std::uint32_t trim)
{
    pen.body(2, 8, 44, 23, 0x1A1428);
    pen.body(3, 9, 42, 21, paint);
    pen.body(3, 22, 42, 2, trim);
}

void cab(const Pen& pen)
{
    // A part of width w at offset a is mirrored to 48 − a − w on the 48-wide body. For the cab
    // that is 48 − 8 − 20 = 20.
    const int c = pen.side(8, 20);
    pen.body(c, 0, 20, 10, 0x1A1428);
    pen.body(c + 2, 2, 16, 7, 0x284878);
    pen.body(c + 7, 4, 5, 4, 0xF0C8AA);
    pen.body(c + 7, 3, 5, 1, 0xF0F0F0);
}

// Kind 0.
void drawDrill(const Pen& pen, const Boss& b)
{
    chassis(pen, b, 0x787890);
    pen.body(2, 8, 44, 23, 0x1A1428);
    pen.body(3, 9, 42, 21, 0xF0A030);
    for (int j = 0; j <= 6; ++j)
        pen.body(3 + 6 * j, 9, 3, 3, 0x2A2420);
    pen.body(3, 22, 42, 2, 0xC07820);
    cab(pen);
    pen.body(pen.side(38, 4), 14, 6, 4, pen.blinkLamp(b.state == 1, 0xFAFAFA));
    // The drill's stripes turn faster in state 2, 60 steps a second against 24.
    const int s = b.state == 2 ? 60 : 24;
    for (int i = 0; i <= 13; ++i) {
        // The bit is built from 14 one-pixel columns that shrink towards the tip: 20 high at i =
        // 0, 14 at i = 4 and 20 − 13 − 6 = 1 at the end. Taking h / 2 from 20 keeps them on one
        // axis.
        const int h = 20 - i - i / 2;
        // Stripes two columns wide travel towards the machine as the tick grows, which makes the
        // bit seem to turn.
        pen.body(pen.side(48 + i, -1 - i), 20 - h / 2, 1, h, (i + pen.tick(s)) % 4 < 2 ? 0xC8C8DC : 0x8C8C9C);
    }
    pips(pen, b, -8, 6, 8);
}

void drillWreck(const Pen& pen)
{
    // Wrecks use box, not body. A boss can die with its flash still above 0, and updateBoss no
    // longer counts it down after death, so body would leave the wreck white.
    pen.box(2, 26, 44, 14, 0x1A1428);
    pen.box(3, 27, 42, 12, 0x5A5A64);
    pen.box(10, 22, 12, 6, 0x787890);
    pen.wreckSmoke(0x8C8C9C);
}

// Kind 8: the drill machine's frame with a blade and a coat of ice slabs
// that melts from the middle.
void drawPlow(const Pen& pen, const Boss& b)
{
    chassis(pen, b, 0x787890);
    hull(pen, 0x2E6AB0, 0x1E4A80);
    cab(pen);
    pen.body(pen.side(38, 4), 14, 6, 4, pen.blinkLamp(b.state == 1, 0xF8E878));
    const int blade = pen.side(48, -10);
    pen.body(blade, 14, 10, 26, 0x1A1428);
    pen.body(blade + 1, 15, 8, 24, 0xC8C8DC);
    // The light strip stays on the side of the blade next to the machine, whichever way it faces.
    pen.body(pen.side(blade + 1, blade + 5), 15, 3, 24, 0xF0F4FC);
    // The slabs are drawn with box and would keep their colours over a white hull, so they are
    // left out while the boss flashes.
    if (b.armor > 0 && b.flash <= 0) {
        // Rounded up, so the last bit of armour still shows one slab while the boss is closed.
        // Armour 0.5 gives 4 slabs of the full 8.
        const int n = int(std::ceil(b.armor * 8));
        for (int i = 0; i < n; ++i) {
            // The first half stays at the left edge and the rest is pushed to the right one, which
            // opens the gap in the middle. Four slabs stand at 3, 8, 33 and 38; with eight the
            // shift is 0 and the hull is covered.
            const int sx = 3 + 5 * i + (i >= n / 2 ? 40 - 5 * n : 0);
            pen.box(sx, 8, 5, 24, 0x8CC4EC);
            pen.box(sx, 8, 5, 2, 0xDCF4FF);
            pen.box(sx + 4, 10, 1, 22, 0x4C88C0);
        }
    }
    pips(pen, b, -8, 6, 8);
    // The armour bar sits just under the pips and is up to 62 pixels long, so half the armour
    // gives 31.
    if (b.armor > 0)
        pen.box(4, -4, int(std::floor(b.armor * 62)), 2, 0x8CC4EC);
}

void plowWreck(const Pen& pen)
{
    pen.box(2, 26, 44, 14, 0x1A1428);
    pen.box(3, 27, 42, 12, 0x3A4A64);
    pen.wreckSmoke(0xDCE8F8);
}

// Kinds 1 (red) and 9 (ice blue).
void drawMegavac(const Pen& pen, const Boss& b)
{
    const bool ice = b.kind == 9;
    pen.body(4, 32, 12, 8, 0x1A1428);
    pen.body(32, 32, 12, 8, 0x1A1428);
    pen.body(7, 34, 6, 4, 0x5A5A64);
    pen.body(35, 34, 6, 4, 0x5A5A64);
    pen.body(1, 8, 46, 27, 0x1A1428);
    pen.body(2, 9, 44, 25, ice ? 0x3C7CC8 : 0xC83C46);
    pen.body(2, 9, 44, 5, ice ? 0x8CC4EC : 0xE05A5A);
    pen.body(2, 28, 44, 2, ice ? 0x2A5A9C : 0x8C2A30);
    // Frost and icicles go through box, so the flash has to be tested here, or they would stay
    // coloured on a white body.
    if (ice && b.state == 3 && !pen.flashing) {
        pen.box(2, 9, 44, 3, 0xF0FAFF);
        for (int i = 0; i <= 2; ++i) {
            pen.box(5 + 14 * i, 34, 2, 3, 0xDCF4FF);
            pen.box(12 + 14 * i, 34, 2, 5, 0xDCF4FF);
        }
    }
    pen.body(14, 0, 20, 3, 0x1A1428);
    pen.body(14, 0, 3, 9, 0x1A1428);
    pen.body(31, 0, 3, 9, 0x1A1428);
    const int e = pen.side(26, 8);
    pen.body(e, 16, 6, 5, 0xFAFAFA);
    pen.body(e + 9, 16, 6, 5, 0xFAFAFA);
    // The pupils shift inside the eyes towards the side the boss faces.
    pen.body(pen.side(e + 3, e + 1), 18, 2, 3, 0x1A1428);
    pen.body(pen.side(e + 12, e + 10), 18, 2, 3, 0x1A1428);
    pen.body(e - 1, 14, 7, 1, 0x1A1428);
    pen.body(e + 9, 14, 7, 1, 0x1A1428);
    const int n = pen.side(47, -12);
    pen.body(n, 20, 12, 10, 0x1A1428);
    pen.body(n + 1, 21, 10, 8, 0x5A5A64);
    pen.body(pen.side(n + 9, n + 1), 22, 2, 6, 0x1A1428);
    if (b.state == 1) {
        static constexpr std::array<int, 5> rows{0, 5, 1, 6, 2};
        for (int k = 0; k <= 4; ++k) {
            // Five streaks, 13 pixels apart in a loop of 60, are drawn in towards the nozzle.
            // Facing right, a streak starts at n + 74 and ends at n + 15, just short of the
            // 12-wide nozzle. The uneven rows keep them from forming one line.
            const int a = (13 * k + pen.tick(90)) % 60;
            pen.box(pen.side(n + 74 - a, n - 62 + a), 21 + rows[std::size_t(k)], 6, 1, 0xC8C8DC);
        }
    }
    pips(pen, b, -8, 6, 8);
}

void megavacWreck(const Pen& pen)
{
    pen.box(0, 24, 48, 16, 0x1A1428);
    pen.box(1, 25, 46, 14, 0x6A2A2E);
    pen.smoke(22, 16, 0x8C8C9C);
}

// Kind 3.
void drawSweep(const Pen& pen, const Boss& b)
{
    const int wheelSpeed = b.state == 2 ? 20 : 6;
    for (int i = 0; i <= 2; ++i) {
        const int g = 6 + 14 * i;
        pen.body(g, 32, 10, 8, 0x1A1428);
        pen.body(g + 2, 34, 6, 4, 0x5A5A64);
        // Neighbouring wheels show their bright spoke in turn: on an even tick the outer two, on
        // an odd one the middle. The quick change reads as rolling.
        if ((i + pen.tick(wheelSpeed)) % 2 == 0)
            pen.body(g + 4, 34, 2, 4, 0x8C8C9C);
    }
    pen.body(4, 12, 40, 21, 0x1A1428);
    pen.body(5, 13, 38, 19, 0x3A3A48);
    pen.body(5, 22, 38, 3, 0x96303E);
    pen.body(12, 4, 24, 10, 0x1A1428);
    pen.body(13, 5, 22, 8, 0x5A5A64);
    const std::uint32_t eye = pen.blinkLamp(b.state == 1, 0xF8D848);
    pen.body(pen.side(26, 15), 7, 3, 3, eye);
    pen.body(pen.side(31, 20), 7, 3, 3, eye);
    pen.body(10, 2, 28, 3, 0x1A1428);
    pen.body(15, -10, 18, 13, 0x1A1428);
    pen.body(16, -9, 16, 11, 0x241C2C);
    pen.body(16, -3, 16, 2, 0x96303E);
    pen.body(pen.side(44, -14), 18, 14, 2, 0x8C5A2C);
    const int h = pen.side(56, -22);
    pen.body(h, 8, 8, 22, 0x1A1428);
    const int brushSpeed = b.state == 2 ? 40 : 8;
    for (int i = 0; i <= 9; ++i) {
        // Ten bristles go through a cycle of three, one shifted by a pixel, one lighter and one
        // plain. As the tick moves the cycle along, the brush seems to spin, five times faster in
        // state 2.
        const int m = (i + pen.tick(brushSpeed)) % 3;
        pen.body(m == 0 ? h + 2 : h + 1, 9 + 2 * i, 6, 1, m == 1 ? 0x8C8C9C : 0x5A5A64);
    }
    if (b.state == 3 && pen.even(10))
        pen.box(h + 2 + pen.tick(30) % 4, 4 - pen.tick(40) % 8, 3, 3, 0x2A2430);
    // Set higher than for the other bosses, because the hat reaches up to −10.
    pips(pen, b, -16, 4, 5);
}

void sweepWreck(const Pen& pen)
{
    pen.box(4, 28, 40, 12, 0x1A1428);
    pen.box(5, 29, 38, 10, 0x3A3A48);
    pen.box(14, 22, 14, 7, 0x1A1428);
    pen.smoke(22 + pen.tick(10) % 6, 14, 0x2A2430);
}

// Kind 4: three discs cut row by row from integer square roots.
void drawStormvac(const Pen& pen, const Boss& b)
{
    // Half the width of a disc of radius r at row j: r = 10 and j = 6 give 8. j has to stay within
    // −r to r, or the root would be taken of a negative number.
    const auto half = [](int r, int j) { return int(std::floor(std::sqrt(double(r * r - j * j)))); };
    // The dark rims of the discs are finished before any cloud colour goes on. With rim and fill
    // done disc by disc, the rim of a later disc would cut through the cloud of an earlier one.
    for (const auto& [cx, cy, r] : CityGame::stormBlobs)
        for (int j = -r; j <= r; ++j) {
            const int g = half(r, j);
            pen.body(cx - g - 1, cy + j, 2 * g + 2, 1, 0x1A1428);
        }
    const std::uint32_t cloud = b.state == 3 ? 0x8C5A78 : 0x5C587C;
    for (const auto& [cx, cy, r] : CityGame::stormBlobs)
        for (int j = -(r - 1); j <= r - 1; ++j) {
            const int g = half(r - 1, j);
            pen.body(cx - g, cy + j, 2 * g, 1, cloud);
        }
    pen.body(10, 6, 28, 2, 0x8C88B0);
    // Nozzle and eyes have fixed offsets and ignore the facing, so this boss looks left at all
    // times.
    pen.body(-4, 18, 12, 12, 0x1A1428);
    pen.body(-3, 19, 10, 10, 0x3A3A48);
    pen.body(-3, 22, 4, 4, 0x1A1428);
    const std::uint32_t eye = b.state == 3 ? 0xF05050 : 0xF8D848;
    pen.body(20, 14, 4, 4, eye);
    pen.body(30, 14, 4, 4, eye);
    if (b.state == 1)
        for (int k = 0; k <= 3; ++k)
            pen.box((9 * k + pen.tick(70)) % 36 - 44, 20 + 2 * k, 5, 1, 0xC8C8DC);
    // The spark under the cloud shows for one tenth of a second in every three.
    if (b.state == 0 && pen.tick(10) % 3 == 0) {
        const PixelWord zag = Pixel::fromRgb(0xF8E878);
        // raster.line takes screen coordinates, so the pen's corner is added by hand.
        pen.raster.line(pen.X + 22, pen.Y + 32, pen.X + 19, pen.Y + 38, zag);
        pen.raster.line(pen.X + 19, pen.Y + 38, pen.X + 23, pen.Y + 42, zag);
    }
    if (b.state == 3 && pen.even(8))
        pen.box(24 + pen.tick(20) % 6, -4 - pen.tick(30) % 8, 3, 3, 0xFAFAFA);
}

void stormvacWreck(const Pen& pen, const Boss& b)
{
    // Counted from the defeat and not from the game time, so the two puffs always start together
    // at the body. After one second d is 20: they stand at −12 and 50, each 10 pixels higher.
    const int d = int(std::floor(b.deathT * 20));
    pen.box(8 - d, 10 - d / 2, 8, 6, 0x8C88B0);
    pen.box(30 + d, 14 - d / 2, 10, 6, 0x8C88B0);
}

// Kind 5: the chaser machine facing left, with its beam across the frame.
void drawStarvac(const Pen& pen, const Boss& b, int muzzle)
{
    const int beamY = int(std::trunc(b.beamY));
    // Beam phase 2 is the full beam, 7 pixels high with a bright core of 3. Phase 1 is only a
    // blinking dashed line at the same height, 6 pixels drawn in every 10.
    if (b.beamPhase == 2) {
        pen.raster.rect(0, beamY - 3, muzzle, 7, Pixel::fromRgb(0xF05090));
        pen.raster.rect(0, beamY - 1, muzzle, 3, Pixel::fromRgb(0xFFFCE0));
    } else if (b.beamPhase == 1 && pen.even(10)) {
        for (int k = 0; 10 * k < muzzle; ++k)
            pen.raster.rect(10 * k, beamY, 6, 1, Pixel::fromRgb(0xF05050));
    }
    std::optional<std::uint32_t> tint;
    // A sprite cannot use body, so the flash becomes a tint, and it goes before the red blink of
    // state 3.
    if (pen.flashing)
        tint = 0xFAFAFA;
    else if (b.state == 3 && pen.even(8))
        tint = 0xC86A6A;
    pen.sprite(CityArt::chaser(), 0, 0, true, tint);
    if (b.state == 1 || (b.phase == 3 && b.state != 3)) {
        for (int j = 0; j <= 5; ++j) {
            // Six sparks drift right towards the muzzle, from 72 pixels before it to 3, and then
            // start again. They show in state 1, and in phase 3 also in the other states except 3.
            const int a = 13 * j + pen.tick(60);
            pen.raster.rect(muzzle - 72 + a % 70, pen.Y + 32 + (7 * j) % 20, 2, 2,
                            Pixel::fromRgb(j % 2 == 1 ? 0xFFFCE0 : 0xF8D848));
        }
    }
    if (b.state == 3 && pen.even(8))
        pen.box(30 + pen.tick(20) % 6, -4 - pen.tick(30) % 8, 3, 3, 0xFAFAFA);
}

void starvacWreck(const Pen& pen, const Boss& b)
{
    // The wreck blinks in tenths of a second while it drops 30 pixels a second: at 1.2 seconds it
    // is visible and 36 pixels down.
    if (int(std::floor(b.deathT * 10)) % 2 == 0)
        pen.sprite(CityArt::chaser(), 0, int(std::floor(b.deathT * 30)), true, 0x5A5A64);
}

// Kind 6.
void drawDozer(const Pen& pen, const Boss& b)
{
    pen.body(0, 30, 48, 10, 0x1A1428);
    pen.body(1, 31, 46, 8, 0x2A2A34);
    treadLugs(pen, b, 0x6A6A80);
    pen.body(4, 14, 40, 17, 0x1A1428);
    pen.body(5, 15, 38, 15, 0x4A6A8C);
    pen.body(5, 15, 38, 2, 0x6A8AAC);
    const int c = pen.side(8, 22);
    pen.body(c, 2, 18, 13, 0x1A1428);
    pen.body(c + 2, 4, 14, 9, 0x284878);
    pen.body(c + 4, 6, 4, 4, 0x8CE0FF);
    pen.body(c + 7, -1, 4, 3, pen.blinkLamp(b.state == 1, 0xF0A040));
    // The blade overlaps the hull by 2 pixels on either side: 48 − 46 − 10 = −8.
    const int blade = pen.side(46, -8);
    pen.body(blade, 12, 10, 24, 0x1A1428);
    pen.body(blade + 1, 13, 8, 22, 0xD8722A);
    pen.body(pen.side(blade + 1, blade + 7), 13, 1, 22, 0xF09A50);
    if (b.state == 3 && pen.even(10))
        pen.box(c + 6 + pen.tick(30) % 4, -6 - pen.tick(40) % 8, 3, 3, 0x8C8C9C);
    pips(pen, b, -10, 4, 5);
}

void dozerWreck(const Pen& pen)
{
    pen.box(2, 28, 44, 12, 0x1A1428);
    pen.box(3, 29, 42, 10, 0x3A4658);
    // The smoke starts at 18 because this wreck lies lower, so wreckSmoke with its fixed 14 is not
    // used.
    pen.smoke(20 + pen.tick(10) % 6, 18, 0x8C8C9C);
}

// Kind 7: the watchman, whose every part follows one colour rule.
void drawCurator(const Pen& pen, const Boss& b)
{
    const bool hot = b.state == 3 && pen.even(8);
    // Does the work of body for this boss: white during a flash first, then the red blink of state
    // 3, then the part's own colour. A new part drawn without it would keep its colour through
    // both.
    const auto col = [&](std::uint32_t c) -> std::uint32_t {
        if (pen.flashing)
            return 0xFAFAFA;
        return hot ? 0xC86A6A : c;
    };
    pen.box(8, 34, 10, 6, col(0x1A1428));
    pen.box(30, 34, 10, 6, col(0x1A1428));
    pen.box(8, 12, 32, 23, col(0x1A1428));
    pen.box(9, 13, 30, 21, col(0x2A3050));
    const std::uint32_t button = pen.flashing ? 0xFAFAFA : hot ? 0xC86A6A : 0xC8A050;
    for (int k = 0; k <= 2; ++k)
        pen.box(23, 16 + 6 * k, 2, 2, button);
    pen.box(12, 2, 24, 11, col(0x1A1428));
    pen.box(13, 3, 22, 9, col(0x8C8C9C));
    pen.box(pen.side(26, 16), 6, 5, 3, col(b.state == 1 ? 0xF05050 : 0x8CE0FF));
    pen.box(10, -2, 28, 5, col(0x1A1428));
    pen.box(11, -1, 26, 3, col(0x2A3050));
    pen.box(pen.side(30, 8), 2, 10, 2, col(0x1A1428));
    const int v = pen.side(40, -10);
    pen.box(v, 18, 18, 12, col(0x1A1428));
    pen.box(v + 1, 19, 16, 10, col(0x5A5A64));
    pen.box(pen.side(v + 14, v + 1), 19, 3, 10, col(0x2A2A34));
    if (b.state == 1)
        for (int k = 0; k <= 3; ++k) {
            // The four streaks move towards the box in the watchman's hand. Facing right they go
            // from v + 54 to v + 19, one pixel beyond its 18-wide edge.
            const int a = (9 * k + pen.tick(70)) % 36;
            pen.box(pen.side(v + 54 - a, v - 36 + a), 20 + 2 * k, 5, 1, 0xC8C8DC);
        }
    pips(pen, b, -10, 4, 5);
}

void curatorWreck(const Pen& pen)
{
    pen.box(6, 30, 36, 10, 0x1A1428);
    pen.box(7, 31, 34, 8, 0x3A3A48);
    pen.box(14, 24, 16, 7, 0x2A3050);
}

// Tells in which states the picture shakes. Kind 2 falls to the default, and a shift would not
// reach it anyway, as drawDoctor makes its own pen.
bool trembles(const Boss& b)
{
    switch (b.kind) {
    case 0:
    case 1:
    case 9:
        return b.state == 1;
    case 3:
    case 6:
    case 8:
        return b.state == 1 || b.state == 3;
    case 4:
    case 5:
    case 7:
        return b.state == 3;
    default:
        return false;
    }
}

// How long a defeated kind shows its wreck (seconds after the defeat).
double wreckSeconds(int kind)
{
    switch (kind) {
    case 1:
    case 2:
    case 9:
        return std::numeric_limits<double>::infinity();
    case 4:
        return 2;
    case 5:
        return 3;
    default:
        return 30;
    }
}

} // namespace

void CityGame::drawBoss(const Boss& b)
{
    // The camera is rounded once and the boss's place cut to whole pixels before the two are
    // subtracted. drawDoctor and doctorWreck do the same, so the parts stay in step with each
    // other.
    const int C = int(std::round(cam));
    Pen pen{raster, int(std::trunc(b.x)) - C, int(std::trunc(b.y)), b.flash > 0, b.dir > 0, time};
    const bool wide = b.kind == 5 || b.kind == 6 || b.kind == 7;
    // Kind 2 is left out only while it sleeps 400 pixels or more from the camera's left edge. Once
    // awake or dead it is drawn wherever it is, since its laser and health bar do not depend on
    // the body being in view.
    if (b.kind == 2) {
        // The margins leave room for parts that stick out of the 48-wide body, with 10 pixels more
        // for the wide kinds.
        if (!b.on && !b.dead && b.x - cam >= 400)
            return;
    } else if (pen.X < (wide ? -89 : -79) || pen.X > (wide ? 489 : 479)) {
        return;
    }

    if (b.dead) {
        if (b.deathT >= wreckSeconds(b.kind))
            return;
        switch (b.kind) {
        case 0: drillWreck(pen); break;
        case 1:
        case 9: megavacWreck(pen); break;
        case 2: doctorWreck(b); break;
        case 3: sweepWreck(pen); break;
        case 4: stormvacWreck(pen, b); break;
        case 5: starvacWreck(pen, b); break;
        case 6: dozerWreck(pen); break;
        case 7: curatorWreck(pen); break;
        case 8: plowWreck(pen); break;
        default: break;
        }
        return;
    }

    // Shifts the pen after the view test, so the shake cannot make a boss at the edge flicker in
    // and out. Only the picture moves; b.x stays as it is.
    if (trembles(b))
        pen.X += renderRandom.integer(-1, 1);
    switch (b.kind) {
    case 0: drawDrill(pen, b); break;
    case 1:
    case 9: drawMegavac(pen, b); break;
    case 2: drawDoctor(b); break;
    case 3: drawSweep(pen, b); break;
    case 4: drawStormvac(pen, b); break;
    // The muzzle is worked out from b.x and not from the shaken pen, so the beam's end holds still
    // while the machine trembles.
    case 5: drawStarvac(pen, b, int(std::floor(b.x + 6)) - C); break;
    case 6: drawDozer(pen, b); break;
    case 7: drawCurator(pen, b); break;
    case 8: drawPlow(pen, b); break;
    default: break;
    }
}

// Kind 2, and its golden twin: the chaser machine on three flames, with a
// laser to the floor and its own health bar (the other bosses' bar, in its
// own colours of the three phases).
void CityGame::drawDoctor(const Boss& b)
{
    const int C = int(std::round(cam));
    const Pen pen{raster, int(std::trunc(b.x)) - C, int(std::trunc(b.y)), b.flash > 0, b.dir > 0, time};
    const int low = int(std::floor(b.lowY));
    if (b.laserT > 0) {
        const int c = int(std::floor(b.laserX)) - C;
        const std::uint32_t beam = b.gold ? 0x6CA8E8 : 0xF05050;
        // The laser starts 44 below the doctor's corner and ends at lowY + 44, whatever the
        // height. With y 50 and lowY 120 it is 70 long, from 94 to 164.
        const int height = low - pen.Y;
        // At 0.45 and above the laser is a thin blinking line that shows where it will strike;
        // below that it is the full beam, 9 wide with a core of 5.
        if (b.laserT >= 0.45) {
            if (pen.even(16))
                raster.rect(c, pen.Y + 44, 1, height, Pixel::fromRgb(beam));
        } else {
            raster.rect(c - 4, pen.Y + 44, 9, height, Pixel::fromRgb(beam));
            raster.rect(c - 2, pen.Y + 44, 5, height, Pixel::fromRgb(b.gold ? 0xF0FAFF : 0xFAD0D0));
            // Drawn with the renderer's chance: a look, never a change to the run.
            burst(b.laserX, b.lowY + 44, b.gold ? std::vector<std::uint32_t>{0x8CC4EC, 0xF0FAFF}
                                                : std::vector<std::uint32_t>{0xF05050, 0xF8D878},
                  1, &renderRandom);
        }
    }
    const int q = pen.tick(20) % 2;
    for (const int o : {14, 26, 38}) {
        // Mirrors a 5-wide flame on a body taken as 63 wide: 14 becomes 44, 26 becomes 32 and 38
        // becomes 20.
        const int fx = pen.side(o, 63 - o - 5);
        pen.box(fx, 42, 5, 3 + q, 0xF8D878);
        pen.box(fx + 1, 45 + q, 3, 3, 0xF08030);
    }
    std::optional<std::uint32_t> tint;
    // The hit flash blinks here instead of staying white. In its off moments the yellow of state 1
    // can show through.
    if (b.flash > 0 && pen.even(20))
        tint = 0xFAFAFA;
    else if (b.state == 1 && pen.even(12))
        tint = 0xF8D878;
    pen.sprite(CityArt::chaser(), 0, 0, !pen.right, tint);
    // The tint colours only the machine's sprite, so the coins are left out while one is on;
    // otherwise they would stay gold on a white or yellow body.
    if (b.gold && !tint) {
        pen.sprite(CityArt::coin()[0], 22, 8, false);
        pen.sprite(CityArt::coin()[0], 29, 6, false);
        pen.sprite(CityArt::coin()[1], 36, 9, false);
    }
    if (b.state == 2) {
        static constexpr std::array<int, 5> rows{0, 3, 6, 1, 4};
        for (int k = 0; k <= 4; ++k) {
            const int a = (13 * k + pen.tick(90)) % 60;
            pen.box(pen.side(124 - a, -60 + a), 38 + rows[std::size_t(k)], 6, 1, 0xC8C8DC);
        }
    }
    if (b.on) {
        static constexpr std::array<std::uint32_t, 3> fills{0xF8C830, 0xF08030, 0xF05050};
        // The clamp keeps the index within the three colours even if the phase is outside 1 to 3;
        // phase 1 takes the first.
        drawHealthBar(b, fills[std::size_t(std::clamp(b.phase, 1, 3) - 1)]);
    }
}

void CityGame::doctorWreck(const Boss& b)
{
    const int X = int(std::trunc(b.x)) - int(std::round(cam));
    // The wreck lies 10 below the low point, not at the height where the doctor was hit, so it is
    // on the ground from the first frame.
    const int top = int(std::floor(b.lowY)) + 10;
    const auto tick = [this](double k) { return CityPaint::tick(time, k); };
    // Swaps between grey and the sprite's own colours every third of a second. It runs on the game
    // time, so it goes on as long as the wreck is shown.
    const std::optional<PixelWord> tint =
        tick(3) % 2 == 0 ? std::optional<PixelWord>(Pixel::fromRgb(0x5A5A64)) : std::nullopt;
    raster.blit(CityArt::chaser(), X, top, b.dir < 0, tint);
    if (tick(8) % 2 == 0)
        raster.rect(X + 28 + tick(10) % 8, top - tick(25) % 20, 4, 4, Pixel::fromRgb(0x8C8C9C));
}
