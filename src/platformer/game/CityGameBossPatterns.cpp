/*
 * Runs the movement and attack patterns of the bosses, each a small state machine advanced by dt.
 * A pattern picks the phase from the boss's hit points, then acts on `state`, and when `timer` has
 * run out it moves on and sets the next timer. The patterns set and test `timer` but do not count
 * it down themselves. They share the one Boss record, yet its fields change meaning between
 * patterns: `laserT` is a swing angle in stormvac and a countdown in doctor, so a field's use in
 * one says nothing about another.
 */
#include "platformer/game/CityGame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Moves a share of the remaining gap, so the motion slows as it nears the target. The cap at 1
// makes a long frame land on the target instead of passing it: a rate of 4 with dt 0.5 gives 2,
// which becomes 1.
double approach(double value, double target, double fraction)
{
    return value + (target - value) * std::min(fraction, 1.0);
}
} // namespace

// Does not stop at the arena's ends; the calling patterns clamp `x` as their last step on it.
void CityGame::walkBoss(double dt, double f, double speed)
{
    boss->dir = f;
    boss->x += dt * f * speed;
}

// A charging boss walks towards the hero and charges at him into the wall at
// its arena's end, where it sticks. Against a hero at that end it walked into
// the wall and stayed there, or charged the last few pixels into it, and
// stuck beside him every time: he could win from that one spot. So a charge
// needs `chargeRoom` before the wall: a boss with less, or whose walk has
// been held at an end for `heldFor`, backs off to the middle of its arena
// (state 4) and charges from there; and while the hero stands beyond the
// end, where it cannot come, it waits there until he comes within it.
void CityGame::chargePattern(double dt)
{
    constexpr double heldFor = 0.5;
    constexpr double chargeRoom = 96;
    Boss& b = *boss;
    bossPhase(b.hp >= 5 ? 1 : 2);
    const bool first = b.phase == 1;
    const double speed = first ? 38 : 55;
    const double f = facingToHero(b.x + 24);
    const bool inReach = hero.cx() >= b.minX && hero.cx() <= b.maxX + 48;
    const double room = f < 0 ? b.x - b.minX : b.maxX - b.x; // before the wall it would charge into
    switch (b.state) {
    case 0:
        walkBoss(dt, f, speed);
        // The walk above may have pushed `x` past an end, and the clamp below brings it back, so
        // pressing against a wall adds dt frame after frame. One frame of free walking or of
        // facing away starts the count again.
        b.held = (b.x <= b.minX && f < 0) || (b.x >= b.maxX && f > 0) ? b.held + dt : 0;
        // With the hero on the left and the boss at minX + 50, room is 50, below 96, so it backs
        // off instead of winding up.
        if (b.held >= heldFor || (b.timer <= 0 && (!inReach || room < chargeRoom))) {
            b.state = 4;
            b.held = 0;
        } else if (b.timer <= 0) {
            b.state = 1;
            b.timer = first ? 0.8 : 0.6;
        }
        break;
    case 4: {
        const double middle = (b.minX + b.maxX) / 2;
        walkBoss(dt, b.x < middle ? 1 : -1, speed);
        // Arrival means within one step of the middle. Asking for an exact match would let the
        // boss step back and forth across it.
        if (std::abs(b.x - middle) > dt * speed)
            break;
        b.x = middle;
        // walkBoss left `dir` pointing the way it walked, so it is turned back to the hero here.
        b.dir = f;
        if (inReach) {
            b.state = 1;
            b.timer = first ? 0.8 : 0.6;
        }
        break;
    }
    case 1:
        if (b.timer <= 0) {
            // Room is tested again because the hero may have changed sides during the wind-up. The
            // direction is then fixed: the charge follows `dir`, not `f`, so it does not turn if
            // he gets behind the boss.
            b.state = room < chargeRoom ? 4 : 2;
            b.dir = f;
        }
        break;
    case 2:
        b.x += dt * b.dir * (first ? 190 : 230);
        if (b.x <= b.minX || b.x >= b.maxX) {
            b.state = 3;
            b.timer = first ? 2.4 : 1.9;
            shake = 0.35;
            burst(b.dir > 0 ? b.x + 54 : b.x - 6, b.y + 20, {0x8C8C9C, 0x5A5A64, 0xC8C8DC}, 14);
            cue(GameSound::hit);
            if (!first) {
                Random& r = chance();
                for (int i = 0; i < 3; ++i)
                    dropRock(hero.cx() + (i - 1) * 56 + r.uniform(-10, 10), 0.7 + 0.25 * i);
            }
            hint(bossHint, CityHints::Topic::bossStuck, Subject{Subject::Of::boss, 0, {}}, -1.5, Say::now);
        }
        break;
    default:
        if (b.timer <= 0) {
            b.state = 0;
            b.timer = 2.2 + chance().uniform(0, 1);
            // Steps 6 px off the wall against the charge direction, which is why this comes before
            // `dir` is flipped.
            b.x -= 6 * b.dir;
            b.dir = -b.dir;
        }
        break;
    }
    b.x = std::clamp(b.x, b.minX, b.maxX);
    // The clock runs in phase 1 too, so the first minion comes on the first
    // frame of phase 2.
    if (b.phase == 2)
        callMinion(dt);
    else
        b.spawnT -= dt;
}

