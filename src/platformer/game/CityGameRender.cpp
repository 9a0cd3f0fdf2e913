/*
 * Paints one frame back to front into raster, copies it to pixelFrame and then lays out the texts.
 * Each frame gets one View, which holds the camera column and the shake, and the drawing methods
 * turn world positions into frame pixels through it. The frame is 400 by 240 pixels and the camera
 * moves only sideways. Later calls paint over earlier ones, so the order in render() is the depth
 * order. Blinks, bobs and drifts are computed from time rather than stored, so they need no update
 * step.
 */
#include "platformer/game/CityGame.h"

#include "platformer/art/CityArt.h"
#include "platformer/game/CityPaint.h"
#include "platformer/game/CitySteps.h"
#include "platformer/maps/MapLegend.h"

#include <algorithm>
#include <cmath>

using CityPaint::box;
using CityPaint::floorInt;
using CityPaint::mod;
using CityPaint::roundInt;

// The world position is floored before the camera is taken off, so things keep whole-pixel
// distances from the level art as the view scrolls. With camX 40, x 100.7 lands on column 60; a
// world x of -0.5 counts as -1, not 0.
int CityGame::View::X(double x) const
{
    return floorInt(x) - camX;
}

// World rows are frame rows: only the shake is added, since there is no vertical camera.
int CityGame::View::Y(double y) const
{
    return floorInt(y) + sy;
}

void CityGame::render()
{
    clear();
    if (level < 0) {
        renderMap();
        return;
    }
    // Without rows there is no level to place things in, so the frame ends after clear() and
    // pixelFrame keeps its former picture.
    if (rowsN < 1)
        return;

    View v;
    // The offsets are drawn once per frame and carried in v, so everything placed through it jolts
    // together.
    if (shake > 0) {
        v.sx = renderRandom.integer(-2, 2);
        v.sy = renderRandom.integer(-2, 2);
    }
    // The sideways shake is folded into the camera: cam 100 with sx 2 gives camX 98, which moves
    // things two pixels to the right. The vertical part stays apart in sy, and View::Y adds it.
    v.camX = roundInt(cam) - v.sx;

    drawSky();
    // The backdrops scroll by a fraction of cam for depth. They take cam and not v.camX, so they
    // stay still while the level shakes.
    raster.blitWrap(far, farSpans, int(std::trunc(cam * farK)));
    raster.blitWrap(near, nearSpans, int(std::trunc(cam * nearK)));
    drawAnchors(v);
    drawDrafts(v);
    // The level art goes over anchors and drafts, so its solid parts hide whatever of them lies
    // behind.
    raster.blitSpans(levelArt, levelSpans, -v.camX, v.sy);
    if (level == 3)
        drawBelts(v);
    drawPlats(v);
    drawLanterns(v);
    drawSearchlights(v);
    drawLasers(v);
    drawCheckpoints(v);
    drawExit(v);
    drawNozzles(v);
    drawBraziers(v);
    drawPickups(v);
    drawKittens(v);
    if (trap.w > 0)
        drawTrap(v.X(trap.x), v.Y(trap.y));
    drawRails(v);
    if (boss)
        drawBoss(*boss);
    drawSwingers(v);
    drawStrikes(v);
    drawRocks(v);
    drawBossBar(v);
    drawJetsAndPresses(v);
    drawEnemies(v);
    drawShots(v);
    drawHero(v);
    // Darkness works on the pixels already in raster. Whatever is drawn after this, such as bolts,
    // water, trains and sparks, keeps its full colour; moving a call across this line changes how
    // it looks on dark levels.
    if (dark)
        drawDarkness(v);
    drawChapterBars(v);
    drawBolts(v);
    drawWater(v);
    for (const Train& t : trains)
        if (t.phase == 2)
            drawTrain(t);
    if (chaseOn)
        drawChaser(floorInt(chaseX) - v.camX, v.sy);
    for (const Spark& s : sparks)
        box(raster, v.X(s.x), v.Y(s.y), 2, 2, s.color);
    drawWeather();
    if (introOn || outroOn)
        drawComic();
    // The picture is taken only when all pixel drawing is done; the text calls follow it, as they
    // do in layTexts().
    pixelFrame = raster.image();
    levelTexts();
    signOverlay();
}

