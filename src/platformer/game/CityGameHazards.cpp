/*
 * Runs the moving platforms, the wind, the timed hazards, the projectiles, the trap and the chase
 * that follows it. Most hazards are small cycles of a phase and a countdown, with a harmless
 * warning phase before the deadly one. Platforms and pendulums take their place from the shared
 * clock time instead, so they keep in step with each other. Hazards that hit the hero call die,
 * except nozzles, which freeze him, and trains, which are only moved here and hit in
 * contactTrains.
 */
#include "platformer/game/CityGame.h"

#include "platformer/game/CitySteps.h"

#include <algorithm>
#include <cmath>

using CitySteps::cell;
using CitySteps::wrap;

namespace {
const QColor trainRed(0xFF, 0x66, 0x66);
const QColor windBlue(0xB3, 0xCC, 0xFF);
} // namespace

void CityGame::updatePlats(double dt)
{
    // The rider is found before anything moves, since the test compares his feet with the
    // platform's old height. At most one platform carries him, and none does while he rises, hangs
    // from an anchor or drops through.
    Plat* rider = nullptr;
    if (hero.dead <= 0 && hero.dropT <= 0 && !hero.anchor && hero.vy >= 0) {
        for (Plat& p : plats) {
            if (!p.falling && p.gone <= 0 && std::abs(hero.bottom() - p.y) < 1.5 && p.x < hero.x + 12
                && hero.x < p.x + p.w) {
                rider = &p;
                break;
            }
        }
    }
    for (Plat& p : plats) {
        const bool carries = &p == rider;
        // The old place is kept so that the rider can be moved by exactly the distance the
        // platform went.
        const double oldX = p.x;
        const double oldY = p.y;
        switch (p.kind) {
        case Plat::Kind::plank:
            // A plank counts 0.45 s from the first touch, even if the hero steps off, then falls
            // below the map, stays away for 3 s and returns to its base with all its state
            // cleared.
            if (p.gone > 0) {
                p.gone -= dt;
                if (p.gone <= 0) {
                    p.x = p.baseX;
                    p.y = p.baseY;
                    p.phase = p.touched = p.vy = p.gone = 0;
                    p.falling = false;
                }
            } else if (p.falling) {
                p.vy += 700 * dt;
                p.y += p.vy * dt;
                if (p.y > rowsN * 16 + 20)
                    p.gone = 3;
            } else if (carries || p.touched > 0) {
                p.touched += dt;
                if (p.touched > 0.45)
                    p.falling = true;
            }
            break;
        case Plat::Kind::moveX: p.x = p.baseX + 48 * std::sin(p.phase + 1.1 * time); break;
        case Plat::Kind::moveY:
            p.y = p.baseY + Plat::liftTravel * std::sin(p.phase + 1.1 * time);
            break;
        case Plat::Kind::buoy:
            // The buoy sinks under the hero at 14 px/s to at most 9 px and comes back up at 8
            // px/s, with the bobbing added on top.
            p.touched = carries ? std::min(p.touched + 14 * dt, 9.0) : std::max(p.touched - 8 * dt, 0.0);
            p.y = p.baseY + p.touched + 1.5 * std::sin(p.phase + 2.2 * time);
            break;
        case Plat::Kind::neon: {
            // In each 4 s cycle the platform is steady until 2.2, flagged through touched until
            // 2.8 as a warning, and gone for the rest. A phase of 1 at time 6 gives 7, which wraps
            // to 3, so it is gone.
            const double l = wrap(p.phase + time, 4);
            p.touched = l >= 2.2 && l < 2.8 ? 1 : 0;
            p.gone = l >= 2.8 ? 1 : 0;
            break;
        }
        case Plat::Kind::orbit: {
            const double a = p.phase + 0.7 * time;
            p.y = p.baseY + Plat::orbitRadius * std::sin(a);
            // baseX is the centre of the circle, so half the width is taken off to get the left
            // edge.
            p.x = p.baseX + Plat::orbitRadius * std::cos(a) - p.w / 2;
            break;
        }
        }
        // The rider moves with the tile collision both ways, so a rising
        // platform can't press him into a ceiling: the ceiling stops him and
        // the platform goes on.
        if (carries && !p.falling && p.gone <= 0) {
            moveX(p.x - oldX);
            moveY(p.y - oldY);
        }
    }
}

