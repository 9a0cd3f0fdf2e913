/*
 * Turns button presses and elapsed time into the hero's special moves: shooting and swinging on
 * webs, hook pulls, a returning throw, hovering, gliding, slamming, free flight and fire breath.
 * Press and release handlers only change flags or spawn projectiles, and the step and update
 * methods then advance those by dt. Nearly everything meets in the shared hero state, where the
 * rope and the hook are held as indices into the anchors list. The swing and hook steps read that
 * index unchecked, so they may run only while it is set.
 */
#include "platformer/game/CityGame.h"

#include "platformer/game/CitySteps.h"

#include <algorithm>
#include <cmath>

using CitySteps::cell;
using CitySteps::towards;

namespace {
constexpr double shotCooldown = 0.35;
constexpr double shootPose = 0.25;
constexpr double shortestRope = 36;
// Also the starting best distance in the anchor search, so an anchor exactly 150 px away is
// already out of reach.
constexpr double anchorRange = 150;

// Gives -1, 0 or 1; holding both directions cancels out to 0.
double steering(const CityGame::Pad& pad)
{
    return (pad.right ? 1 : 0) - (pad.left ? 1 : 0);
}
} // namespace

// Y grows downward, so a swing anchor must be more than 8 px above the hero's centre.
std::optional<int> CityGame::nearestAnchor() const
{
    return nearestAnchorAbove(hero.cy() - 8);
}

// Looser than the swing search: the limit lies 24 px below the hero's centre, so a hook can also
// grab points level with him or slightly lower.
std::optional<int> CityGame::nearestHook() const
{
    return nearestAnchorAbove(hero.cy() + 24);
}

// Returns the index of the closest anchor whose y is smaller than the limit, or nothing when none
// lies within range. Distance is measured from the hero's centre, not from the limit.
std::optional<int> CityGame::nearestAnchorAbove(double below) const
{
    std::optional<int> best;
    double bestD = anchorRange;
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        if (!(anchors[i].y < below))
            continue;
        // Strictly closer, so the earlier anchor wins a tie.
        if (const double d = std::hypot(anchors[i].x - hero.cx(), anchors[i].y - hero.cy()); d < bestD) {
            bestD = d;
            best = int(i);
        }
    }
    return best;
}

void CityGame::catchAnchor()
{
    const std::optional<int> target = nearestAnchor();
    if (!target)
        return;
    const V2 a = anchors[std::size_t(*target)];
    hero.anchor = target;
    // The rope length is fixed at the moment of the catch. An anchor 20 px away still gets a 36 px
    // rope, which starts slack.
    hero.rope = std::max(std::hypot(a.x - hero.cx(), a.y - hero.cy()), shortestRope);
    hero.armed = false;
    hero.wallDir = 0;
}

// One press is tried as a rope catch first, then as the start of a charge, and last as an
// immediate small shot.
void CityGame::webPress()
{
    hero.armed = true;
    if (!hero.onGround && !hero.anchor) {
        catchAnchor();
        if (hero.anchor)
            return;
    }
    // On the ground charging needs level 2 or higher; in the air it needs flight. When charging
    // starts, nothing is fired yet, because chargedShot decides the size from the time held.
    const bool mayCharge = !hero.anchor && (hero.onGround ? level >= 2 : flying);
    if (mayCharge) {
        hero.charging = true;
        hero.charge = 0;
        hero.armed = false;
        return;
    }
    smallShot();
}

void CityGame::smallShot()
{
    if (hero.webCD > 0 || hero.anchor)
        return;
    // At 340 px/s for 0.45 s, a small web covers about 153 px before it expires.
    webs.push_back({hero.cx() + 8 * hero.facing, hero.cy() - 1, 340 * hero.facing, 0.45, false});
    hero.webCD = shotCooldown;
    hero.shootT = shootPose;
}

void CityGame::chargedShot()
{
    // Saved before the reset below, which happens on every path. A shot blocked by the cooldown or
    // a rope therefore still uses up the charge.
    const double held = hero.charge;
    hero.charging = false;
    hero.charge = 0;
    if (held < bigShotCharge) {
        smallShot();
        return;
    }
    if (hero.webCD > 0 || hero.anchor)
        return;
    webs.push_back({hero.cx() + 8 * hero.facing, hero.cy() - 1, 300 * hero.facing, 0.9, true});
    shake = std::max(shake, 0.08);
    cue(GameSound::bonus);
    hero.webCD = shotCooldown;
    hero.shootT = shootPose;
}

