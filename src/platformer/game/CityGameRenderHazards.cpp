/*
 * Paints the moving dangers, enemies, shots, darkness, liquid and weather over the level already
 * in raster. Pendulums, saw teeth, rain and wind streaks take their positions from time alone,
 * while enemies and hazards add their own phase, state and timers. The calls depend on render()'s
 * order: drawDarkness() dims what is there, and bolts, water and weather follow it undimmed. Most
 * trembling repeats with time, but jets and presses draw theirs from renderRandom.
 */
#include "platformer/game/CityGame.h"

#include "platformer/art/CityArt.h"
#include "platformer/game/CityPaint.h"

#include <algorithm>
#include <cmath>

using CityPaint::box;
using CityPaint::floorInt;
using CityPaint::mod;
using CityPaint::roundInt;
using CityPaint::shown;
using CityPaint::tick;

void CityGame::drawSwingers(const View& v)
{
    for (const Pendulum& p : pendulums) {
        const int X = v.X(p.x);
        // X is the pivot, so the margin covers the 140-pixel arm and the weight at its end.
        if (X < -159 || X > 559)
            continue;
        // The angle is measured from straight down, so sine gives the sideways part and cosine the
        // drop. At the widest swing of 1.05 radians the weight is about 121 pixels aside and 70
        // below the pivot.
        const double theta = 1.05 * std::sin(p.phase + time * 1.6);
        const int BX = v.X(p.x + std::sin(theta) * 140), BY = v.Y(p.y + std::cos(theta) * 140);
        const int PY = v.Y(p.y);
        raster.line(X, PY, BX, BY, Pixel::fromRgb(0x8C8C9C));
        box(raster, X - 3, PY - 3, 6, 6, 0xB08A3C);
        box(raster, BX - 6, BY - 4, 12, 8, 0x1A1428);
        box(raster, BX - 4, BY - 6, 8, 12, 0x1A1428);
        box(raster, BX - 5, BY - 3, 10, 6, 0xD8A848);
        box(raster, BX - 3, BY - 5, 6, 10, 0xD8A848);
        box(raster, BX - 2, BY - 3, 2, 2, 0xF8E8A0);
    }
    const int s = tick(time, 16) % 2;
    for (const V2& saw : saws) {
        const int X = v.X(saw.x), Y = v.Y(saw.y);
        if (X < -15 || X > 415)
            continue;
        // Teeth sit on every second point of ring(), first the even ones and then the odd ones,
        // and the switch reads as turning. The last index is 15, so ring() must hold at least 16
        // points.
        for (int k = s; k <= 14 + s; k += 2) {
            const V2& p = ring()[std::size_t(k)];
            box(raster, X + roundInt(p.x * 9) - 1, Y + roundInt(p.y * 9) - 1, 3, 3, 0xC8C8DC);
        }
        box(raster, X - 6, Y - 4, 12, 8, 0x5A5A64);
        box(raster, X - 4, Y - 6, 8, 12, 0x5A5A64);
        box(raster, X - 5, Y - 3, 10, 6, 0x8C8C9C);
        box(raster, X - 1, Y - 1, 2, 2, 0x1A1428);
    }
}

// Strikes keep their frame rows: the shake moves them only sideways.
void CityGame::drawStrikes(const View& v)
{
    for (const Strike& s : strikes) {
        const int X = v.X(s.x);
        if (X < -9 || X > 409 || s.phase <= 0)
            continue;
        // Phase 1 only warns, with a blinking dashed column and a red marker at the top; phase 2
        // draws the bolt itself.
        if (s.phase == 1) {
            if (!shown(time, 8))
                continue;
            for (int r = 4; r <= 232; r += 12)
                box(raster, X - 1, r, 2, 3, 0xF8E878);
            box(raster, X - 5, 2, 10, 4, 0xF05050);
        } else if (s.phase == 2) {
            int px = X, py = 0;
            for (int i = 0; i <= 19; ++i) {
                // Steps of 7 modulo 9 make the bolt jump from side to side within 4 pixels of its
                // column. With the tick at 0 the first three points lie at -4, +3 and +1. Twenty
                // pieces of 12 rows reach row 240.
                const int j = (7 * i + tick(time, 40)) % 9;
                const int nx = X - 4 + j, ny = 12 * (i + 1);
                raster.line(px, py, nx, ny, Pixel::fromRgb(0xFFFCE0));
                raster.line(px + 1, py, nx + 1, ny, Pixel::fromRgb(0xC8B0FF));
                px = nx;
                py = ny;
            }
        }
    }
    const std::uint32_t zap = shown(time, 20) ? 0xF8E878 : 0xFFFCE0;
    for (const Zap& z : zaps) {
        const int X = v.X(z.x), Y = v.Y(z.y);
        box(raster, X - 2, Y - 2, 5, 5, zap);
        box(raster, X, Y, 1, 1, 0xFAFAFA);
    }
}