// Calm lasts 3 s, the warning 0.8 s and the gust 2 s. The direction flips when a gust ends, so
// gusts alternate. A chase holds the wind at calm.
void CityGame::updateWind(double dt)
{
    if (chaseOn) {
        windPhase = 0;
        return;
    }
    for (const Plat& p : plats) {
        // Near a neon platform the wind is held off and its timer refilled, so a full calm follows
        // once the hero has moved away.
        if (p.kind == Plat::Kind::neon && std::abs(hero.cx() - (p.x + 24)) < 140) {
            windPhase = 0;
            windT = 3;
            return;
        }
    }
    windT -= dt;
    if (windT > 0)
        return;
    windPhase = (windPhase + 1) % 3;
    if (windPhase == 1) {
        windT = 0.8;
        if (!windHint) {
            windHint = true;
            if (level == 11)
                message(QStringLiteral("Порыв ветра! Сносит вверх или вниз"), {}, -1.5, Say::now);
            else
                popup(QStringLiteral("Ветер! Держись крепче"), hero.cx(), hero.y - 28, -1.5, windBlue);
        }
    } else if (windPhase == 2) {
        windT = 2;
    } else {
        windT = 3;
        windDir = -windDir;
    }
}

// Idle for 2.4 s, warning for 0.7 s, blasting for 1 s.
void CityGame::updateNozzles(double dt)
{
    for (Nozzle& n : nozzles) {
        n.t -= dt;
        if (n.t <= 0) {
            n.phase = (n.phase + 1) % 3;
            n.t = n.phase == 1 ? 0.7 : n.phase == 2 ? 1.0 : 2.4;
            if (n.phase == 2) {
                // The start of a blast refreezes melted cells whose centre is within 12 px of the
                // nozzle's x, at any height, except those that are occupied. Going backwards keeps
                // the indexes still to be visited valid.
                for (std::size_t i = meltedIce.size(); i-- > 0;) {
                    const int index = meltedIce[i];
                    if (std::abs(16.0 * (index % colsN) + 8 - n.x) <= 12 && !cellOccupied(index))
                        refreezeAt(i);
                }
            }
        }
        if (cam < n.x && n.x < cam + 360)
            hint(nozzleHint, CityHints::Topic::nozzle,
                 Subject::place({n.x - 6, n.top, 12, n.bottom - n.top}), -1.5);
        // A hero who is already frozen isn't frozen again, so the blast can't keep renewing the
        // time.
        if (n.phase == 2 && hero.dead <= 0 && hero.frozen <= 0 && std::abs(hero.cx() - n.x) < 12
            && n.top < hero.bottom() && hero.y < n.bottom) {
            hero.frozen = 1;
            hero.slam = false;
            hero.breathing = false;
            hero.vx = 0;
            burst(hero.cx(), hero.cy(), {0xDCF4FF, 0xFAFCFF, 0x8CC4EC}, 10);
            cue(GameSound::beep);
        }
    }
}

// Each strike waits 2.6 s, warns for 0.9 s and hits for 0.3 s.
void CityGame::updateStrikes(double dt)
{
    for (Strike& s : strikes) {
        s.t -= dt;
        if (s.t <= 0) {
            s.phase = (s.phase + 1) % 3;
            if (s.phase == 2) {
                s.t = 0.3;
                // Strikes run all over the level, so the shake and the sound are kept to those on
                // or near the screen.
                if (const double sx = s.x - cam; sx >= -20 && sx <= 420) {
                    shake = std::max(shake, 0.15);
                    cue(GameSound::hit);
                }
            } else if (s.phase == 1) {
                s.t = 0.9;
                if (s.x - cam < 400)
                    hint(strikeHint, CityHints::Topic::strike,
                         Subject::place({s.x - 5, 2, 10, 4}), -1.5, Say::now);
            } else {
                s.t = 2.6;
            }
        }
        // No height is tested: the whole column is deadly while the strike lasts.
        if (s.phase == 2 && hero.dead <= 0 && std::abs(hero.cx() - s.x) < 13)
            die();
    }
    updateZaps(dt);
}