// Repeats the text half of a frame without repainting the picture. It chooses between map and
// level as render() does, and runs meterPlace() ahead of levelTexts().
void CityGame::layTexts()
{
    clear();
    if (level < 0) {
        mapTexts();
    } else if (rowsN > 0) {
        meterPlace();
        levelTexts();
    }
    signOverlay();
}

// The sky is a whole frame, so its copy also clears the frame.
void CityGame::drawSky()
{
    // Level 6 flashes twice in every 7.3 seconds, for the first 0.07 and again from 0.15 to 0.2.
    // At time 14.7 the wrapped value is 0.1, which falls in the gap, so the plain sky shows.
    const double t = CitySteps::wrap(time, 7.3);
    bool flashed = level == 6 && (t < 0.07 || (t > 0.15 && t < 0.2));
    for (const Strike& s : strikes)
        flashed = flashed || (s.phase == 2 && s.t > 0.22);
    // The flash picture is used only when it is as large as the plain sky, so one that is absent
    // or of another size falls back to the plain sky.
    const PixelSprite& picture = flashed && flashSky.data.size() == sky.data.size() ? flashSky : sky;
    // A straight copy is valid only for a picture of exactly the buffer's size. Otherwise the
    // buffer is filled with opaque black first, or the last frame would show round a smaller
    // picture.
    if (picture.data.size() == raster.buf.size()) {
        std::copy(picture.data.begin(), picture.data.end(), raster.buf.begin());
    } else {
        std::fill(raster.buf.begin(), raster.buf.end(), 0xFF000000u);
        raster.blit(picture, 0, 0);
    }
}

// Lights the anchor in use and the one within reach of a new grab. On guard levels the hero must
// be off the ground for that, elsewhere he may stand. While he is dead or already holding on,
// target stays empty, and an empty optional equals no index.
void CityGame::drawAnchors(const View& v)
{
    std::optional<int> target;
    if (isGuardLevel()) {
        if (!hero.hook && hero.dead <= 0 && !hero.onGround)
            target = nearestHook();
    } else if (!hero.anchor && hero.dead <= 0) {
        target = nearestAnchor();
    }
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        const int X = v.X(anchors[i].x), Y = v.Y(anchors[i].y);
        if (X < -9 || X > 409)
            continue;
        // The cord starts at frame row 0 rather than at a shaken row, so no gap opens at the top
        // edge.
        box(raster, X, 0, 1, Y - 3, 0x3C3C5C);
        const int index = int(i);
        const bool lit = target == index || hero.anchor == index || hero.hook == index;
        raster.blit(lit ? CityArt::hookLit() : CityArt::hook(), X - 4, Y - 3);
    }
}

