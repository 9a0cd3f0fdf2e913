/*
 * Moves the enemies and settles what happens when the hero, his fire or his slam reaches them.
 * updateEnemies steps each living, unstunned enemy by kind: walkers turn at walls and ledges,
 * floaters follow sine curves, and the rest run small state machines. These reuse the fields cd,
 * phase and vx with a different meaning per kind and state, so check the kind before reading one.
 * contactEnemies decides between a stomp and a death, while stompEnemy and hurtEnemy both end in
 * killEnemy.
 */
#include "platformer/game/CityGame.h"

#include "platformer/game/CitySteps.h"
#include "platformer/maps/MapLegend.h"

#include <algorithm>
#include <array>
#include <cmath>

using CitySteps::cell;

namespace {
// +1 for a distance to the right (positive), else -1.
double sideOf(double v)
{
    return v > 0 ? 1 : -1;
}

// The birds and the soot float about their place: across `reach` pixels
// either side at `speed`, bobbing `bob` pixels at `bobSpeed`.
struct Float {
    EnemyKind kind;
    double reach, speed, bob, bobSpeed;
};
constexpr std::array<Float, 3> floats{{
    {EnemyKind::pigeon, 44, 1.3, 4, 3.1},
    {EnemyKind::gull, 96, 0.8, 3, 2.5},
    {EnemyKind::soot, 40, 0.9, 5, 2.2},
}};

// Null means the kind doesn't float. floatTo relies on a match, so a kind sent there needs a row
// in the table.
const Float* floatOf(EnemyKind kind)
{
    const auto f = std::ranges::find(floats, kind, &Float::kind);
    return f == floats.end() ? nullptr : &*f;
}
} // namespace

WorldRect CityGame::enemyBox(const Enemy& e)
{
    return {e.x, e.y, e.w, e.h};
}

WorldRect CityGame::enemyWay(const Enemy& e)
{
    // A floater's whole float; a walker's next two seconds.
    if (const Float* f = floatOf(e.kind))
        return {e.baseX - f->reach, e.y - f->bob, e.w + 2 * f->reach, e.h + 2 * f->bob};
    const double ahead = 2 * e.vx;
    // The min keeps the left edge right for either direction: at x = 100 and vx = -20 the way
    // starts at 60 and is 40 px wider than the enemy.
    return {std::min(e.x, e.x + ahead), e.y, e.w + std::abs(ahead), e.h};
}

void CityGame::updateEnemies(double dt)
{
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        Enemy& e = enemies[i];
        if (!e.alive)
            continue;
        if (e.hurt > 0)
            e.hurt -= dt;
        // A stunned enemy skips its whole turn, so its cooldown and its state timers stand still
        // as well.
        if (e.stun > 0) {
            e.stun -= dt;
            continue;
        }
        switch (e.kind) {
        case EnemyKind::vacuum:
        case EnemyKind::driller:
        case EnemyKind::snowvac:
            // A blocked walker spends the step turning round and moves off again on the next one.
            if (walkBlocked(e, e.x + e.vx * dt))
                e.vx = -e.vx;
            else
                e.x += e.vx * dt;
            break;
        case EnemyKind::pigeon: floatTo(e, dt); break;
        case EnemyKind::gull:
            floatTo(e, dt);
            e.cd -= dt;
            // The gull drops a bolt only when the hero's centre is within 12 px of its middle and
            // he is below it.
            if (e.cd <= 0 && hero.dead <= 0 && std::abs(hero.cx() - (e.x + 8)) < 12 && hero.y > e.y) {
                e.cd = 1.8;
                bolts.push_back({e.x + 6, e.y + 8, 60});
            }
            break;
        case EnemyKind::soot:
            // contactEnemies sets cd to 1 on a touch and ignores the soot until it has run out
            // here.
            e.cd -= dt;
            floatTo(e, dt);
            break;
        case EnemyKind::icicle: updateIcicle(i, dt); break;
        case EnemyKind::snowman: updateSnowman(i, dt); break;
        case EnemyKind::frostbat: updateFrostBat(i, dt); break;
        case EnemyKind::golem: updateGolem(i, dt); break;
        }
    }
}