// Draws only the signs of a rock: blinking dust near the top and a red mark at floor row g. With a
// boss present that row comes from the boss, from lowY for kind 2 and from y for the others.
void CityGame::drawRocks(const View& v)
{
    int g = 176;
    if (boss)
        g = boss->kind == 2 ? int(std::trunc(boss->lowY + 44)) : int(std::trunc(boss->y + 40));
    for (const Rock& r : rocks) {
        const int X = v.X(r.x);
        if (shown(time, 12))
            box(raster, X - 1, 34 + tick(time, 40) % 12, 2, 2, 0x8C8C9C);
        box(raster, X - 4, g - 2 + v.sy, 8, 2, 0xF05050);
    }
}

void CityGame::drawJetsAndPresses(const View& v)
{
    for (const Jet& j : jets) {
        const int X = v.X(j.x), Y = v.Y(j.floorY);
        if (X < -19 || X > 403)
            continue;
        box(raster, X + 2, Y - 3, 12, 3, 0x1A1428);
        box(raster, X + 4, Y - 2, 2, 1, 0x8C8C9C);
        box(raster, X + 10, Y - 2, 2, 1, 0x8C8C9C);
        if (j.phase == 2) {
            // Fourteen bands of 4 rows build a column 56 pixels high. Adding k to the sine's input
            // shifts each band differently, so the column ripples instead of sliding as a block.
            for (int k = 0; k <= 52; k += 4)
                box(raster, X + 3 + int(std::trunc(2 * std::sin(time * 30 + k * 0.4))), Y - 4 - k, 10, 4,
                    k % 8 == 4 ? 0xD8D8E0 : 0xFAFAFA);
        } else if (j.phase == 1 && shown(time, 10)) {
            box(raster, X + 5 + renderRandom.integer(-1, 1), Y - 8, 4, 3, 0xC8C8D2);
        }
    }
    for (const Press& p : presses) {
        const int X = v.X(p.x);
        if (X < -39 || X > 403)
            continue;
        // The jitter is drawn once and kept in H, so head, rod and bolts move together. The rod's
        // height is measured from row 26 to H and stays joined to the head.
        const int H = v.Y(p.headY) + (p.phase == 1 ? renderRandom.integer(-1, 1) : 0);
        box(raster, X + 12, v.sy + 26, 8, H - v.sy - 26, 0x3A3A48);
        box(raster, X + 13, v.sy + 26, 2, H - v.sy - 26, 0x6A6A80);
        box(raster, X, H, 32, 14, 0x1A1428);
        box(raster, X + 1, H + 1, 30, 12, 0x787890);
        for (int i = 0; i <= 4; ++i)
            box(raster, X + 1 + 6 * i, H + 9, 3, 3, 0xF8C830);
    }
}

