/*
 * Runs a boss fight from waking to defeat, and resolves the big shots and explosions that can hurt
 * the boss. updateBoss takes the time step, wakes the boss when the hero comes near and hands the
 * step to a pattern chosen by kind. The two tables describe the minions, which callMinion and
 * doctorMinion turn into enemies through addMinion. A shot reaches the boss by updateBig or
 * explode, which ask bossOpen before they call hurtBoss, and hurtBoss calls bossDefeat at the last
 * hit point. A defeated boss stays in `boss` with `dead` set, so a null test alone does not tell
 * that the fight is on.
 */
#include "platformer/game/CityGame.h"

#include "platformer/game/CityChapters.h"
#include "platformer/game/CitySteps.h"
#include "platformer/maps/MapLegend.h"

#include <algorithm>
#include <cmath>

using CitySteps::cell;

namespace {
const QColor wakeOrange(0xFF, 0x80, 0x4D);
const QColor angryRed(0xFF, 0x66, 0x66);

// The minion each charge and vacuum boss calls: x = boss x + dxRight when it
// faces right, else + dxLeft; vx = speed × (the facing towards the hero, or
// the boss's dir).
struct MinionSpawn {
    int bossKind;
    EnemyKind kind;
    double dxRight;
    double dxLeft;
    double dy;
    double w;
    double h;
    double speed;
    bool towardsHero;
    int hp;
};
// Keep one row per boss kind: callMinion uses the first match, while minionKinds lists every
// match. Kinds 2, 4 and 5 have no row, so callMinion adds nothing for them.
constexpr MinionSpawn minionTable[] = {
    {0, EnemyKind::driller, 48, -16, 25, 16, 15, 30, true, 1},
    {3, EnemyKind::soot, 16, 16, 0, 16, 10, 0, true, 1}, // y: min(boss y − 12, hero y − 6)
    {6, EnemyKind::vacuum, 52, -20, 30, 16, 10, 50, true, 1},
    {8, EnemyKind::snowvac, 52, -20, 28, 16, 12, 40, true, 4},
    {1, EnemyKind::vacuum, 48, -16, 30, 16, 10, 32, false, 1},
    {7, EnemyKind::vacuum, 48, -16, 30, 16, 10, 32, false, 1},
    {9, EnemyKind::snowvac, 48, -16, 28, 16, 12, 32, false, 4},
};

// The doctor's minions, by the first row that fits: gold or plain, and
// whether the attack calls a flier (phase 2 or later, every fourth attack)
// or falls in phase 1. y is taken from the low point or from the doctor.
struct DoctorMinion {
    bool gold;
    enum class When { flier, firstPhase, otherwise } when;
    EnemyKind kind;
    bool fromLow;
    double dy;
    double w;
    double h;
    double speed; // × the doctor's dir
    int hp;
};
// Order matters within one gold value. The `otherwise` row fits any attack, so it has to stay
// last, or the rows after it would never be reached.
constexpr DoctorMinion doctorMinions[] = {
    {true, DoctorMinion::When::flier, EnemyKind::frostbat, false, 46, 16, 8, 0, 2},
    {true, DoctorMinion::When::otherwise, EnemyKind::snowvac, true, 32, 16, 12, 32, 4},
    {false, DoctorMinion::When::firstPhase, EnemyKind::vacuum, true, 34, 16, 10, 32, 1},
    {false, DoctorMinion::When::flier, EnemyKind::pigeon, false, 46, 16, 10, 0, 1},
    {false, DoctorMinion::When::otherwise, EnemyKind::driller, true, 29, 16, 15, 28, 1},
};
} // namespace

void CityGame::doctorMinion(int attack)
{
    const Boss& b = *boss;
    // Attacks 1, 5, 9 and so on call the flier, but only from phase 2.
    const bool flier = b.phase >= 2 && attack % 4 == 1;
    const auto fits = [&b, flier](const DoctorMinion& m) {
        if (m.gold != b.gold)
            return false;
        switch (m.when) {
        case DoctorMinion::When::flier: return flier;
        case DoctorMinion::When::firstPhase: return b.phase == 1;
        default: return true;
        }
    };
    // The result is dereferenced without an end test. That holds because both gold values have an
    // `otherwise` row; removing one would leave attacks with no match.
    const DoctorMinion& m = *std::ranges::find_if(doctorMinions, fits);
    // The +24 centres a 16-wide minion under the doctor, whose middle bossDefeat takes as x + 32:
    // 24 + 8 = 32.
    addMinion(m.kind, b.x + 24, (m.fromLow ? b.lowY : b.y) + m.dy, m.w, m.h, m.speed * b.dir, m.hp);
}