// A dead hero touches nothing. grow widens his box, so that a point just beside him counts as
// well.
bool CityGame::heroTouches(double px, double py, double grow) const
{
    return hero.dead <= 0 && hero.box().grown(grow).contains(px, py);
}

void CityGame::updateZaps(double dt)
{
    for (std::size_t i = zaps.size(); i-- > 0;) {
        Zap& z = zaps[i];
        z.x += z.vx * dt;
        z.y += z.vy * dt;
        const int col = cell(z.x);
        const bool gone = z.x < cam - 10 || z.x > cam + 410 || z.y < -10 || z.y > 250 || col < 0 || col >= colsN
            || solidTile(col, cell(z.y));
        // A zap that has reached a wall or left the view is spent and can't kill in the same step.
        const bool hits = !gone && heroTouches(z.x, z.y, 2);
        if (hits)
            die();
        if (gone || hits)
            zaps.erase(zaps.begin() + std::ptrdiff_t(i));
    }
}

// The phases are waiting, a 0.45 s warning, the drop, 0.45 s on the floor and the slow rise. For a
// floor at 208 the head stops at 194, so the drop from 32 takes about a quarter of a second and
// the rise about 1.5 s.
void CityGame::updatePresses(double dt)
{
    const WorldRect box = hero.box();
    for (Press& p : presses) {
        p.t -= dt;
        switch (p.phase) {
        case 0:
            if (p.t <= 0) {
                p.phase = 1;
                p.t = 0.45;
            }
            break;
        case 1:
            if (p.t <= 0)
                p.phase = 2;
            break;
        case 2:
            p.headY += 700 * dt;
            // The head is 14 px tall, so it is clamped to rest on the floor however far the last
            // step would have carried it.
            if (p.headY >= p.floorY - 14) {
                p.headY = p.floorY - 14;
                p.phase = 3;
                p.t = 0.45;
                if (std::abs(p.x - hero.cx()) < 200)
                    shake = std::max(shake, 0.12);
            }
            break;
        case 3:
            if (p.t <= 0)
                p.phase = 4;
            break;
        default:
            p.headY -= 110 * dt;
            if (p.headY <= 32) {
                p.headY = 32;
                p.phase = 0;
                p.t = 1.4;
            }
            break;
        }
        // The press kills while it drops and while it lies on the floor; during the rise it is
        // harmless.
        if ((p.phase == 2 || p.phase == 3) && hero.dead <= 0 && box.intersects({p.x + 1, p.headY, 30, 14}))
            die();
        if (cam < p.x && p.x < cam + 340)
            hint(pressHint, CityHints::Topic::press,
                 {Subject::Of::press, int(&p - presses.data()), {}}, -1.5);
    }
}

void CityGame::updateJets(double dt)
{
    const WorldRect box = hero.box();
    for (Jet& j : jets) {
        j.t -= dt;
        if (j.t <= 0) {
            j.phase = (j.phase + 1) % 3;
            j.t = j.phase == 0 ? 1.8 : j.phase == 1 ? 0.5 : 1.0;
        }
        // Only the third phase burns, in a column 56 px high above the floor; the 0.5 s before it
        // is the warning.
        if (j.phase == 2 && hero.dead <= 0 && box.intersects({j.x + 2, j.floorY - 56, 12, 56}))
            die();
        if (cam < j.x && j.x < cam + 340)
            hint(jetHint, CityHints::Topic::jet, Subject::place({j.x + 2, j.floorY - 56, 12, 56}), -1.5);
    }
}