// Draws the living enemies, each kind with its own rule for picture, direction and shake. An empty
// tint leaves the sprite its own colours; kinds drawn with hurt flicker while that timer runs.
void CityGame::drawEnemies(const View& v)
{
    const PixelWord hurtInk = Pixel::fromRgb(0xF8B060);
    for (const Enemy& e : enemies) {
        if (!e.alive)
            continue;
        const int X = v.X(e.x), Y = v.Y(e.y);
        const bool towardRight = e.vx > 0;
        const std::optional<PixelWord> hurt =
            e.hurt > 0 && shown(time, 24) ? std::optional<PixelWord>(hurtInk) : std::nullopt;
        switch (e.kind) {
        case EnemyKind::vacuum:
            raster.blit(CityArt::vacuum(), X, Y, towardRight);
            break;
        case EnemyKind::pigeon:
            // The same enemy kind wears a bat's picture on witch levels, and there its wings beat
            // on even when it is stunned.
            if (isWitchLevel())
                raster.blit(CityArt::bat()[std::size_t(tick(time, 8) % 2)], X, Y - 2, towardRight);
            else
                raster.blit(CityArt::pigeon()[e.stun > 0 ? 0 : std::size_t(tick(time, 12) % 2)], X, Y, towardRight);
            break;
        case EnemyKind::driller:
            raster.blit(CityArt::driller(), X, Y, towardRight);
            if (e.stun <= 0 && shown(time, 16))
                box(raster, X + 7, Y, 2, 1, 0xFAFAFA);
            break;
        case EnemyKind::gull:
            raster.blit(CityArt::gull()[e.stun > 0 ? 0 : std::size_t(tick(time, 8) % 2)], X, Y - 2, towardRight);
            break;
        case EnemyKind::soot:
            raster.blit(CityArt::soot()[std::size_t(tick(time, 6) % 2)], X, Y);
            break;
        case EnemyKind::snowvac:
            raster.blit(CityArt::snowvac(), X, Y, towardRight, hurt);
            break;
        case EnemyKind::icicle:
            // In state 1 the icicle shakes by one pixel to either side.
            raster.blit(CityArt::icicle(), X + (e.state == 1 ? tick(time, 40) % 3 - 1 : 0), Y, false, hurt);
            break;
        case EnemyKind::snowman:
            // The snowman turns by where the hero stands and not by its own speed, comparing
            // points near the middle of both.
            raster.blit(CityArt::snowman()[e.phase > 0 ? 1 : 0], X, Y, hero.x + 6 < e.x + 8, hurt);
            break;
        case EnemyKind::frostbat:
            raster.blit(CityArt::frostBat()[std::size_t(tick(time, 8) % 2)], X, Y, towardRight, hurt);
            break;
        case EnemyKind::golem: {
            // A golem that stands still turns towards the hero; a moving one follows its speed. In
            // state 1 a red blink takes the place of the hurt tint, which shows through between
            // the blinks.
            const bool flip = towardRight || (e.vx == 0 && e.x + 10 < hero.x + 6);
            std::optional<PixelWord> tint = hurt;
            if (e.state == 1)
                tint = shown(time, 16) ? std::optional<PixelWord>(Pixel::fromRgb(0xF05050)) : hurt;
            raster.blit(CityArt::golem(), X, Y + (e.state == 2 ? tick(time, 30) % 2 : 0), flip, tint);
            break;
        }
        }
        // Web strands over a stunned enemy; they blink in its last second.
        if (e.stun > 0 && !(e.stun <= 1 && tick(time, 8) % 2 == 1)) {
            const int W = int(std::trunc(e.w)), H = int(std::trunc(e.h));
            const PixelWord strand = Pixel::fromRgb(0xF0F0F8);
            // Each strand is a diagonal that starts at column s of the top row. Starting at -H
            // brings in those that enter through the left side: the one at -4 reaches column 0 in
            // row 4. The test inside cuts them to the enemy's box.
            for (int s = -H; s < W; s += 4)
                for (int t = 0; t < H; ++t)
                    if (s + t >= 0 && s + t < W)
                        raster.pixel(X + s + t, Y + t, strand);
            raster.rect(X, Y + H / 2, W, 1, strand);
        }
    }
}