// Shows each lit draft as seven puffs that climb from bottom to top and start again. On dragon
// levels they are embers over a small fire.
void CityGame::drawDrafts(const View& v)
{
    const bool embers = isDragonLevel();
    for (const Draft& d : drafts) {
        const int X = v.X(d.x);
        if (!d.lit || X < -29 || X > 403)
            continue;
        if (embers) {
            const int B = v.Y(d.bottom), j = CityPaint::tick(time, 12) % 2;
            box(raster, X + 8, B + 6, 8, 3, 0xF08030);
            box(raster, X + 9 + j, B + 7, 5, 2, 0xF8D848);
            box(raster, X + 11 - j, B + 6, 2, 1, 0xFFF6C0);
        }
        const double H = d.bottom - d.top;
        // A draft without height has no path for the puffs, and H divides below.
        if (H <= 0)
            continue;
        for (int k = 0; k <= 6; ++k) {
            // The puffs are spaced a seventh of the height apart. With H 140 at time 1, puff 0 has
            // risen 70, puff 1 has risen 90, and puff 5 reaches 170 and wraps to 30.
            const double r = CitySteps::wrap(time * 70 + H * k / 7, H);
            const int w = roundInt(std::sin(time * 3 + k * 1.7) * 3);
            // The size grows from 4 at the bottom to 8 near the top; halfway up it is 6. Embers
            // keep a fixed size and use s only to shift their place.
            const int s = int(std::trunc(r / H * 5)) + 4;
            const int cx = X + 12 + w, cy = floorInt(d.bottom - r) + v.sy;
            if (embers)
                box(raster, cx - s / 2, cy - s / 2, 2, 3, k % 2 == 0 ? 0xF8B060 : 0xF8E0B0);
            else
                box(raster, cx - s / 2, cy - s / 2, s, s, k % 2 == 0 ? 0x9C949C : 0xB8B0B4);
        }
    }
}

void CityGame::drawBelts(const View& v)
{
    // Only columns in view are visited, clamped to the level. With camX 40 these are columns 2 to
    // 28. The division is done in doubles and floored because a shake at the left edge can make
    // camX negative.
    const int c0 = std::max(0, floorInt(v.camX / 16.0));
    const int c1 = std::min(colsN - 1, floorInt((v.camX + 400) / 16.0) + 1);
    const int off = mod(CityPaint::tick(time, 55), 8);
    for (int row = 0; row < rowsN; ++row)
        for (int col = c0; col <= c1; ++col) {
            const std::uint8_t code = tile(col, row);
            if (code != MapLegend::Tile::beltRight && code != MapLegend::Tile::beltLeft)
                continue;
            const bool right = code == MapLegend::Tile::beltRight;
            // The two marks on a tile lie 8 pixels apart, so the jump of off from 7 to 0 goes
            // unseen and the pattern runs on into the next tile. With off 3 they sit at 3 and 11
            // on a right belt, at 13 and 5 on a left one. The remainder turns 16 into 0, keeping
            // the mark on its own tile.
            for (const int o : {right ? off : (16 - off) % 16, right ? off + 8 : 8 - off})
                box(raster, col * 16 - v.camX + o, row * 16 + v.sy + 1, 2, 3, 0x6E6E80);
        }
}