void CityGame::updateTrains(double dt)
{
    for (Train& t : trains) {
        if (t.phase == 0) {
            t.t -= dt;
            if (t.t > 0)
                continue;
            // The warning goes out only if the hero is on the track or less than 60 px before it,
            // but the train comes either way.
            if (t.x0 - 60 < hero.cx() && hero.cx() < t.x1) {
                cue(GameSound::beep);
                if (!trainHint) {
                    trainHint = true;
                    popup(QStringLiteral("Поезд! Прыгай на уступ"), hero.cx(), hero.y - 24, -1, trainRed);
                }
            }
            t.phase = 1;
            t.t = 1.4;
        } else if (t.phase == 1) {
            t.t -= dt;
            if (t.t <= 0) {
                t.phase = 2;
                // Starts a full length before the track, where contactTrains clips it to nothing,
                // so it seems to drive in. On a 400 px track it covers about 590 px at 430 px/s,
                // or nearly 1.4 s.
                t.x = t.x0 - 170;
            }
        } else {
            t.x += 430 * dt;
            if (t.x > t.x1 + 20) {
                t.phase = 0;
                t.t = 4;
            }
        }
    }
}

void CityGame::updateBolts(double dt)
{
    const WorldRect box = hero.box();
    // b refers into the vector, so the erase has to come last, and the backward walk keeps the
    // remaining indexes valid.
    for (std::size_t i = bolts.size(); i-- > 0;) {
        Bolt& b = bolts[i];
        b.vy = std::min(b.vy + 600 * dt, 320.0);
        b.y += b.vy * dt;
        const int col = cell(b.x + 2);
        const bool hits = hero.dead <= 0 && box.intersects({b.x, b.y, 4, 5});
        if (b.y > 240 || col < 0 || col >= colsN || solidTile(col, cell(b.y + 5)) || (waterY && *waterY < b.y) || hits) {
            burst(b.x + 2, b.y + 4, {0xB8B8C8, 0x8C8C9C}, 4);
            if (hits)
                die();
            bolts.erase(bolts.begin() + std::ptrdiff_t(i));
        }
    }
}

void CityGame::updateBalls(double dt)
{
    const WorldRect box = hero.box();
    for (std::size_t i = balls.size(); i-- > 0;) {
        Ball& b = balls[i];
        // updateSnowman aims its throws for this fall of 500 px/s², so a change here makes them
        // miss.
        b.vy += 500 * dt;
        b.x += b.vx * dt;
        b.y += b.vy * dt;
        const int col = cell(b.x);
        const bool hits = hero.dead <= 0 && box.intersects({b.x - 3, b.y - 3, 6, 6});
        if (b.y > 240 || col < 0 || col >= colsN || solidTile(col, cell(b.y)) || (waterY && *waterY < b.y) || hits) {
            burst(b.x, b.y, {0x8C7A5A, 0x5A5A64, 0xB8B0A8}, 6);
            if (hits)
                die();
            balls.erase(balls.begin() + std::ptrdiff_t(i));
        }
    }
}

void CityGame::updateRocks(double dt)
{
    for (std::size_t i = rocks.size(); i-- > 0;) {
        rocks[i].t -= dt;
        if (rocks[i].t > 0)
            continue;
        // When its timer ends, a rock becomes an ordinary ball near the top of the screen and is
        // handled by updateBalls from then on.
        balls.push_back({rocks[i].x, 36, 0, 40});
        rocks.erase(rocks.begin() + std::ptrdiff_t(i));
    }
}

// Balls are updated before rocks, so a rock released in this step first moves in the next one.
void CityGame::updateProjectiles(double dt)
{
    updateBolts(dt);
    updatePresses(dt);
    updateJets(dt);
    updateBalls(dt);
    updateRocks(dt);
    updateTrains(dt);
}