// Witch levels have their own look for shots and bursts and return early. Elsewhere the big shots
// go first so that small ones lie on top. Trails point away from the direction of flight.
void CityGame::drawShots(const View& v)
{
    if (isWitchLevel()) {
        for (const Web& w : webs) {
            const int X = v.X(w.x), Y = v.Y(w.y);
            if (!w.big) {
                box(raster, w.vx <= 0 ? X + 2 : X - 6, Y, 5, 1, 0x3C8A3C);
                raster.blit(CityArt::spark()[std::size_t(tick(time, 20) % 2)], X - 1, Y - 1);
                continue;
            }
            const std::uint32_t c =
                CityArt::fireworkColors[std::size_t(tick(time, 14)) % CityArt::fireworkColors.size()];
            const int d = w.vx <= 0 ? 1 : -1;
            box(raster, X - 3, Y - 3, 7, 7, 0x1A1428);
            box(raster, X - 2, Y - 2, 5, 5, c);
            box(raster, X + 6 * d, Y, 2, 1, 0xF8D848);
            box(raster, X + 10 * d, Y + tick(time, 30) % 3 - 1, 2, 1, 0xF05090);
            box(raster, X + 14 * d, Y, 1, 1, 0x8CF070);
        }
        for (const Boom& b : booms) {
            // The ring widens to 34 pixels over 0.35 seconds; at 0.175, with a radius of 17, it
            // changes from pale to yellow.
            const double rho = b.t * 34 / 0.35;
            const std::uint32_t c = b.t < 0.175 ? 0xFFFCE0 : 0xF8D848;
            for (const V2& p : ring())
                box(raster, v.X(b.x + rho * p.x) - 1, v.Y(b.y + rho * p.y) - 1, 2, 2, c);
        }
        return;
    }
    for (const bool big : {true, false})
        for (const Web& w : webs) {
            if (w.big != big)
                continue;
            const int X = v.X(w.x), Y = v.Y(w.y);
            if (big) {
                box(raster, X - 3, Y - 3, 7, 7, 0xC8C8DC);
                box(raster, X - 2, Y - 2, 5, 5, 0xFAFAFA);
                box(raster, w.vx <= 0 ? X + 4 : X - 14, Y, 10, 1, 0xF8E878);
            } else {
                box(raster, w.vx <= 0 ? X : X - 8, Y, 8, 1, 0xC8C8DC);
                box(raster, X - 1, Y - 1, 3, 3, 0xFAFAFA);
            }
        }
}

// Gathers all lights of the frame, darkens the picture in a single night() pass and then draws the
// fireflies, which would otherwise be dimmed too. lightN starts from 0 each time, or lights of the
// last frame would remain.
void CityGame::drawDarkness(const View& v)
{
    lightN = 0;
    if (hero.dead <= 0) {
        const int hx = v.X(hero.x + 6), hy = v.Y(hero.y + 6.5);
        if (isGuardLevel()) {
            // Four overlapping circles ahead of the hero form a beam that widens from radius 22 to
            // 34 on the side he faces.
            const int d = hero.facing >= 0 ? 1 : -1;
            addLight(hx, hy, 22);
            addLight(hx + 30 * d, hy, 22);
            addLight(hx + 62 * d, hy - 2, 28);
            addLight(hx + 100 * d, hy - 4, 34);
        } else {
            // The hero's glow grows with his mana: 30 when empty, 43 at one half, 56 at 1.
            addLight(hx, hy, int(std::trunc(hero.mana * 26)) + 30);
        }
    }
    for (const V2& l : lanterns)
        addLight(v.X(l.x), v.Y(l.y) - 33, 50);
    for (std::size_t i = 0; i < fireflies.size(); ++i)
        if (fireflies[i].t <= 0) {
            const V2 p = fireflyPos(i);
            addLight(v.X(p.x), v.Y(p.y), 22);
        }
    // The buffer only grows, so it is not allocated anew for every dark frame.
    if (nightOrig.size() < raster.buf.size())
        nightOrig.resize(raster.buf.size());
    raster.night(lightX, lightY, lightR, lightN, nightOrig, isGuardLevel());

    for (std::size_t i = 0; i < fireflies.size(); ++i) {
        const V2 p = fireflyPos(i);
        const int PX = v.X(p.x), PY = v.Y(p.y);
        const Firefly& f = fireflies[i];
        if (f.t <= 0) {
            box(raster, PX - 1, PY - 1, 3, 3, (tick(time, 6) + int(i)) % 3 == 0 ? 0x8CF070 : 0xE8F870);
            box(raster, PX, PY, 1, 1, 0xFFFCE0);
            box(raster, PX - 3, PY - 2, 2, 1, 0x9CA8C8);
            box(raster, PX + 2, PY - 2, 2, 1, 0x9CA8C8);
        } else if (f.t < 1 && shown(time, 8)) {
            box(raster, PX, PY, 1, 1, 0x8CF070);
        }
    }
}