void CityGame::drawPlats(const View& v)
{
    for (const Plat& p : plats) {
        const int X = v.X(p.x), Y = v.Y(p.y);
        if (X < -49 || X > 401)
            continue;
        // Neon comes before the test on gone because its dark sign stays visible while the
        // platform is away; the other kinds vanish. Once touched, a lit sign flickers until it
        // goes.
        if (p.kind == Plat::Kind::neon) {
            const bool lit = p.gone <= 0 && (p.touched <= 0 || CityPaint::tick(time, 14) % 2 == 1);
            box(raster, X + 6, Y + 12, 1, 6, 0x3A3850);
            box(raster, X + 41, Y + 12, 1, 6, 0x3A3850);
            raster.blit(lit ? neonLit : neonDark, X, Y);
            continue;
        }
        if (p.gone > 0)
            continue;
        switch (p.kind) {
        case Plat::Kind::orbit: {
            const int bx = v.X(p.baseX), by = v.Y(p.baseY);
            // Two lines side by side make the arm from the pivot to the platform's middle.
            // Platform and hub are painted afterwards, to cover the arm's ends.
            raster.line(bx, by, X + 16, Y + 3, Pixel::fromRgb(0xB08A3C));
            raster.line(bx + 1, by, X + 17, Y + 3, Pixel::fromRgb(0x6A5020));
            box(raster, X, Y, 32, 6, 0x1A1428);
            box(raster, X + 1, Y + 1, 30, 4, 0xD8A848);
            box(raster, X + 1, Y + 1, 30, 1, 0xF8D878);
            box(raster, bx - 4, by - 4, 8, 8, 0x1A1428);
            box(raster, bx - 3, by - 3, 6, 6, 0xB08A3C);
            box(raster, bx - 1, by - 1, 2, 2, 0x1A1428);
            break;
        }
        case Plat::Kind::plank: {
            // A plank trembles by one pixel between being touched and starting to fall.
            const int j = p.touched > 0 && !p.falling ? CityPaint::tick(time, 40) % 2 : 0;
            raster.blit(CityArt::plank(), X + j, Y);
            break;
        }
        case Plat::Kind::buoy:
            raster.blit(CityArt::buoy(), X, Y);
            break;
        case Plat::Kind::moveX:
        case Plat::Kind::moveY:
            if (level == 12) {
                box(raster, X, Y, 48, 8, 0x1A1428);
                box(raster, X + 1, Y + 1, 46, 6, 0xB08A3C);
                box(raster, X + 1, Y + 1, 46, 1, 0xF8D878);
                // The teeth are 6 pixels apart and shift by 0 to 5, so the row seems to run on
                // without a jump. Platforms that move up and down keep them still.
                const int o = p.kind == Plat::Kind::moveX ? CityPaint::tick(time, 20) % 6 : 0;
                for (int i = 0; i <= 7; ++i)
                    box(raster, X + 1 + o + 6 * i, Y + 8, 3, 2, 0x6A5020);
            } else if (level == 5) {
                // The cables run from frame row 0 down to the platform, so their length follows
                // its height.
                box(raster, X + 4, 0, 1, Y, 0x8C8C9C);
                box(raster, X + 43, 0, 1, Y, 0x8C8C9C);
                raster.blit(cradleArt, X, Y);
            } else {
                const std::uint32_t rope = level == 3 ? 0x3C3C5C : 0x3C2C3C;
                box(raster, X + 6, 0, 1, Y, rope);
                box(raster, X + 41, 0, 1, Y, rope);
                raster.blit(level == 3 ? containerArt : beamArt, X, Y);
            }
            break;
        // Neon platforms were finished before the switch; the case only keeps the list of kinds
        // complete.
        case Plat::Kind::neon:
            break;
        }
    }
}

// A lantern's y is the foot of its post. The lamp's middle lies 33 pixels above, the height at
// which drawDarkness() centres its light.
void CityGame::drawLanterns(const View& v)
{
    for (const V2& l : lanterns) {
        const int X = v.X(l.x), Y = v.Y(l.y);
        if (X < -9 || X > 409)
            continue;
        box(raster, X - 1, Y - 30, 2, 30, 0x2A2430);
        box(raster, X - 4, Y - 37, 8, 8, 0x1A1428);
        box(raster, X - 3, Y - 36, 6, 6, 0xF8D878);
        box(raster, X - 2, Y - 35, 2, 2, 0xFFFCE0);
    }
}