void CityGame::webRelease()
{
    hero.armed = false;
    if (hero.anchor) {
        hero.anchor.reset();
        // Letting go while rising adds a tenth to the climb: -200 becomes -220. A falling hero
        // keeps his speed.
        if (hero.vy < 0)
            hero.vy *= 1.1;
        hero.jumpCut = true;
    }
}

// Moves the hero freely for one step, then pulls the result back onto the rope's circle. Needs
// hero.anchor set and dt above zero, since velocity is found by dividing by dt.
void CityGame::swingStep(double dt, const Pad& pad)
{
    if (hero.buffer > 0) {
        hero.anchor.reset();
        hero.armed = false;
        // The jump adds 120 to the climb but never leaves slower than 260 upward: -200 gives -320,
        // while a fall of 100 gives -260.
        hero.vy = std::min(hero.vy - 120, -260.0);
        hero.vx *= 1.05;
        hero.buffer = 0;
        hero.jumpCut = false;
        cue(GameSound::jump);
        return;
    }
    const V2 a = anchors[std::size_t(*hero.anchor)];
    const double h = steering(pad);
    double vx = hero.vx + 320 * h * dt;
    double vy = hero.vy + 980 * dt;
    if (const double speed = std::hypot(vx, vy); speed > 430) {
        vx *= 430 / speed;
        vy *= 430 / speed;
    }
    double px = hero.cx() + vx * dt;
    double py = hero.cy() + vy * dt;
    // A taut rope keeps the hero on its circle; a slack one lets him closer.
    if (const double d = std::hypot(px - a.x, py - a.y); d > hero.rope) {
        // Scales the offset from the anchor down to the rope length. With a rope of 50 and an
        // offset of (60, 80), d is 100 and the hero ends at (30, 40) from the anchor.
        px = a.x + hero.rope * (px - a.x) / d;
        py = a.y + hero.rope * (py - a.y) / d;
    }
    const double mx = px - hero.cx();
    const double my = py - hero.cy();
    // Velocity is taken from the corrected move, so the part the rope cancelled doesn't build up
    // from step to step. It is set before moveX and moveY so that a collision there can still
    // change it.
    hero.vx = mx / dt;
    hero.vy = my / dt;
    if (std::abs(hero.vx) > 5)
        hero.facing = hero.vx > 0 ? 1 : -1;
    // Cleared first, so the test after the moves sees only a landing from this step.
    landed = false;
    moveX(mx);
    moveY(my);
    if (landed) {
        hero.anchor.reset();
        hero.onGround = true;
        hero.coyote = 0.1;
    }
    fallChecks();
}

void CityGame::updateWebs(double dt)
{
    // Runs backwards because updateWeb may erase the web it is given. Only webs already handled
    // shift down, and an empty list ends the loop at once.
    for (std::size_t i = webs.size(); i-- > 0;)
        updateWeb(i, dt);
}

void CityGame::updateWeb(std::size_t index, double dt)
{
    Web& web = webs[index];
    // Erasing leaves the web reference invalid, so nothing may touch it after this call.
    const auto remove = [this, index] { webs.erase(webs.begin() + std::ptrdiff_t(index)); };
    web.x += web.vx * dt;
    web.life -= dt;
    if (web.big) {
        // Big webs have their own handlers, whose result says whether the web is used up; the
        // checks below are for small webs only.
        if (isWitchLevel() ? witchBig(web) : updateBig(web))
            remove();
        return;
    }
    if (web.life <= 0) {
        remove();
        return;
    }
    // A small web is spent on the first thing it meets, tested in this order: solid tile, boss,
    // enemy, trap.
    const double x = web.x;
    const double y = web.y;
    if (solidTile(cell(x), cell(y))) {
        remove();
        return;
    }
    if (boss && boss->on && !boss->dead && bossHitBox().contains(x, y)) {
        burst(x, y, {0xFAFAFA, 0xC8C8DC}, 6);
        hint(bossHint, CityHints::Topic::bossProof, Subject{Subject::Of::boss, 0, {}}, -1.5, Say::now);
        remove();
        return;
    }
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        Enemy& enemy = enemies[i];
        if (!enemy.alive || !enemyBox(enemy).grown(3).contains(x, y))
            continue;
        if (isWitchLevel()) {
            killEnemy(i, {0xF8D848, 0xF05090, 0x8CF070, 0x70C8F8, 0xC890F8, 0xFFFCE0}, 10);
        } else {
            // Sets the stun instead of adding to it, so a second hit restarts the 4 seconds.
            enemy.stun = 4;
            burst(x, y, {0xFAFAFA, 0xC8C8DC}, 8);
        }
        remove();
        return;
    }
    if (!trapBroken && trap.w > 0 && trap.grown(2).contains(x, y)) {
        hitTrap();
        remove();
    }
}