// Walks, then alternates two actions by the parity of `cycle`. Even counts go to state 1, which
// leads into the overheated state 3; odd counts go to state 2, which throws balls and returns
// straight to walking. So it overheats after every second walk.
void CityGame::megavac(double dt)
{
    Boss& b = *boss;
    bossPhase(b.hp >= 5 ? 1 : 2);
    const bool first = b.phase == 1;
    const double f = facingToHero(b.x + 24);
    switch (b.state) {
    case 0:
        walkBoss(dt, f, first ? 22 : 34);
        if (b.timer <= 0) {
            b.state = b.cycle % 2 == 0 ? 1 : 2;
            b.timer = b.state == 1 ? 2.4 : 1.4;
            b.shots = first ? 3 : 5;
            // The first ball comes after 0.2 and later ones 0.35 apart, so the three of phase 1
            // leave at about 0.2, 0.55 and 0.9, inside the 1.4 of this state.
            b.shot = 0.2;
            b.cycle += 1;
        }
        break;
    case 1:
        if (b.timer <= 0) {
            b.state = 3;
            b.timer = first ? 2.2 : 1.7;
            hint(bossHint, CityHints::Topic::bossOverheated, Subject{Subject::Of::boss, 0, {}}, -1.5, Say::now);
        }
        break;
    case 2:
        b.dir = f;
        b.shot -= dt;
        if (b.shot <= 0 && b.shots >= 1) {
            const double from = b.dir > 0 ? b.x + 48 : b.x;
            // The sideways speed covers the distance to the hero in 0.9: at 90 px it is 100.
            // Beyond 198 px the limit of 220 applies and the ball no longer matches his distance.
            balls.push_back({from, b.y + 18, std::clamp((hero.cx() - from) / 0.9, -220.0, 220.0), -300});
            b.shot = 0.35;
            b.shots -= 1;
            cue(GameSound::beep);
        }
        if (b.timer <= 0) {
            b.state = 0;
            b.timer = 2.0;
        }
        break;
    default: {
        Random& r = chance();
        if (r.chance(1.0 / 3)) {
            const double x = b.x + 8 + r.uniform(0, 32);
            const double vx = r.uniform(-20, 20);
            const double vy = -(40 + r.uniform(0, 50));
            sparks.push_back({x, b.y + 4, vx, vy, 0.4, 0xE0E0E8});
        }
        if (b.timer <= 0) {
            b.state = 0;
            b.timer = 1.6;
        }
        break;
    }
    }
    b.x = std::clamp(b.x, b.minX, b.maxX);
    callMinion(dt);
}