// Casts each lamp's cone in two passes. The first finds, for each frame column, the row where a
// tile stops the light; the second brightens the cone row by row, leaving out the columns already
// stopped.
void CityGame::drawSearchlights(const View& v)
{
    // A pixel word as stored (red in the low byte): a red cast under the alarm.
    const PixelWord cast = alarmT > 0 ? 0x303078u : 0x706050u;
    const int camCol = roundInt(cam);
    for (const Searchlight& l : lights) {
        const int X = v.X(l.x), Y = v.Y(l.y);
        // The wide margin keeps lamps outside the frame whose slanted beam may still reach into
        // it.
        if (X < -199 || X > 599)
            continue;
        // The cone spans 0.17 radians to either side of the lamp's angle, and each edge moves
        // sideways by its tangent per row. Pointing straight down, the beam is about 17 pixels
        // wide on either side 100 rows below.
        const double tl = std::tan(l.a - 0.17), tr = std::tan(l.a + 0.17);
        const int d = 240 - Y;
        // Both ends are clamped to the frame's columns, since they index lightStop.
        const int left = std::max(0, int(std::trunc(tl * d + X)) - 1);
        const int right = std::min(399, int(std::trunc(tr * d + X)) + 1);
        // The search begins one tile row below the lamp's own, so the tile it hangs in cannot
        // block it.
        const int firstRow = floorInt(l.y / 16) + 1;
        for (int c = left; c <= right; ++c) {
            const int col = std::clamp(floorInt((c + camCol) / 16.0), 0, std::max(colsN - 1, 0));
            int row = std::max(firstRow, 0);
            while (row < rowsN && MapLegend::letsLightThrough(tile(col, row)))
                ++row;
            // Holds the top pixel row of the first blocking tile: tile row 5 gives 80, plus the
            // shake. If nothing blocks, it is the level's lower edge.
            lightStop[std::size_t(c)] = row * 16 + v.sy;
        }
        for (int r = std::max(Y + 4, 0); r < 240; ++r) {
            const int from = std::max(left, int(std::trunc(tl * (r - Y) + X)));
            const int to = std::min(right, int(std::trunc(tr * (r - Y) + X)));
            int c = from;
            while (c <= to) {
                // Skips a shaded run, then collects a lit one, so each lighten() call covers an
                // unbroken stretch with both ends included. At row 100, stops of 80, 80, 240, 240
                // give one call for the last two columns.
                while (c <= to && lightStop[std::size_t(c)] <= r)
                    ++c;
                const int first = c;
                while (c <= to && lightStop[std::size_t(c)] > r)
                    ++c;
                if (first < c)
                    raster.lighten(r, first, c - 1, cast);
            }
        }
        box(raster, X, 0, 1, Y - 4, 0x3C3C5C);
        box(raster, X - 5, Y - 5, 10, 8, 0x1A1428);
        box(raster, X - 4, Y - 4, 8, 6, 0x5A5A64);
        const bool red = alarmT > 0 && CityPaint::shown(time, 8);
        box(raster, X - 2 + roundInt(l.a * 3), Y, 4, 3, red ? 0xF05050 : 0xE6E8F0);
    }
}

// Each laser runs through 3.6 seconds: idle until 1.6, blinking dashes until 2.0, then the beam.
// At time 5 a phase of 0.5 gives 1.9, which is the warning.
void CityGame::drawLasers(const View& v)
{
    for (const Laser& l : lasers) {
        const int X0 = v.X(l.x0), X1 = v.X(l.x1);
        if (X1 <= -8 || X0 >= 408)
            continue;
        // fmod keeps the sign of its input, so a negative sum is lifted into the cycle.
        double u = std::fmod(time + l.phase, 3.6);
        if (u < 0)
            u += 3.6;
        const bool warning = u >= 1.6 && u < 2.0, firing = u >= 2.0;
        const bool dashes = warning && CityPaint::shown(time, 12);
        if (!l.vertical) {
            const int Y = v.Y(l.y0);
            box(raster, X0 - 3, Y - 3, 4, 6, 0x1A1428);
            box(raster, X1 - 1, Y - 3, 4, 6, 0x1A1428);
            if (dashes)
                for (int x = X0 + 1; x < X1 - 1; x += 8)
                    box(raster, x, Y, 3, 1, 0xF05050);
            if (firing) {
                box(raster, X0 + 1, Y - 1, X1 - X0 - 2, 3, 0xF05050);
                box(raster, X0 + 1, Y, X1 - X0 - 2, 1, 0xFFB0B0);
            }
        } else {
            const int X = X0, Yt = v.Y(l.y0), Yb = v.Y(l.y1);
            box(raster, X - 3, Yt, 6, 4, 0x1A1428);
            box(raster, X - 2, Yt + 1, 4, 2, 0x5A5A64);
            box(raster, X - 3, Yb - 3, 6, 3, 0x1A1428);
            if (dashes)
                for (int y = Yt + 4; y < Yb - 3; y += 8)
                    box(raster, X, y, 1, 3, 0xF05050);
            if (firing) {
                // The beam starts below the 4-row head and ends above the 3-row foot, hence the 7
                // taken off its length.
                box(raster, X - 1, Yt + 4, 3, Yb - Yt - 7, 0xF05050);
                box(raster, X, Yt + 4, 1, Yb - Yt - 7, 0xFFB0B0);
            }
        }
    }
}