void CityGame::updateSwingers()
{
    const auto touches = [this](double x, double y, double r) {
        return std::hypot(hero.cx() - x, hero.cy() - y) < r;
    };
    for (const Pendulum& p : pendulums) {
        // The bob hangs 140 px from the pivot and swings up to 1.05 rad to each side, about 121 px
        // across and 70 px down at the far end.
        const double a = 1.05 * std::sin(p.phase + 1.6 * time);
        if (touches(p.x + 140 * std::sin(a), p.y + 140 * std::cos(a), 14)) {
            die();
            return;
        }
    }
    for (const V2& s : saws) {
        if (touches(s.x, s.y, 15)) {
            die();
            return;
        }
    }
}

// trapInv shields the trap for 0.5 s after a hit, so a quick second landing bounces off without
// damage.
void CityGame::hitTrap()
{
    if (trapInv > 0 || trapBroken)
        return;
    trapHP -= 1;
    trapInv = 0.5;
    shake = 0.2;
    burst(trap.x + trap.w / 2, trap.y + 8, {0xC83C46, 0xF8D878, 0xFAFAFA}, 12);
    cue(GameSound::hit);
    say(QStringLiteral("trap hit hp=%1").arg(trapHP));
    if (trapHP <= 0)
        breakTrap();
}

// Moves the spawn to the trap's left side and starts the chase. The five fish also raise fishGot,
// which finish turns into 50 points.
void CityGame::breakTrap()
{
    trapBroken = true;
    fishGot += 5;
    score += 5;
    shake = 0.6;
    for (int i = 0; i < 5; ++i)
        burst(trap.x + trap.w / 2, trap.y + 10, {0x5AB4F0, 0xFAFAFA}, 6);
    burst(trap.x + trap.w / 2, trap.y + trap.h / 2, {0x5A5A64, 0xC83C46, 0x8C8C9C}, 24);
    popup(QStringLiteral("Бежим!"), trap.x + trap.w / 2, trap.y - 10, 0, trainRed);
    spawn = {trap.x - 24, trap.y + trap.h};
    chaseOn = true;
    // The pursuer's front is 44 px right of chaseX, so it starts 114 px behind the trap and 90 px
    // behind the new spawn.
    chaseX = chaseStartX = trap.x - 158;
    chaseT = 0;
    chaseLeft = 16;
    music(QStringLiteral("music_city_chase"));
    say(QStringLiteral("chase start x=%1").arg(chaseX));
}

void CityGame::updateChase(double dt)
{
    if (!chaseOn || hero.dead > 0)
        return;
    chaseT += dt;
    // After a head start of 0.4 s it moves at 210 px/s while the hero is more than 110 px ahead of
    // its front, and at 97 px/s when closer. At chaseX = 300 the front is at 344 and the faster
    // pace applies beyond 454.
    if (chaseT > 0.4)
        chaseX += dt * (hero.cx() > chaseX + 44 + 110 ? 210 : 97);
    chaseLeft -= dt;
    Random& r = chance();
    // The chance is rolled once per call, so the amount of dust depends on the step rate and not
    // on dt.
    if (r.chance(1.0 / 3)) {
        Spark s;
        s.x = chaseX + 44 + r.uniform(30, 110);
        s.y = 171 - r.uniform(0, 40);
        s.vx = -r.uniform(160, 240);
        s.vy = r.uniform(10, 50);
        s.life = 0.35;
        static const std::vector<std::uint32_t> dust{0x8C8C9C, 0xB8B0A8, 0x5AB4F0};
        s.color = r.pick(dust);
        sparks.push_back(s);
    }
    // The hero is caught when the front passes his centre, and also when the 16 s run out, however
    // far ahead he is.
    if (hero.cx() < chaseX + 44 || chaseLeft <= 0) {
        say(QStringLiteral("chase catch x=%1").arg(hero.x, 0, 'f', 1));
        die();
    }
}