void CityGame::airPowers(double dt, const Pad& pad)
{
    if (isWitchLevel())
        witchHover(dt, pad, steering(pad));
    else if (isGuardLevel())
        guardGlide(dt, pad, steering(pad));
    else if (isDragonLevel())
        dragonAir(pad);
}

void CityGame::witchHover(double dt, const Pad& pad, double h)
{
    if (hero.onGround) {
        hero.hovering = false;
        // An empty meter refills in about 0.63 s on the ground; it doesn't refill in the air.
        hero.mana = std::min(hero.mana + 1.6 * dt, 1.0);
        return;
    }
    // A hover can begin only once the climb has slowed to under 30 px/s, so holding jump doesn't
    // flatten the start of a jump.
    hero.hovering = pad.jumpHeld && hero.vy > -30 && hero.wallDir == 0 && hero.mana > 0;
    if (!hero.hovering)
        return;
    // Limits the fall to 22 px/s but leaves any remaining climb alone. A full meter lasts about
    // 1.8 s.
    hero.vy = std::min(hero.vy, 22.0);
    hero.mana = std::max(0.0, hero.mana - 0.55 * dt);
    if (h != 0)
        hero.vx = towards(hero.vx, 125 * h, 450 * dt);
}

// Works only while falling, and unlike the hover it costs no mana.
void CityGame::guardGlide(double dt, const Pad& pad, double h)
{
    hero.gliding = !hero.onGround && pad.jumpHeld && hero.vy > 0 && hero.wallDir == 0;
    if (!hero.gliding)
        return;
    hero.vy = std::min(hero.vy, 45.0);
    if (h != 0)
        hero.vx = towards(hero.vx, 140 * h, 450 * dt);
}

void CityGame::dragonAir(const Pad& pad)
{
    if (pad.downPressed && !hero.onGround && !hero.slam && hero.dead <= 0) {
        hero.slam = true;
        hero.breathing = false;
        cue(GameSound::beep);
    }
    // Once the slam has begun, every call forces a straight drop at 430 px/s, overriding steering
    // and wall contact.
    if (hero.slam) {
        hero.vx = 0;
        hero.vy = 430;
        hero.wallDir = 0;
    }
}

// Position is changed directly, without moveX or moveY, so there is no sliding along walls. Wind
// and boss pull are added first, then the screen limits, and the tile test comes last on the final
// position.
void CityGame::flightStep(double dt, const Pad& pad)
{
    hero.hovering = true;
    hero.onGround = false;
    hero.facing = 1;
    const double h = steering(pad);
    const double v = (pad.down ? 1 : 0) - (pad.up ? 1 : 0);
    hero.vx = towards(hero.vx, 130 * h, 900 * dt);
    hero.vy = towards(hero.vy, 130 * v, 900 * dt);
    // The level scrolls with the camera at 60 px/s.
    hero.x += (hero.vx + 60) * dt;
    hero.y += hero.vy * dt;
    if (level == 11 && windPhase == 2)
        hero.y += windDir * 45 * dt;
    if (boss && boss->on && !boss->dead && (boss->kind == 4 || boss->kind == 5)) {
        const Boss& b = *boss;
        // Full pull in state 1; a kind 5 boss in phase 3 also pulls at 0.6 in other states except
        // 3. That is 42 px/s sideways instead of 70, both below the hero's own 130.
        const double strength = b.state == 1                                           ? 1.0
            : b.kind == 5 && b.phase == 3 && b.state != 1 && b.state != 3 ? 0.6
                                                                          : 0.0;
        if (strength > 0) {
            const V2 target = b.kind == 4 ? V2{b.x + 4, b.y + 24} : V2{b.x + 6, b.y + 42};
            hero.x += 70 * strength * dt * (hero.cx() < target.x ? 1 : -1);
            if (std::abs(hero.cy() - target.y) > 4)
                hero.y += 40 * strength * dt * (hero.cy() < target.y ? 1 : -1);
        }
    }
    // Each limit also removes the velocity pointing outward, so the hero can turn back from an
    // edge without first slowing down.
    if (hero.x <= cam + 4) {
        hero.x = cam + 4;
        hero.vx = std::max(hero.vx, 0.0);
    } else if (hero.x >= cam + 364) {
        hero.x = cam + 364;
        hero.vx = std::min(hero.vx, 0.0);
    }
    if (hero.y <= 6) {
        hero.y = 6;
        hero.vy = std::max(hero.vy, 0.0);
    } else if (hero.y >= 225) {
        hero.y = 225;
        hero.vy = std::min(hero.vy, 0.0);
    }
    if (boxHitsSolid(hero.x, hero.y))
        die();
}