void CityGame::drawCheckpoints(const View& v)
{
    const std::uint32_t reached = isDragonLevel() ? 0xD84A2C : isWitchLevel() ? 0x8E4CCC : 0x96303E;
    for (const Checkpoint& c : checkpoints) {
        const int X = v.X(c.x), Y = v.Y(c.ground);
        box(raster, X - 1, Y - 30, 2, 30, 0x9C9CB0);
        box(raster, X + 1, Y - 30, 11, 7, 0x1A1428);
        box(raster, X + 1, Y - 29, 10, 5, c.on ? reached : 0x58586C);
        if (c.on)
            box(raster, X + 5, Y - 28, 2, 2, 0xFAFAFA);
    }
}

// The door shows open only when trapBroken holds and no living boss remains; a level without a
// boss needs just the first.
void CityGame::drawExit(const View& v)
{
    const int X = v.X(exitDoor.x), Y = v.Y(exitDoor.y);
    const bool open = trapBroken && (!boss || boss->dead);
    box(raster, X, Y, 16, 28, 0x1A1428);
    box(raster, X + 2, Y + 2, 12, 26, open ? 0x101018 : 0x5C3A2A);
    std::uint32_t lamp = 0xC83C46;
    if (open) {
        box(raster, X + 2, Y + 2, 12, 2, 0xF8D878);
        lamp = CityPaint::shown(time, 4) ? 0x5AE070 : 0x2A8040;
    } else {
        box(raster, X + 10, Y + 14, 2, 3, 0xF8D878);
    }
    box(raster, X + 6, Y - 7, 4, 4, lamp);
}

void CityGame::drawNozzles(const View& v)
{
    for (const Nozzle& n : nozzles) {
        const int X = v.X(n.x), Y = v.Y(n.top);
        if (X < -19 || X > 419)
            continue;
        box(raster, X - 6, Y, 12, 6, 0x1A1428);
        box(raster, X - 5, Y + 1, 10, 4, 0x6A7A90);
        box(raster, X - 3, Y + 6, 6, 3, 0x1A1428);
        box(raster, X - 2, Y + 6, 4, 2, 0x8CC4EC);
        if (n.phase == 2) {
            for (int r = Y + 9; r < v.Y(n.bottom); r += 3)
                box(raster, X - 5 + int(std::trunc(2 * std::sin(time * 30 + r * 0.3))), r, 10, 3,
                    r % 6 == 0 ? 0xFAFCFF : 0xB8E0FC);
        } else if (n.phase == 1) {
            // The drop moves down as t falls and starts again every 20 rows: t 0.41 puts it 11
            // rows down, t 0.14 gives 22 and so 2.
            box(raster, X - 1, Y + 10 + mod(int(std::trunc((0.7 - n.t) * 40)), 20), 2, 2, 0xB8E0FC);
        }
    }
}