// Serves two bosses: kind 5 has three phases and a beam, the others two phases and no beam. The
// boss bobs and fires in state 0, bobs without firing zaps in state 1, and hangs still in state 3;
// there is no state 2. The beam has its own clock, `beamT`, and runs on through all of these
// states.
void CityGame::stormvac(double dt)
{
    Boss& b = *boss;
    const bool star = b.kind == 5;
    if (star)
        bossPhase(b.hp >= 9 ? 1 : b.hp >= 5 ? 2 : 3,
                  b.hp <= 4 ? QStringLiteral("Доктор в ярости! Звёздосос тянет всё сильнее") : QString());
    else
        bossPhase(b.hp >= 5 ? 1 : 2);
    const int phase = b.phase;
    // In state 3 the angle stands still too, so the boss later swings on from the height where it
    // stopped.
    if (b.state != 3) {
        // laserT is the swing's angle: a faster phase swings on from where
        // the boss is, never jumping to where the new pace would have it.
        const double w = phase == 1 ? 1.1 : phase == 2 ? 1.6 : 1.9;
        b.laserT += w * dt;
        b.y = b.baseY + (star ? 60 : 52) * std::sin(b.laserT);
    }
    if (star && phase >= 2) {
        b.beamT -= dt;
        if (b.beamT <= 0) {
            if (b.beamPhase == 0) {
                b.beamPhase = 1;
                b.beamT = 0.8;
                // The row is taken once, at the start of the 0.8 warning, and not updated, so the
                // hero can leave it before the beam fires for 0.4.
                b.beamY = hero.cy();
            } else if (b.beamPhase == 1) {
                b.beamPhase = 2;
                b.beamT = 0.4;
                shake = std::max(shake, 0.2);
                cue(GameSound::hit);
            } else {
                b.beamPhase = 0;
                b.beamT = phase == 2 ? 3.5 : 2.6;
            }
        }
        // The beam sweeps the whole row left of the boss.
        if (b.beamPhase == 2 && hero.dead <= 0 && std::abs(hero.cy() - b.beamY) <= 10.5 && hero.cx() < b.x)
            die();
    }
    switch (b.state) {
    case 0:
        b.shot -= dt;
        if (b.shot <= 0) {
            b.shot = star ? (phase == 1 ? 1.0 : phase == 2 ? 0.8 : 0.7) : (phase == 1 ? 1.1 : 0.75);
            const V2 muzzle = star ? V2{b.x + 6, b.y + 42} : V2{b.x + 4, b.y + 24};
            const double a = std::atan2(hero.cy() - muzzle.y, hero.cx() - muzzle.x);
            // A fan of 2 * spread + 1 zaps centred on the hero: one in phase 1, three in phase 2,
            // five in phase 3. Phase 3 sets them closer, 0.22 rad apart, so its outer zaps are
            // 0.44 off the aim.
            const int spread = phase - 1;
            const double s = phase == 3 ? 0.22 : 0.28;
            for (int i = -spread; i <= spread; ++i)
                zaps.push_back({muzzle.x, muzzle.y, 150 * std::cos(a + i * s), 150 * std::sin(a + i * s)});
            cue(GameSound::beep);
        }
        if (b.timer <= 0) {
            b.state = 1;
            b.timer = star ? 2.0 : 2.2;
        }
        break;
    case 1:
        if (b.timer <= 0) {
            b.state = 3;
            b.timer = phase == 1 ? 2.2 : phase == 3 ? 1.5 : star ? 1.8 : 1.7;
            burst(b.x + 24, b.y + 8, {0xFAFAFA, 0xC8C8DC, 0xF8D848}, 12);
            hint(heatHint, CityHints::Topic::bossHot, Subject{Subject::Of::boss, 0, {}}, -1.5, Say::now);
        }
        break;
    default:
        if (b.timer <= 0) {
            b.state = 0;
            b.timer = 2.6 + chance().uniform(0, 0.8);
        }
        break;
    }
}