// In the air a reachable hook point takes priority. Otherwise the press throws, and only one throw
// can be out at a time.
void CityGame::guardAction()
{
    if (!hero.onGround && !hero.hook && !anchors.empty()) {
        if (const std::optional<int> target = nearestHook()) {
            hero.hook = target;
            hero.wallDir = 0;
            cue(GameSound::jump);
            return;
        }
    }
    if (rang)
        return;
    rang = Rang{hero.cx() + 8 * hero.facing, hero.cy() - 1, 260 * hero.facing, 0, false, false};
    hero.shootT = shootPose;
    cue(GameSound::beep);
}

void CityGame::hookStep(double dt, const Pad& pad)
{
    if (hero.buffer > 0) {
        hero.hook.reset();
        hero.vy = -297;
        hero.buffer = 0;
        hero.jumpCut = false;
        cue(GameSound::jump);
        return;
    }
    const V2 a = anchors[std::size_t(*hero.hook)];
    const double dx = a.x - hero.cx();
    const double dy = a.y - hero.cy();
    const double d = std::hypot(dx, dy);
    // Arriving is tested before the division by d below, which keeps d at 8 or more there.
    if (d < 8) {
        const double h = steering(pad);
        hero.hook.reset();
        hero.vy = -280;
        // Steering picks the launch side; with no input the hero leaves the way he already faces.
        if (h != 0)
            hero.facing = h;
        hero.vx = 150 * hero.facing;
        hero.jumpCut = true;
        return;
    }
    hero.vx = 420 * dx / d;
    hero.vy = 420 * dy / d;
    if (std::abs(dx) > 2)
        hero.facing = dx > 0 ? 1 : -1;
    landed = false;
    const double step = hero.vx * dt;
    moveX(step);
    // With the anchor straight above, vx is 0 without any wall, hence the check that a sideways
    // step was really asked for.
    if (step != 0 && hero.vx == 0) { // a wall stopped the pull
        hero.hook.reset();
        return;
    }
    moveY(hero.vy * dt);
    if (landed) {
        hero.hook.reset();
        hero.onGround = true;
        hero.coyote = 0.1;
    }
    // More than 24 px below the last row of 16 px tiles counts as a fall out of the level.
    if (hero.y > rowsN * 16 + 24)
        die();
}