// A floater sways about its anchor; vx keeps the frame's step for its facing.
void CityGame::floatTo(Enemy& e, double dt)
{
    const Float& f = *floatOf(e.kind);
    e.phase += dt;
    const double oldX = e.x;
    // The place is worked out from the anchor and the phase instead of being added up, so a
    // floater can't drift away over time.
    e.x = e.baseX + f.reach * std::sin(f.speed * e.phase);
    e.y = e.baseY + f.bob * std::sin(f.bobSpeed * e.phase);
    e.vx = e.x - oldX;
}

// Looks at the leading edge only, and e.vx tells which edge that is, so it must be set before the
// call. A wall is tested at half height and the floor 1 px under the feet, where a one-way tile
// counts as ground.
bool CityGame::walkBlocked(const Enemy& e, double newX) const
{
    const int ahead = e.vx > 0 ? cell(newX + e.w) : cell(newX);
    const std::uint8_t below = tile(ahead, cell(e.y + e.h + 1));
    const bool wall = solidTile(ahead, cell(e.y + e.h / 2));
    const bool ledge = !solidTile(ahead, cell(e.y + e.h + 1)) && !MapLegend::isOneWay(below);
    return wall || ledge;
}

void CityGame::updateIcicle(std::size_t i, double dt)
{
    Enemy& e = enemies[i];
    if (e.state == 0) {
        if (hero.dead <= 0 && std::abs(hero.cx() - (e.x + 3)) < 16 && e.y < hero.y && hero.y < e.y + 220) {
            e.state = 1;
            e.cd = 0.35;
        }
    } else if (e.state == 1) {
        e.cd -= dt;
        if (e.cd <= 0) {
            e.state = 2;
            e.vx = 0;
        }
    } else {
        // In the fall vx holds the downward speed, which is why state 1 clears it first. It tops
        // out at 420 px/s.
        e.vx = std::min(e.vx + 900 * dt, 420.0);
        e.y += e.vx * dt;
        if (solidTile(cell(e.x + 3), cell(e.y + e.h)) || e.y > rowsN * 16) {
            burst(e.x + 3, e.y + e.h, {0xDCF4FF, 0x8CC4EC}, 8);
            cue(GameSound::beep);
            // Cleared directly instead of through killEnemy, so an icicle that shatters by itself
            // isn't reported as a kill.
            e.alive = false;
        }
    }
}

void CityGame::updateSnowman(std::size_t i, double dt)
{
    Enemy& e = enemies[i];
    e.cd -= dt;
    // phase only marks the 0.3 s after a throw; cd alone spaces the throws.
    if (e.phase > 0)
        e.phase -= dt;
    if (e.cd > 0 || hero.dead > 0 || std::abs(hero.cx() - (e.x + 8)) >= 220 || std::abs(hero.cy() - (e.y + 6)) >= 120)
        return;
    // Aimed so the ball, under its 500 px/s² fall, meets the hero's centre.
    const double dx = hero.cx() - (e.x + 8);
    const double dy = hero.cy() - (e.y + 6);
    // The flight time grows with distance but stays within 0.5 to 1.5 s. For dx = 150 and dy = 0
    // it is 1 s, the ball leaves at vx = 150 and vy = -250, and it is back at the same height
    // after that second. The 250 is half the fall in updateBalls, so the two must change together.
    const double t = std::clamp(std::abs(dx) / 150, 0.5, 1.5);
    balls.push_back({e.x + 8, e.y + 6, dx / t, (dy - 250 * t * t) / t});
    cue(GameSound::beep);
    e.cd = 2.2;
    e.phase = 0.3;
}

