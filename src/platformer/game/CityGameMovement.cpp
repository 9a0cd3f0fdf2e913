/*
 * Moves the hero through the tile map and handles his death, respawn, particles and animation
 * choice. step is the centre: it counts down timers, hands over to flight, swing or hook movement
 * if one is active, and otherwise settles the velocity before moveX and moveY resolve collisions.
 * moveY reports a landing through the shared landed flag, from which step refreshes the ground
 * state that the next step's jump relies on. A fatal fall or hit goes through die, and step calls
 * respawn once the death timer has run out.
 */
#include "platformer/game/CityGame.h"

#include "platformer/game/CitySteps.h"
#include "platformer/maps/MapLegend.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using CitySteps::cell;

// Past the sides the map reads as block, above and below it as empty, so the hero can't walk out
// but can jump over the top or fall out of the bottom.
std::uint8_t CityGame::tile(int col, int row) const
{
    if (col < 0 || col >= colsN)
        return MapLegend::Tile::block;
    if (row < 0 || row >= rowsN)
        return MapLegend::Tile::empty;
    return tiles[std::size_t(row) * std::size_t(colsN) + std::size_t(col)];
}

bool CityGame::solidTile(int col, int row) const
{
    if (col < 0 || col >= colsN)
        return true;
    if (row < 0 || row >= rowsN)
        return false;
    return MapLegend::isSolid(tile(col, row));
}

std::pair<int, int> CityGame::spanX(double x) const
{
    // The 0.01 keeps a box that ends exactly on a cell edge out of the next column: x = 20 ends at
    // 32, and 31.99 is still column 1.
    return {cell(x), cell(x + 12 - 0.01)};
}

bool CityGame::boxHitsSolid(double x, double y) const
{
    const auto [c0, c1] = spanX(x);
    for (int r = cell(y); r <= cell(y + 13 - 0.01); ++r)
        for (int c = c0; c <= c1; ++c)
            if (solidTile(c, r))
                return true;
    return false;
}

// Tests only the column under the leading edge at the new position, so one call must move less
// than a 16 pixel cell or a wall could be skipped.
void CityGame::moveX(double dx)
{
    if (dx == 0)
        return;
    hero.x += dx;
    const int r0 = cell(hero.y);
    const int r1 = cell(hero.bottom() - 0.01);
    const int c = dx > 0 ? cell(hero.x + 12 - 0.01) : cell(hero.x);
    bool blocked = c < 0 || c >= colsN;
    for (int r = r0; r <= r1 && !blocked; ++r)
        blocked = solidTile(c, r);
    if (!blocked)
        return;
    // Sets the hero flush against the cell: for column 5 that is x = 68 coming from the left and x
    // = 96 from the right.
    hero.x = dx > 0 ? 16.0 * c - 12 : 16.0 * (c + 1);
    hero.vx = 0;
}

void CityGame::moveY(double dy)
{
    if (dy == 0)
        return;
    const double y0 = hero.y;
    hero.y += dy;
    const auto [c0, c1] = spanX(hero.x);
    if (dy > 0) {
        const int r = cell(hero.bottom() - 0.01);
        for (int c = c0; c <= c1; ++c) {
            // A one-way tile catches him only if his feet were at or above its top before the
            // move. In row 10 the top is 160, so y0 may be at most 147.01; coming from lower down
            // he passes through.
            const bool carries = solidTile(c, r)
                || (MapLegend::isOneWay(tile(c, r)) && hero.dropT <= 0 && 16.0 * r + 0.01 >= y0 + 13);
            if (carries) {
                hero.y = 16.0 * r - 13;
                hero.vy = 0;
                landed = true;
                return;
            }
        }
        // While dropping he falls through platforms as well as one-way tiles, but the loop above
        // still stops him on solid ones.
        if (hero.dropT > 0)
            return;
        for (const Plat& p : plats) {
            if (!p.falling && p.gone <= 0 && y0 + 13 <= p.y + 3 && hero.bottom() >= p.y && p.x < hero.x + 12
                && hero.x < p.x + p.w) {
                hero.y = p.y - 13;
                hero.vy = 0;
                landed = true;
                return;
            }
        }
        return;
    }
    // On the way up only solid tiles block; one-way tiles and platforms let him through.
    const int r = cell(hero.y);
    bool blocked = false;
    for (int c = c0; c <= c1 && !blocked; ++c)
        blocked = solidTile(c, r);
    if (!blocked)
        return;
    // A head that only clips a ceiling's corner slides past it.
    for (int d = 1; d <= 5; ++d) {
        for (const int side : {-1, 1}) {
            // Tries the nearest shift first, up to 5 pixels, and tests the whole box so that he
            // isn't pushed into a neighbouring wall. His upward speed is kept, so the jump carries
            // on.
            if (!boxHitsSolid(hero.x + side * d, hero.y)) {
                hero.x += side * d;
                return;
            }
        }
    }
    hero.y = 16.0 * (r + 1);
    hero.vy = 0;
}