void CityGame::drawBraziers(const View& v)
{
    for (const Brazier& b : braziers) {
        const int X = v.X(b.x), Y = v.Y(b.y);
        if (X < -19 || X > 403)
            continue;
        raster.blit(CityArt::brazier(), X, Y - 16);
        if (b.lit <= 0 && !b.done) {
            box(raster, X + 4, Y - 11, 8, 1, 0x8C3A20);
            continue;
        }
        // A finished brazier counts as 9, which keeps it clear of the blinking at 2 and below and
        // gives it the full flame. For the others the flame is capped at 6 and shrinks with what
        // is left: 3.5 gives size 3.
        const double h = b.done ? 9 : b.lit;
        if (h <= 2 && CityPaint::tick(time, 8) % 2 == 1)
            continue;
        const int f = int(std::trunc(std::min(h, 6.0)));
        const int top = Y - 10 - (f + 4);
        const int k = (CityPaint::tick(time, 14) % 3) % 2;
        box(raster, X + 3, top + 2, 10, f + 4, 0xF07820);
        box(raster, X + 5 + k, top, 6, f + 3, 0xF8D048);
        box(raster, X + 7 - k, top - 2, 2, 3, 0xFFF6C0);
    }
}

void CityGame::drawPickups(const View& v)
{
    const PixelSprite& spikes = isWitchLevel() ? CityArt::thorns() : CityArt::cucumber();
    for (const WorldRect& c : cucumbers)
        raster.blit(spikes, v.X(c.x) - 1, v.Y(c.y) - 1);
    for (std::size_t i = 0; i < fish.size(); ++i) {
        const Fish& f = fish[i];
        if (f.taken)
            continue;
        const int X = v.X(f.x), Y = v.Y(f.y);
        // The index is part of the phase, so neighbours do not bob in step.
        const int b = roundInt(2 * std::sin(time * 3 + double(i)));
        if (isDragonLevel())
            raster.blit(CityArt::coin()[(CityPaint::tick(time, 3) + int(i)) % 3 == 0 ? 1 : 0], X - 4, Y - 4 + b);
        else
            raster.blit(isWitchLevel() ? CityArt::star() : CityArt::fish(), X - 5, Y - 3 + b);
    }
}

void CityGame::drawKittens(const View& v)
{
    for (const Kitten& k : kittens) {
        const int X = v.X(k.x), Y = v.Y(k.y);
        if (k.freed) {
            // A freed kitten floats up 30 pixels a second with a heart above it and is no longer
            // drawn from 1.2 seconds on.
            if (k.t >= 1.2)
                continue;
            const int lift = int(std::trunc(k.t * 30));
            raster.blit(CityArt::kitten(), X + 4, Y + 4 - lift);
            raster.blit(CityArt::heart(), X + 5, Y - 8 - lift);
        } else if (k.ice) {
            raster.blit(CityArt::kitten(), X + 4, Y + 5);
            raster.blit(CityArt::kittenIce(), X, Y);
        } else if (isDragonLevel()) {
            raster.blit(CityArt::kitten(), X + 4, Y + 7 - CityPaint::tick(time, 4) % 2);
        } else {
            // A lit cage: the kitten and the bars read against it, not against the night.
            box(raster, X + 3, Y + 3, 10, 10, 0xE8D8B0);
            raster.blit(CityArt::kitten(), X + 4, Y + 4);
            raster.blit(CityArt::cageBars(), X, Y);
        }
    }
}

void CityGame::drawRails(const View& v)
{
    for (const Train& t : trains) {
        // Track ends may lie far outside the view, so the rails are cut to the frame and dropped
        // when nothing is left.
        const int a = std::max(0, v.X(t.x0)), b = std::min(400, v.X(t.x1));
        if (a < b) {
            const int ry = v.Y(t.y + 34);
            box(raster, a, ry - 3, b - a, 1, 0x8C8C9C);
            box(raster, a, ry - 1, b - a, 1, 0x8C8C9C);
        }
        if (t.phase != 1 || !CityPaint::shown(time, 8))
            continue;
        // The warning lamps are stepped in world units from the start of the track, so they stay
        // in place while the camera moves.
        for (double wx = t.x0 + 24; wx < t.x1; wx += 64) {
            const int Xw = v.X(wx);
            if (Xw >= -7 && Xw <= 399)
                box(raster, Xw, v.sy + 34, 6, 4, 0xF05050);
        }
    }
}