// State 0 hovers and watches, state 1 dives in a straight line, and state 2 flies home.
void CityGame::updateFrostBat(std::size_t i, double dt)
{
    Enemy& e = enemies[i];
    e.phase += dt;
    if (e.state == 0) {
        const double oldX = e.x;
        e.x = e.baseX + 30 * std::sin(1.2 * e.phase);
        e.vx = e.x - oldX;
        e.y = e.baseY + 4 * std::sin(3 * e.phase);
        const double dx = hero.cx() - (e.x + 8);
        if (hero.dead <= 0 && std::abs(dx) < 90 && e.y + 12 < hero.y && hero.y < e.y + 160) {
            const double dy = hero.cy() - (e.y + 4);
            // The floor of 1 keeps the division below from blowing up when the two centres meet.
            const double d = std::max(std::hypot(dx, dy), 1.0);
            // phase now times the dive. The direction is fixed here and not corrected later, so
            // the hero can dodge; cd carries the vertical speed. With dx = 60 and dy = 80 the
            // distance is 100, which gives vx = 102 and cd = 136.
            e.phase = 0;
            e.vx = 170 * dx / d;
            e.cd = 170 * dy / d;
            e.stun = 0;
            e.hurt = 0;
            e.state = 1;
        }
    } else if (e.state == 1) {
        e.x += e.vx * dt;
        e.y += e.cd * dt;
        if (e.phase > 1 || solidTile(cell(e.x + 8), cell(e.y + 4)))
            e.state = 2;
    } else {
        const double dx = e.baseX - e.x;
        const double dy = e.baseY - e.y;
        const double d = std::hypot(dx, dy);
        // Snapping home within 3 px stops the bat from overshooting back and forth and keeps d
        // above zero in the other branch. A phase of 0 gives a sway of 0, so the hover resumes
        // without a jump.
        if (d <= 3) {
            e.x = e.baseX;
            e.y = e.baseY;
            e.phase = 0;
            e.state = 0;
        } else {
            e.vx = 80 * dx / d;
            e.x += e.vx * dt;
            e.y += 80 * dy / d * dt;
        }
    }
}

void CityGame::updateGolem(std::size_t i, double dt)
{
    Enemy& e = enemies[i];
    const double t = e.cd - dt;
    const double d = hero.cx() - (e.x + e.w / 2);
    double s = 0;
    switch (e.state) {
    case 0:
        // A golem standing still sets off towards the hero; one already walking keeps its
        // direction.
        s = e.vx != 0 ? e.vx : 18 * sideOf(d);
        if (hero.dead <= 0 && std::abs(d) < 110 && std::abs(hero.bottom() - (e.y + e.h)) <= 24) {
            e.state = 1;
            e.vx = 0;
            e.cd = 0.35;
            return;
        }
        break;
    case 1:
        e.cd = t;
        if (t > 0)
            return;
        e.state = 2;
        // The side is chosen when the wind-up ends, so a hero who has jumped across by then is
        // still charged.
        s = 150 * sideOf(d);
        e.cd = 0.9;
        break;
    case 2:
        s = e.vx;
        e.cd = t;
        if (t <= 0) {
            e.state = 3;
            e.vx = 0;
            e.cd = 1.2;
            return;
        }
        break;
    default:
        e.cd = t;
        if (t > 0)
            return;
        e.state = 0;
        s = 18 * sideOf(d);
        break;
    }
    // walkBlocked reads vx to pick the edge it tests, so the new speed has to be stored first.
    e.vx = s;
    const double newX = e.x + s * dt;
    if (!walkBlocked(e, newX)) {
        e.x = newX;
        return;
    }
    // At an obstacle a pacing golem turns round, while a charging one shakes the screen and goes
    // straight to its rest.
    e.vx = 0;
    if (e.state == 0) {
        e.vx = -s;
    } else if (e.state == 2) {
        shake = std::max(shake, 0.15);
        e.state = 3;
        e.cd = 1.2;
    }
}