// Returns 0 for no footing, 1 for solid ground and 2 for footing he can drop through. One solid
// tile under either foot outranks a one-way tile, since it would stop the drop.
int CityGame::groundKind() const
{
    const int r = cell(hero.bottom() + 0.5);
    const auto [c0, c1] = spanX(hero.x);
    bool oneWay = false;
    for (int c = c0; c <= c1; ++c) {
        if (solidTile(c, r))
            return 1;
        if (MapLegend::isOneWay(tile(c, r)) && hero.dropT <= 0 && std::abs(hero.bottom() - 16.0 * r) < 1)
            oneWay = true;
    }
    if (oneWay)
        return 2;
    if (hero.dropT > 0 || hero.anchor || hero.vy < 0)
        return 0;
    for (const Plat& p : plats)
        if (!p.falling && p.gone <= 0 && std::abs(hero.bottom() - p.y) < 1.5 && p.x < hero.x + 12
            && hero.x < p.x + p.w)
            return 2;
    return 0;
}

bool CityGame::wallAt(int side, double gap) const
{
    const int c = side < 0 ? cell(hero.x - gap) : cell(hero.x + 12 - 0.01 + gap);
    // Two pixels are left out at the head and at the feet, so that a floor or ceiling he merely
    // touches doesn't count as a wall.
    for (int r = cell(hero.y + 2); r <= cell(hero.y + 11); ++r) {
        if (r < 0)
            continue;
        if (c < 0 || c >= colsN || (r < rowsN && solidTile(c, r)))
            return true;
    }
    return false;
}

double CityGame::beltUnder() const
{
    // Only the cell under his middle counts, so a foot resting on the edge of a belt doesn't carry
    // him.
    const std::uint8_t code = tile(cell(hero.cx()), cell(hero.bottom() + 0.5));
    return code == MapLegend::Tile::beltRight ? 1 : code == MapLegend::Tile::beltLeft ? -1 : 0;
}

bool CityGame::onSlick() const
{
    return tile(cell(hero.cx()), cell(hero.bottom() + 0.5)) == MapLegend::Tile::slickIce;
}