// Needs rang set. It flies out for up to 0.45 s, about 117 px, or until a solid tile, then homes
// in on the hero; the way back ignores tiles.
void CityGame::updateRang(double dt)
{
    Rang& r = *rang;
    r.t += dt;
    if (r.back) {
        const double dx = hero.cx() - r.x;
        const double dy = hero.cy() - r.y;
        const double d = std::hypot(dx, dy);
        // Being caught within 10 px also keeps d from reaching zero in the division below. The 3 s
        // limit counts from the throw and ends a return that can't catch up.
        if (d < 10 || r.t > 3 || hero.dead > 0) {
            rang.reset();
            return;
        }
        r.x += 300 * dt * dx / d;
        r.y += 300 * dt * dy / d;
    } else {
        r.x += r.vx * dt;
        if (r.t >= 0.45 || solidTile(cell(r.x), cell(r.y)))
            r.back = true;
    }
    // Enemies don't stop or turn it, so one throw can kill several, on the way out and on the way
    // back.
    for (std::size_t i = 0; i < enemies.size(); ++i)
        if (enemies[i].alive && enemyBox(enemies[i]).grown(3).contains(r.x, r.y))
            killEnemy(i, {0xE6E8F0, 0x8CE0FF, 0x5A5A64}, 10);
    // The trap is hit only on the way out; turning back at once limits this to one hit per throw.
    if (!trapBroken && trap.w > 0 && trap.grown(2).contains(r.x, r.y) && !r.back) {
        hitTrap();
        r.back = true;
    }
    // hitBoss allows one boss contact per throw, and a contact that does no damage uses it up too.
    if (!boss || !boss->on || boss->dead || r.hitBoss || !bossHitBox().contains(r.x, r.y))
        return;
    if (bossOpen()) {
        shake = 0.2;
        burst(r.x, r.y, {0xE6E8F0, 0x8CE0FF, 0xF8C830}, 12);
        cue(GameSound::hit);
        hurtBoss(0.25);
    } else {
        burst(r.x, r.y, {0xC8C8DC, 0x8C8C9C}, 6);
        cue(GameSound::beep);
    }
    r.hitBoss = true;
    r.back = true;
}

// Spends a flap without testing the count, so the caller must decide whether one is left.
void CityGame::wingFlap()
{
    hero.flaps -= 1;
    hero.vy = -235;
    hero.buffer = 0;
    hero.wallDir = 0;
    hero.jumpCut = true; // a flap can't be cut
    burst(hero.cx() - 6 * hero.facing, hero.cy(), {0xFAFCFF, 0xC8D8F0}, 5);
    cue(GameSound::jump);
    hint(flapHint, CityHints::Topic::flap, {}, -2);
}

void CityGame::updateDragon(double dt, const Pad& pad)
{
    const bool fire = hero.dead <= 0 && !hero.slam && !hero.overheat && hero.mana > 0 && pad.actionHeld;
    if (!fire) {
        hero.breathing = false;
        hero.mana = std::min(hero.mana + 0.5 * dt, 1.0);
        // After overheating, fire stays locked until mana is back at 0.4, which takes 0.8 s from
        // empty. Without this gap, holding the button would make the flame flicker around zero.
        if (hero.mana >= 0.4)
            hero.overheat = false;
    } else {
        hero.breathing = true;
        // A full meter burns for about 1.4 s.
        hero.mana -= 0.7 * dt;
        if (hero.mana <= 0) {
            hero.mana = 0;
            hero.breathing = false;
            hero.overheat = true;
            popup(QStringLiteral("Перегрев!"), hero.cx(), hero.y - 16, 0, QColor(0xF0, 0x80, 0x30));
            cue(GameSound::beep);
        }
    }
    if (hero.breathing) {
        hero.shootT = 0.12;
        fireEnd = fireReach();
        hero.fireTick -= dt;
        if (hero.fireTick <= 0) {
            hero.fireTick = 0.1;
            fireHit();
        }
    } else {
        // Zero makes the next breath hit on its first step; after that, hits come about every 0.1
        // s.
        hero.fireTick = 0;
    }
    for (std::size_t i = 0; i < braziers.size(); ++i) {
        Brazier& brazier = braziers[i];
        if (brazier.lit > 0 && !brazier.done)
            brazier.lit -= dt;
        if (cam < brazier.x && brazier.x < cam + 360)
            hint(brazierHint, CityHints::Topic::brazier,
                 {Subject::Of::brazier, int(i), {}}, -2);
    }
    if (hero.onGround && onSlick())
        hint(slickHint, CityHints::Topic::slick, {}, -1.5);
    updateMelted(dt);
}

// Probes ahead in 2 px steps on two heights, 3 px above and below the mouth, and returns the first
// blocked distance. A wall 11 px away gives 12, and a clear path gives 44. The level's side edges
// count as walls.
double CityGame::fireReach() const
{
    const auto [mouth, yf] = fireMouth();
    const int top = cell(yf - 3);
    const int bottom = cell(yf + 3);
    for (int r = 0; r <= 42; r += 2) {
        const int col = cell(mouth + hero.facing * r);
        if (col < 0 || col >= colsN || solidTile(col, top) || solidTile(col, bottom))
            return r;
    }
    return 44;
}