void CityGame::drawBolts(const View& v)
{
    for (const Bolt& b : bolts)
        raster.blit(CityArt::bolt(), v.X(b.x), v.Y(b.y));
    const bool snow = isDragonLevel();
    for (const Ball& b : balls) {
        const int X = v.X(b.x), Y = v.Y(b.y);
        box(raster, X - 3, Y - 3, 6, 6, 0x1A1428);
        box(raster, X - 2, Y - 2, 4, 4, snow ? 0xF0F4FC : 0x8C7A5A);
        box(raster, X - 1, Y - 1, 1, 1, snow ? 0xFFFFFF : 0xB8B0A8);
    }
}

void CityGame::drawWater(const View& v)
{
    if (!waterY)
        return;
    struct Colours {
        std::uint32_t deep, surface, ripple;
    };
    const Colours c = level == 4    ? Colours{0xA8300C, 0xF8A030, 0xD8561C}
                      : level == 17 ? Colours{0x1E3A22, 0x5A8C4A, 0x3C6A34}
                                    : Colours{0x16305A, 0x5A8CC8, 0x2C5A8C};
    const int Y = v.Y(*waterY);
    // The fill begins two rows below the surface and ends at the frame's bottom, so its height is
    // 240 less Y + 2. With Y 200 that is 38 rows.
    box(raster, 0, Y + 2, 400, 238 - Y, c.deep);
    // Segments start at world multiples of 8, so the waves stay in place while the camera moves.
    // With camX 21, o is 5 and the first segment starts at -13, which is world column 8. The extra
    // 8 keeps the left edge covered when a shake makes camX, and so o, negative.
    const int o = v.camX % 8;
    for (int s = -8 - o;; s += 8) {
        const int w = roundInt(std::sin((s + v.camX) * 0.08 + time * 3) * 1.5);
        box(raster, s, Y + w, 8, 2, c.surface);
        box(raster, s + 2, Y + w + 5, 4, 1, c.ripple);
        // Tested after drawing, so that the segment reaching the right edge is painted too.
        if (s >= 392)
            break;
    }
}

// Frame coordinates, without the shake.
void CityGame::drawWeather()
{
    const PixelWord streak = Pixel::fromRgb(0xA8A8D8);
    if (level == 6 || level == 11) {
        const PixelWord rain = Pixel::fromRgb(0x6C6890);
        for (int i = 0; i <= 45; ++i) {
            // The factors 53 and 89 scatter the 46 drops without stored positions. Both wraps
            // exceed the frame, so drops jump back where they cannot be seen.
            const int x = (53 * i + tick(time, 260)) % 440, y = (89 * i + tick(time, 520)) % 260;
            raster.line(x - 20, y - 10, x - 23, y - 3, rain);
        }
    }
    if (windPhase <= 0)
        return;
    // Phase 1 is the light wind, with fewer, shorter and slower streaks than the phases after it.
    const bool light = windPhase == 1;
    const int length = light ? 6 : 14;
    // On level 11 the wind blows down or up by the sign of windDir, on the three levels below
    // right or left. The travel runs past the frame by more than a streak's length at both ends,
    // so none pops in or out.
    if (level == 11) {
        const int n = light ? 6 : 16, speed = light ? 140 : 380;
        for (int i = 0; i < n; ++i) {
            const int t = (83 * i + tick(time, speed)) % 280;
            raster.rect(10 + (61 * i) % 380, windDir >= 0 ? t - 20 : 260 - t, 1, length, streak);
        }
    } else if (level == 5 || level == 16 || level == 26) {
        const int n = light ? 6 : 18, speed = light ? 160 : 420;
        for (int i = 0; i < n; ++i) {
            const int t = (97 * i + tick(time, speed)) % 460;
            raster.rect(windDir >= 0 ? t - 30 : 430 - t, 12 + (37 * i) % 200, length, 1, streak);
        }
    }
}