// Lists what the present boss can call, read from the same tables that spawn them. The list is
// empty without a boss and for kinds that have no row.
std::vector<EnemyKind> CityGame::minionKinds() const
{
    std::vector<EnemyKind> out;
    if (!boss)
        return out;
    if (boss->kind == 2) {
        for (const DoctorMinion& m : doctorMinions)
            if (m.gold == boss->gold)
                out.push_back(m.kind);
    } else {
        for (const MinionSpawn& m : minionTable)
            if (m.bossKind == boss->kind)
                out.push_back(m.kind);
    }
    return out;
}

void CityGame::music(const QString& name)
{
    say(QStringLiteral("music %1").arg(name));
    if (audio)
        audio->switchMusic(name);
}

QString CityGame::levelMusic() const
{
    // The level number splits into a group of seven and a place in it, both from 0: level 9 gives
    // 1 and 2.
    return musicName(CityChapters::kind(level / 7, level % 7));
}

QString CityGame::bossMusicName(int kind)
{
    return kind == 2 || kind == 5 ? QStringLiteral("music_city_final") : QStringLiteral("music_city_boss");
}

void CityGame::sayBossHp()
{
    say(QStringLiteral("boss hp=%1").arg(boss->hp));
}

// A hero exactly on the middle counts as being to the right, so the result is never 0 and a speed
// multiplied by it is never lost.
double CityGame::facingToHero(double middle) const
{
    return hero.cx() < middle ? -1 : 1;
}

// Needs a boss. The flash of a hit doubles as a short immunity, so two shots landing together cost
// one hit point. After that kind 2 is open in any state, kind 8 once its armour is gone, and the
// others only in state 3.
bool CityGame::bossOpen() const
{
    const Boss& b = *boss;
    if (b.flash > 0)
        return false;
    return b.kind == 2 || (b.kind == 8 ? b.armor <= 0 : b.state == 3);
}

void CityGame::updateBoss(double dt)
{
    if (!boss)
        return;
    Boss& b = *boss;
    if (b.dead) {
        b.deathT += dt;
        return;
    }
    if (!b.on) {
        if (hero.dead <= 0 && b.minX - 10 < hero.cx()) {
            b.on = true;
            popup(b.name() + QStringLiteral("!"), b.x + 24, b.y - 14, 0, wakeOrange);
            say(QStringLiteral("boss wake %1").arg(b.kind));
            // The flag lets the track start once, even if the boss is put back to sleep and wakes
            // again while the flag is still set.
            if (!bossMusic) {
                bossMusic = true;
                music(bossMusicName(b.kind));
            }
        }
        return;
    }
    // Counted down before the test for a dead hero, so a flash still fades then, while the timer
    // and the pattern below stand still.
    b.flash -= dt;
    if (hero.dead > 0)
        return;
    b.timer -= dt;
    const int oldState = b.state;
    switch (b.kind) {
    case 8:
        b.armorT -= dt;
        // Once armorT has run out the armour grows by 0.2 a second, so an empty coat is full after
        // 5 seconds. Any amount above 0 already closes the boss again in bossOpen.
        if (b.armorT <= 0 && b.armor < 1)
            b.armor = std::min(b.armor + 0.2 * dt, 1.0);
        chargePattern(dt);
        break;
    case 0:
    case 3:
    case 6: chargePattern(dt); break;
    case 1:
    case 7:
    case 9: megavac(dt); break;
    case 4:
    case 5: stormvac(dt); break;
    default: doctor(dt); break;
    }
    // Looks through `boss` again instead of `b`, so a boss that is gone or dead after its pattern
    // reports no new state.
    if (boss && !boss->dead && boss->state != oldState)
        say(QStringLiteral("boss state %1").arg(boss->state));
}