// Hovers and attacks (0), sinks (1), stays low and sucks the hero in (2), then rises again (3).
// The laser is handled before the states, so one started while hovering still strikes after the
// boss begins to sink.
void CityGame::doctor(double dt)
{
    Boss& b = *boss;
    const int wanted = b.hp >= 9 ? 1 : b.hp >= 5 ? 2 : 3;
    if (wanted != b.phase) {
        b.phase = wanted;
        popup(wanted == 2 ? QStringLiteral("Доктор злится!") : QStringLiteral("Доктор в ярости!"), b.x + 32, b.y - 12,
              0, QColor(0xFF, 0x66, 0x66));
        shake = 0.4;
        say(QStringLiteral("boss phase %1").arg(wanted));
    }
    // The pace: it quickens the sway and divides the pause between attacks, 1.7 in phase 1, 1.36
    // in phase 2 and about 1.13 in phase 3.
    const double o = b.phase == 1 ? 1 : b.phase == 2 ? 1.25 : 1.5;
    const double hover = b.phase == 3 ? 4.5 : 6;
    if (b.laserT > 0) {
        b.laserT -= dt;
        // doctorAttack starts the countdown at 1.25 and the laser hurts only below 0.45, which
        // leaves 0.8 of warning at the fixed `laserX`. For a gold boss it freezes the hero instead
        // of killing him, and a hero already frozen is not frozen anew.
        if (b.laserT > 0 && b.laserT < 0.45 && std::abs(hero.cx() - b.laserX) <= 9) {
            if (!b.gold) {
                die();
            } else if (hero.frozen <= 0 && hero.dead <= 0) {
                hero.frozen = 1.3;
                hero.breathing = false;
                burst(hero.cx(), hero.cy(), {0xDCF4FF, 0x8CC4EC, 0xFAFCFF}, 12);
            }
        }
    }
    const double f = facingToHero(b.x + 32);
    switch (b.state) {
    case 0:
        // The sine runs on the global clock, also while the boss is down, and its angle jumps when
        // the pace changes. Easing towards it hides both jumps.
        b.x = approach(b.x, b.startX + 150 * std::sin(o * 0.7 * time), 2 * dt);
        b.y = b.baseY + 4 * std::sin(2.2 * time);
        b.dir = f;
        b.shot -= dt;
        if (b.shot <= 0) {
            b.shot = 1.7 / o;
            doctorAttack();
        }
        if (b.timer <= 0) {
            b.state = 1;
            b.timer = 1;
        }
        break;
    case 1:
        b.y = approach(b.y, b.lowY, 4 * dt);
        if (b.timer <= 0) {
            // approach only closes part of the gap each frame, so the last bit is set outright.
            b.y = b.lowY;
            b.state = 2;
            b.timer = 2.8;
            hint(bossHint, CityHints::Topic::doctorDown, Subject{Subject::Of::boss, 0, {}}, -1.5, Say::now);
        }
        break;
    case 2: {
        b.dir = f;
        const double intake = b.dir > 0 ? b.x + 64 : b.x;
        // The pull stops within 20 px of the intake, so the hero is not dragged to and fro across
        // it.
        if (hero.dead <= 0 && std::abs(hero.cx() - intake) > 20)
            moveX(45 * dt * (hero.cx() < intake ? 1 : -1));
        if (b.gold) {
            Random& r = chance();
            if (r.chance(1.0 / 3)) {
                // Sparks start 60 to 140 px out in front and fly back towards the intake, covering
                // about 91 px in their 0.35.
                const double x = intake + f * r.uniform(60, 140);
                const double y = b.y + 30 + r.uniform(-10, 30);
                const std::uint32_t colour = r.chance(0.5) ? 0xFFF0A0 : 0xF8C838;
                sparks.push_back({x, y, -260 * f, -40, 0.35, colour});
            }
        }
        if (b.timer <= 0) {
            b.state = 3;
            b.timer = 1;
        }
        break;
    }
    default:
        b.y = approach(b.y, b.baseY, 3 * dt);
        if (b.timer <= 0) {
            b.state = 0;
            b.timer = hover;
            b.shot = 0.8;
        }
        break;
    }
    b.x = std::clamp(b.x, b.minX, b.maxX);
}

// Picks an attack from the running count `cycle`. Phase 1 alternates minion and volley. Phase 2
// does too, but an odd count divisible by 3 drops rocks, so counts 1 to 6 give minion, volley,
// rocks, volley, minion, volley. Phase 3 repeats minion, laser, volley. With more than two minions
// alive, a volley replaces the new one.
void CityGame::doctorAttack()
{
    Boss& b = *boss;
    b.cycle += 1;
    const int n = b.cycle;
    const int r = b.phase == 3 ? n % 3 : n % 2;
    bool volley = r == 0;
    if (r == 1) {
        if (b.phase >= 2 && n % 3 == 0) {
            Random& random = chance();
            for (int i = 0; i < 4; ++i)
                dropRock(hero.cx() + 48 * i - 72 + random.uniform(-8, 8), 0.7 + 0.2 * i);
            shake = std::max(shake, 0.2);
        } else if (livingMinions() <= 2) {
            doctorMinion(n);
            burst(b.x + 32, b.y + 44, {0xF8D878, 0xF08030}, 8);
        } else {
            volley = true;
        }
    } else if (r == 2) {
        b.laserX = hero.cx();
        b.laserT = 1.25;
        cue(GameSound::beep);
    }
    if (!volley)
        return;
    const double from = b.dir > 0 ? b.x + 64 : b.x;
    const auto throwBall = [&](double aim, double vy) {
        // The sideways speed equals the distance to the aimed point, up to 240, so a ball thrown
        // at a hero 100 px away flies at 100.
        balls.push_back({from, b.y + 34, std::clamp(hero.cx() + aim - from, -240.0, 240.0), vy});
    };
    throwBall(-28, -160);
    throwBall(0, -130);
    if (b.phase != 1)
        throwBall(28, -100);
    cue(GameSound::beep);
}