void CityGame::step(double dt, const Pad& pad)
{
    if (hero.dead > 0) {
        hero.dead -= dt;
        if (hero.dead <= 0)
            respawn();
        return;
    }
    // These timers simply run below zero; the code tests them for being above it.
    hero.coyote -= dt;
    hero.buffer -= dt;
    hero.wallLock -= dt;
    hero.webCD -= dt;
    hero.shootT -= dt;
    hero.dropT -= dt;
    if (flying) {
        flightStep(dt, pad);
        return;
    }
    if (hero.anchor) {
        swingStep(dt, pad);
        return;
    }
    if (hero.hook) {
        hookStep(dt, pad);
        return;
    }

    const bool one = pad.left != pad.right;
    const double h = (pad.right ? 1 : 0) - (pad.left ? 1 : 0);
    const double run = hero.breathing && hero.onGround ? 55 : 100;
    // Just after a wall jump the target is the current speed, so holding towards the wall can't
    // cancel the push away.
    double target = hero.wallLock > 0 ? hero.vx : h * run;
    if (hero.slam)
        target = 0;
    double accel = 450;
    if (hero.onGround) {
        accel = one ? 550 : 800;
        // On slick ice, stopping from 100 takes 100 / 70, about 1.4 seconds, against 100 / 800 =
        // 0.125 on other ground.
        if (isDragonLevel() && onSlick())
            accel = one ? 240 : 70;
    }
    const double most = accel * dt;
    hero.vx += std::clamp(target - hero.vx, -most, most);
    if (one && hero.wallLock <= 0)
        hero.facing = h;

    // Holding jump halves gravity near the top of the arc, where the speed is below 45, and so
    // lengthens the hang.
    hero.vy += (pad.jumpHeld && std::abs(hero.vy) < 45 && !hero.onGround ? 490 : 980) * dt;

    hero.wallDir = 0;
    if (one && hero.vy > 0 && !hero.onGround && hero.wallLock <= 0 && wallAt(int(h), 1.5)) {
        hero.wallDir = int(h);
        hero.facing = h;
        hero.vy = std::min(hero.vy, 55.0);
    }
    hero.vy = std::min(hero.vy, 340.0);

    airPowers(dt, pad);

    if (!hero.onGround) {
        for (const Draft& draft : drafts) {
            if (!draft.lit || !(draft.x < hero.cx() && hero.cx() < draft.x + 24 && draft.top < hero.bottom()
                                && hero.y < draft.bottom))
                continue;
            const double most = 1300 * dt;
            // The draft pulls towards a rise of 150 at 1300, which beats the gravity of 980 added
            // above. Only the first matching draft acts, so overlapping ones don't add up.
            hero.vy += std::clamp(-150 - hero.vy, -most, most);
            break;
        }
    }

    // A jump press stays pending while buffer is above zero, and coyote still allows a ground jump
    // shortly after leaving an edge. Each branch below that sets off a jump or drop itself clears
    // buffer, so one press can't act twice.
    if (hero.buffer > 0) {
        if (hero.onGround || hero.coyote > 0) {
            if (pad.down && groundKind() == 2) {
                // For this quarter second moveY and groundKind ignore one-way tiles and platforms,
                // which lets him fall clear.
                hero.dropT = 0.25;
                hero.onGround = false;
                hero.coyote = 0;
                hero.buffer = 0;
            } else {
                hero.vy = -330;
                hero.onGround = false;
                hero.jumpCut = false;
                hero.coyote = 0;
                hero.buffer = 0;
                cue(GameSound::jump);
            }
        } else if (wallAt(1, 2.5) || wallAt(-1, 2.5)) {
            // With walls on both sides the right one decides, and he is pushed left.
            const double away = wallAt(1, 2.5) ? -1 : 1;
            hero.vx = 120 * away;
            hero.vy = -300;
            hero.wallLock = 0.14;
            hero.facing = away;
            hero.jumpCut = false;
            hero.buffer = 0;
            hero.wallDir = 0;
            cue(GameSound::jump);
        } else if (isDragonLevel() && hero.flaps > 0 && !hero.slam) {
            wingFlap();
        }
    }

    // Letting go early shortens the rise once: -330 becomes -148.5. jumpCut keeps the following
    // steps from cutting it again.
    if (!pad.jumpHeld && hero.vy < 0 && !hero.jumpCut) {
        hero.vy *= 0.45;
        hero.jumpCut = true;
    }

    // moveY only ever sets this flag, so it has to be cleared before the moves.
    landed = false;
    // Wind, the boss's pull and belts shift the position directly instead of changing the target
    // speed, yet still go through moveX so that walls stop them.
    if ((level == 5 || level == 16 || level == 26) && windPhase == 2)
        moveX(dt * windDir * (hero.onGround ? 35 : 65));
    if (boss && boss->on && !boss->dead && (boss->kind == 1 || boss->kind == 7 || boss->kind == 9)
        && boss->state == 1) {
        const double mouth = boss->dir > 0 ? boss->x + 48 : boss->x;
        const double s = boss->phase == 2 ? 95 : 75;
        moveX(dt * (hero.cx() < mouth ? s : -s));
    }
    if (hero.onGround) {
        if (const double b = beltUnder(); b != 0)
            moveX(dt * b * 55);
    }
    moveX(hero.vx * dt);
    moveY(hero.vy * dt);

    // Has to come before the ground state is worked out, because breaking through must not count
    // as a landing.
    if (hero.slam && landed)
        slamLanding(); // clears landed when it breaks through
    const bool wasOnGround = hero.onGround;
    if (landed) {
        hero.onGround = true;
        hero.coyote = 0.1;
        hero.flaps = 2;
    } else if (hero.vy >= 0) {
        // Covers steps in which moveY caught nothing but there is footing right under him. Rising
        // steps skip it, so the ground he has just left can't refill coyote and flaps.
        const int k = groundKind();
        hero.onGround = k != 0;
        if (k != 0) {
            hero.coyote = 0.1;
            hero.flaps = 2;
        }
    } else {
        hero.onGround = false;
    }
    if (hero.onGround && !wasOnGround)
        say(QStringLiteral("landing x=%1 y=%2").arg(hero.x, 0, 'f', 1).arg(hero.y, 0, 'f', 1));

    fallChecks();
}

void CityGame::fallChecks()
{
    if (hero.y > rowsN * 16 + 24)
        die();
    else if (waterY && *waterY + 3 < hero.bottom()) {
        // splash does nothing once the hero is dead, so it must come before die.
        splash();
        die();
    }
}

void CityGame::die()
{
    if (hero.dead > 0)
        return;
    hero.dead = 0.7;
    hero.anchor.reset();
    deaths += 1;
    shake = 0.25;
    burst(hero.cx(), hero.cy(), {0x96303E, 0xFAFAFA, 0x9EA0AC}, 16);
    cue(GameSound::hit);
    say(QStringLiteral("death %1 at x=%2").arg(deaths).arg(hero.x, 0, 'f', 1));
}