// Asking for the current phase does nothing, so a caller may repeat the request without a second
// popup or shake. An empty text gives the boss's name with the default angry line.
void CityGame::bossPhase(int wanted, const QString& text)
{
    Boss& b = *boss;
    if (wanted == b.phase)
        return;
    b.phase = wanted;
    popup(text.isEmpty() ? b.name() + QStringLiteral(" злится!") : text, b.x + 24, b.y - 14, 0, angryRed);
    shake = 0.3;
    say(QStringLiteral("boss phase %1").arg(wanted));
}

// Only enemies marked by addMinion count. Those without the `spawned` mark do not use up the limit
// in callMinion.
int CityGame::livingMinions() const
{
    return int(std::ranges::count_if(enemies, [](const Enemy& e) { return e.alive && e.spawned; }));
}

void CityGame::addMinion(EnemyKind kind, double x, double y, double w, double h, double vx, int hp)
{
    Enemy e;
    e.kind = kind;
    e.x = e.baseX = x;
    e.y = e.baseY = y;
    e.w = w;
    e.h = h;
    e.vx = vx;
    e.hp = hp;
    e.spawned = true;
    // Added at the end, so the indexes reported in the "enemy killed" lines stay the same for the
    // enemies before it.
    enemies.push_back(e);
    say(QStringLiteral("minion %1 x=%2").arg(int(kind)).arg(x, 0, 'f', 1));
}

void CityGame::callMinion(double dt)
{
    Boss& b = *boss;
    b.spawnT -= dt;
    if (b.spawnT > 0)
        return;
    // Restarted before the limit is tested. With two minions alive this turn is skipped and the
    // next try comes 7 seconds later, not as soon as one dies.
    b.spawnT = 7;
    if (livingMinions() >= 2)
        return;
    const auto spawn = std::ranges::find(minionTable, b.kind, &MinionSpawn::bossKind);
    if (spawn == std::end(minionTable))
        return;
    const double f = facingToHero(b.x + 24);
    const double x = b.x + (b.dir > 0 ? spawn->dxRight : spawn->dxLeft);
    // The smaller y is the higher place, so the soot starts above both boss and hero: boss y 100
    // and hero y 60 give min(88, 54) = 54. The row's dy is not used here.
    const double y = spawn->bossKind == 3 ? std::min(b.y - 12, hero.y - 6) : b.y + spawn->dy;
    addMinion(spawn->kind, x, y, spawn->w, spawn->h, spawn->speed * (spawn->towardsHero ? f : b.dir), spawn->hp);
}

// The first test makes a second call harmless, so the bursts, the music change and the messages
// happen once per boss.
void CityGame::bossDefeat()
{
    if (!boss || boss->dead)
        return;
    Boss& b = *boss;
    shake = 0.7;
    const double cx = b.kind == 2 ? b.x + 32 : b.x + 24;
    for (int i = 0; i < (b.kind == 2 ? 8 : 4); ++i)
        burst(cx, b.y + 20, {0xF8C830, 0xF05050, 0x5A5A64, 0xFAFAFA}, 14);
    message(b.defeatText(), Subject{Subject::Of::boss, 0, {}}, 0, Say::now);
    // Minions vanish without the "enemy killed" line; enemies lacking the `spawned` mark live on.
    for (Enemy& e : enemies)
        if (e.spawned)
            e.alive = false;
    balls.clear();
    zaps.clear();
    // The rocks its last charge shook loose would still fall, as balls no
    // defeat clears, on the hero walking to the open exit.
    rocks.clear();
    b.dead = true;
    b.laserT = 0;
    say(QStringLiteral("boss defeat %1").arg(b.kind));
    // Every level's own track, the first level's "music_city" included.
    music(levelMusic());
    if (b.kind == 2 || b.kind == 5)
        cue(GameSound::cup);
}

// Takes one hit point without asking whether the boss is open; the callers shown here test
// bossOpen first. The hp line is said before a possible defeat, so the 0 is reported too.
void CityGame::hurtBoss(double flash)
{
    Boss& b = *boss;
    b.hp -= 1;
    b.flash = flash;
    sayBossHp();
    if (b.hp < 1)
        bossDefeat();
}

void CityGame::dropRock(double x, double t)
{
    rocks.push_back({x, t});
}