// The entry stays in the vector with alive cleared, so the indexes used by loops and hints don't
// shift.
void CityGame::killEnemy(std::size_t i, const std::vector<std::uint32_t>& colours, int count)
{
    Enemy& e = enemies[i];
    e.alive = false;
    burst(e.x + e.w / 2, e.y + e.h / 2, colours, count);
    cue(GameSound::point);
    say(QStringLiteral("enemy killed %1").arg(i));
}

void CityGame::hurtEnemy(std::size_t i, int damage)
{
    Enemy& e = enemies[i];
    // Makes a hit on a dead enemy do nothing, so no kill is reported twice through this path.
    if (!e.alive)
        return;
    e.hp -= damage;
    e.hurt = 0.2;
    if (e.hp <= 0) {
        killEnemy(i, {0xFAFCFF, 0xB8E0FC, 0x5C8CC8, 0xF8B060}, 14);
    } else {
        say(QStringLiteral("enemy hit %1 hp=%2").arg(i).arg(e.hp));
    }
}

// True tells collide to stop, because the hero has died or bounced. Soot and stunned enemies
// touched from the side let the loop go on to the next enemy.
bool CityGame::contactEnemies(const WorldRect& box, double prevBottom, const Pad& pad)
{
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        Enemy& e = enemies[i];
        if (!e.alive || !box.intersects(enemyBox(e)))
            continue;
        if (e.kind == EnemyKind::soot) {
            if (e.cd > 0)
                continue;
            e.cd = 1;
            // Soot costs the hero his mana and his hover but not his life.
            hero.mana = 0;
            hero.hovering = false;
            burst(hero.cx(), hero.cy(), {0x2A2430, 0x5A5A64, 0x8C8C9C}, 10);
            cue(GameSound::beep);
            hint(sootHint, CityHints::Topic::soot, {Subject::Of::enemy, int(i), {}}, -1.5, Say::now);
            continue;
        }
        if (e.kind == EnemyKind::icicle) {
            die();
            return true;
        }
        // Feet up to 6 px below the enemy's top still count as above it. A flying hero can't
        // stomp, and a driller can be stomped only while stunned.
        const bool stomp = !flying && hero.vy > 0 && prevBottom <= e.y + 6
            && !(e.kind == EnemyKind::driller && e.stun <= 0);
        if (!stomp) {
            if (e.stun > 0)
                continue;
            die();
            return true;
        }
        // Must come before bounce, which clears the slam that stompEnemy reads for its damage.
        stompEnemy(i);
        bounce(pad);
        return true;
    }
    return false;
}

void CityGame::stompEnemy(std::size_t i)
{
    Enemy& e = enemies[i];
    // Outside the dragon levels the damage equals the hp left, so one stomp kills. On them it is
    // 2, or 4 from a slam.
    const int damage = !isDragonLevel() ? e.hp : hero.slam ? 4 : 2;
    e.hp -= damage;
    e.hurt = 0.25;
    const std::vector<std::uint32_t> colours = e.kind == EnemyKind::vacuum ? std::vector<std::uint32_t>{0xC83C46, 0x5A5A64, 0xFAFAFA}
        : e.kind == EnemyKind::driller ? std::vector<std::uint32_t>{0xF8C830, 0x787890, 0xC8C8DC}
        : isDragonLevel()              ? std::vector<std::uint32_t>{0xFAFCFF, 0xB8E0FC, 0x5C8CC8}
                                       : std::vector<std::uint32_t>{0xA8A8B8, 0xFAFAFA};
    if (e.hp < 1) {
        killEnemy(i, colours, 14);
    } else {
        burst(e.x + e.w / 2, e.y, colours, 6);
        cue(GameSound::hit);
        say(QStringLiteral("enemy hit %1 hp=%2").arg(i).arg(e.hp));
    }
}