void CityGame::respawn()
{
    placeHero();
    // Replaces the whole list, undoing whatever happened to it since enemyStart was filled.
    enemies = enemyStart;
    windPhase = 0;
    windT = 3;
    bolts.clear();
    balls.clear();
    rocks.clear();
    for (Press& press : presses) {
        press.phase = 4;
        press.t = 1.4;
    }
    for (Train& train : trains) {
        train.phase = 0;
        train.t = 4;
    }
    // A defeated boss stays defeated; a living one goes back to its start and is switched off,
    // with timers that depend on its kind.
    if (boss && !boss->dead) {
        Boss& b = *boss;
        const int k = b.kind;
        b.x = b.startX;
        if (k == 2 || k == 4 || k == 5)
            b.y = b.baseY;
        b.on = false;
        b.state = 0;
        b.held = 0;
        b.timer = k == 2 ? 6 : 3;
        b.spawnT = 5;
        b.laserT = 0;
        if (k == 2)
            b.shot = 1.2;
        else if (k == 4 || k == 5)
            b.shot = 1.5;
        if (k == 4 || k == 5) {
            b.beamT = 3;
            b.beamPhase = 0;
        }
        if (k == 8) {
            b.armor = 1;
            b.armorT = 0;
        }
    }
    for (Plat& plat : plats) {
        if (plat.kind != Plat::Kind::plank)
            continue;
        plat.x = plat.baseX;
        plat.y = plat.baseY;
        plat.phase = plat.touched = plat.vy = plat.gone = 0;
        plat.falling = false;
    }
    webs.clear();
    booms.clear();
    zaps.clear();
    rang.reset();
    if (isDragonLevel())
        refreezeAll();
    alarmT = 0;
    // Keeps searchlights from raising an alarm for 1.5 seconds after the respawn; updateLasers
    // doesn't look at this timer.
    alarmCD = 1.5;
    seen = 0;
    if (chaseOn) {
        chaseX = chaseStartX;
        chaseT = 0;
        chaseLeft = 16;
    }
    // Set outright instead of eased, and only after placeHero has moved the hero.
    cam = targetCam();
    say(QStringLiteral("respawn x=%1 y=%2").arg(spawn.x).arg(spawn.y));
}

void CityGame::splash()
{
    if (!waterY || hero.dead > 0)
        return;
    Random& r = chance();
    const std::vector<std::uint32_t> colours = level == 4
        ? std::vector<std::uint32_t>{0xF8A030, 0xF8E878, 0xD8561C}
        : std::vector<std::uint32_t>{0x5A8CC8, 0xB8D8F8, 0xFAFAFA};
    for (int i = 0; i < 14; ++i) {
        Spark s;
        s.x = hero.cx() + r.uniform(-8, 8);
        s.y = *waterY;
        s.vx = r.uniform(-60, 60);
        s.vy = -r.uniform(80, 200);
        s.life = r.uniform(0.3, 0.6);
        s.color = r.pick(colours);
        sparks.push_back(s);
    }
}

// Throws sparks in all directions, with 40 taken off the vertical speed to lift the cloud. An
// empty colour list falls back to one pale colour, and from lets the caller supply the random
// source.
void CityGame::burst(double x, double y, const std::vector<std::uint32_t>& colours, int count, Random* from)
{
    Random& r = from ? *from : chance();
    for (int i = 0; i < count; ++i) {
        const double angle = r.uniform(0, 2 * std::numbers::pi);
        const double speed = r.uniform(40, 140);
        const double life = r.uniform(0.3, 0.7);
        const std::uint32_t colour = colours.empty() ? 0xFAFAFA : r.pick(colours);
        sparks.push_back({x, y, std::cos(angle) * speed, std::sin(angle) * speed - 40, life, colour});
    }
}

// The order of the tests is the priority: death hides everything else, and clinging to a wall
// outranks a swipe, which shows only on the ground.
void CityGame::updateAnim(double dt)
{
    CatAnim next = CatAnim::stand;
    if (hero.dead > 0)
        next = CatAnim::hurt;
    else if (hero.wallDir != 0)
        next = CatAnim::pawsUp;
    else if (hero.shootT > 0 && hero.onGround)
        next = CatAnim::swipe;
    else if (std::abs(hero.vx) > 80)
        next = CatAnim::run;
    else if (std::abs(hero.vx) > 5)
        next = CatAnim::walk;
    anim.set(next);
    anim.facingRight = hero.facing > 0;
    anim.step(dt);
}