// Returns true when the web is used up. Enemies do not stop it: it kills those it touches,
// whatever their hp, and flies on, while a grate, a solid tile or the boss ends it.
bool CityGame::updateBig(const Web& web)
{
    if (web.life <= 0)
        return true;
    const int col = cell(web.x);
    const int row = cell(web.y);
    // onMap guards the tile lookup. The grate is tested before solidTile, so it breaks whether or
    // not it also counts as solid.
    if (onMap(col, row) && tile(col, row) == MapLegend::Tile::grate) {
        breakGrate(col, row);
        return true;
    }
    if (solidTile(col, row)) {
        burst(web.x, web.y, {0xFAFAFA, 0xF8E878}, 8);
        return true;
    }
    const WorldRect square{web.x - 4, web.y - 4, 8, 8};
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        Enemy& e = enemies[i];
        if (!e.alive || !square.intersects(enemyBox(e)))
            continue;
        e.alive = false;
        burst(e.x + 8, e.y + 6, {0xF8C830, 0xFAFAFA, 0x787890}, 12);
        cue(GameSound::point);
        say(QStringLiteral("enemy killed %1").arg(i));
    }
    if (!boss || !boss->on || boss->dead || !square.intersects(bossHitBox()))
        return false;
    Boss& b = *boss;
    // A closed boss still swallows the web. Kind 2 gets no armour hint, since it is closed only
    // during its flash.
    if (!bossOpen()) {
        burst(web.x, web.y, {0xC8C8DC, 0x8C8C9C}, 6);
        cue(GameSound::beep);
        if (b.kind != 2)
            hint(armorHint, CityHints::Topic::bossArmour, Subject{Subject::Of::boss, 0, {}}, -2, Say::now);
        return true;
    }
    shake = 0.2;
    burst(web.x, web.y, {0xF8C830, 0xFAFAFA, 0xF05050}, 16);
    cue(GameSound::hit);
    hurtBoss(0.25);
    return true;
}

// Unlike updateBig, this shot stops at the first thing it meets and leaves the damage to explode.
// It also goes off when its life runs out in the air.
bool CityGame::witchBig(const Web& web)
{
    const auto inEnemy = [&web](const Enemy& e) { return e.alive && enemyBox(e).grown(4).contains(web.x, web.y); };
    const bool spent = web.life <= 0 || solidTile(cell(web.x), cell(web.y)) || std::ranges::any_of(enemies, inEnemy)
        || (boss && boss->on && !boss->dead && bossHitBox().contains(web.x, web.y))
        || (!trapBroken && trap.w > 0 && trap.contains(web.x, web.y));
    if (spent)
        explode(web.x, web.y);
    return spent;
}

// Three reaches are used around the point: enemies die with their centre less than 40 away, grates
// break in cells touched by a box of 34 to either side, and the boss and the trap need to meet a
// box of 17 to either side.
void CityGame::explode(double x, double y)
{
    booms.push_back({x, y, 0});
    // Takes the larger value, so a stronger shake already running is not cut short.
    shake = std::max(shake, 0.2);
    const std::vector<std::uint32_t> colours{0xF8D848, 0xF05090, 0x8CF070, 0x70C8F8, 0xC890F8, 0xFFFCE0};
    burst(x, y, colours, 24);
    cue(GameSound::hit);
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        Enemy& e = enemies[i];
        if (!e.alive || std::hypot(e.x + e.w / 2 - x, e.y + e.h / 2 - y) >= 40)
            continue;
        e.alive = false;
        burst(e.x + e.w / 2, e.y + e.h / 2, colours, 8);
        say(QStringLiteral("enemy killed %1").arg(i));
    }
    for (int r = cell(y - 34); r <= cell(y + 34); ++r)
        for (int c = cell(x - 34); c <= cell(x + 34); ++c)
            if (onMap(c, r) && tile(c, r) == MapLegend::Tile::grate)
                breakGrate(c, r);
    const WorldRect square{x - 17, y - 17, 34, 34};
    if (boss && boss->on && !boss->dead && square.intersects(bossHitBox())) {
        if (bossOpen())
            hurtBoss(0.25);
        else
            cue(GameSound::beep);
    }
    if (!trapBroken && trap.w > 0 && trap.intersects(square))
        hitTrap();
}
