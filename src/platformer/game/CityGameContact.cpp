/*
 * Resolves what the hero touches in a step: deaths, stomps, pickups, checkpoints and the way out.
 * collide takes his box once and runs the contacts in a fixed order with the deadly ones first;
 * one that kills or bounces him off an enemy or boss ends the step, so pickups and the exit wait
 * for a later one. Stomps are told from side hits by prevBottom, the earlier height of his feet,
 * and end in bounce. y grows downward, so a positive vy is a fall.
 */
#include "platformer/game/CityGame.h"

#include <algorithm>
#include <cmath>

namespace {
const QColor orange(0xF8, 0xA0, 0x30);
const QColor pink(0xF8, 0x9C, 0xC8);

// Without a boss the trap is the only thing that can hold the exit shut, so the text names the
// machine.
QString lockedText(const std::optional<Boss>& boss)
{
    if (!boss)
        return QStringLiteral("Сначала сломай машину!");
    switch (boss->kind) {
    case 1: return QStringLiteral("Сначала сломай Мегапылесос!");
    case 2:
    case 5: return QStringLiteral("Сначала победи Доктора Пылесоса!");
    case 3: return QStringLiteral("Сначала сломай Трубочиста!");
    case 4: return QStringLiteral("Сначала разгони Тучесос!");
    case 6: return QStringLiteral("Сначала сломай Бульдозер!");
    case 7: return QStringLiteral("Сначала сломай Сторожа!");
    case 8: return QStringLiteral("Сначала сломай Снегоуборщик!");
    case 9: return QStringLiteral("Сначала сломай Ледяной Мегапылесос!");
    default: return QStringLiteral("Сначала сломай Бурмашину!");
    }
}
} // namespace

// Resets slam, so callers that scale damage by it must read it before they bounce. Holding jump
// gives the higher throw of 360 px/s instead of 250.
void CityGame::bounce(const Pad& pad)
{
    if (hero.slam)
        shake = std::max(shake, 0.2);
    hero.slam = false;
    hero.flaps = 2;
    hero.vy = pad.jumpHeld ? -360 : -250;
    hero.jumpCut = !pad.jumpHeld;
    hero.onGround = false;
    hero.anchor.reset();
}

bool CityGame::contactTrains(const WorldRect& box)
{
    for (const Train& train : trains) {
        if (train.phase != 2)
            continue;
        // Only the part of the 170 px train that lies on its track can hit. With x0 = 100 and x =
        // -20 that is 100 to 150; at x = -70 the span is empty.
        const double from = std::max(train.x, train.x0);
        const double to = std::min(train.x1, train.x + 170);
        if (to > from && box.intersects({from, train.y, to - from, 34})) {
            die();
            return true;
        }
    }
    return false;
}

// Dereferences boss unchecked, so the caller must know there is one. fireHit uses the same box.
WorldRect CityGame::bossHitBox() const
{
    const Boss& b = *boss;
    return b.kind == 2 ? WorldRect{b.x + 4, b.y + 12, 54, 30}
        : b.kind == 5  ? WorldRect{b.x + 4, b.y + 8, 56, 36}
                       : WorldRect{b.x + 2, b.y + 6, 44, 34};
}

// True means the touch was dealt with and collide must stop, even when nobody was hurt.
bool CityGame::contactBoss(const WorldRect& box, double prevBottom, const Pad& pad)
{
    if (!boss || !boss->on || boss->dead)
        return false;
    Boss& b = *boss;
    if (!box.intersects(bossHitBox()))
        return false;
    // The moment a boss is open depends on its kind: state 2 for kind 2, no armour left for kind
    // 8, state 3 for the others.
    const bool stompable = b.kind == 2 ? b.state == 2 : b.kind == 8 ? b.armor <= 0 : b.state == 3;
    const double lip = b.kind == 2 ? 18 : 12;
    // For kind 2 at y = 100 the hit box starts at 112, and feet that were at 118 or higher still
    // count as on top.
    const bool onTop = prevBottom <= b.y + lip;
    const bool stomp = stompable && hero.vy > 0 && onTop;
    // An open boss only hurts a hero who runs into its side: one on its top
    // going up, or bounced off it a moment ago and still rising out of its
    // body (or held in it by a ceiling) while it flashes, is safe.
    if (stompable && !stomp && (onTop || b.flash > 0))
        return true;
    if (!stomp) {
        die();
        return true;
    }
    // While the flash lasts, a stomp still bounces the hero but takes no hp, so one landing can't
    // count twice.
    if (b.flash <= 0) {
        const int damage = b.kind == 8 && hero.slam ? 2 : 1;
        shake = 0.25;
        burst(hero.cx(), hero.bottom(), {0x6EA0DC, 0xFAFAFA, 0xF8C830}, 14);
        cue(GameSound::hit);
        b.hp -= damage;
        b.flash = 0.4;
        // Armour above zero closes kind 8 again. Unless it changes meanwhile, three fire hits of
        // 0.12 bring 0.35 back to zero.
        if (b.kind == 8) {
            b.armor = 0.35;
            b.armorT = 1.0;
        }
        sayBossHp();
        if (b.hp < 1)
            bossDefeat();
    }
    bounce(pad);
    return true;
}

void CityGame::contactHints()
{
    if (isGuardLevel() && !anchors.empty() && anchors[0].x - 130 < hero.cx())
        hint(hookHint, CityHints::Topic::hook,
             Subject::place({anchors[0].x - 5, anchors[0].y - 4, 10, 8}), -2);
    if (!drafts.empty() && drafts[0].x - 150 < hero.cx())
        hint(draftHint, level <= 20 ? CityHints::Topic::chimney : CityHints::Topic::coldStove,
             {level <= 20 ? Subject::Of::place : Subject::Of::stove,
              0,
              {drafts[0].x, drafts[0].top, 24, drafts[0].bottom - drafts[0].top + 16}},
             -2);
    // Dead enemies stay in the vector, so the search skips them, and the iterator's distance from
    // begin() serves as the hint's index.
    const auto firstAlive = [this](EnemyKind kind) {
        return std::ranges::find_if(enemies, [kind](const Enemy& e) { return e.alive && e.kind == kind; });
    };
    if (const auto gull = firstAlive(EnemyKind::gull); gull != enemies.end() && gull->x - cam < 340)
        hint(gullHint, CityHints::Topic::gull,
             {Subject::Of::enemy, int(gull - enemies.begin()), {}}, -1.5);
    if (grateX && *grateX - 170 < hero.cx())
        hint(grateHint, CityHints::Topic::grate, Subject::place(grateBox()), -2);
    if (const auto driller = firstAlive(EnemyKind::driller); driller != enemies.end() && driller->x - cam < 360)
        hint(drillHint, CityHints::Topic::driller,
             {Subject::Of::enemy, int(driller - enemies.begin()), {}}, -1.5);
}

// A door without width or height is no exit. The trap must be broken and any boss dead before it
// opens; the last level plays its outro before it can finish.
void CityGame::contactExit(const WorldRect& box)
{
    if (exitDoor.w <= 0 || exitDoor.h <= 0 || !box.intersects(exitDoor))
        return;
    if (trapBroken && (!boss || boss->dead)) {
        if (isLastLevel() && !outroDone)
            outroOn = true;
        else
            finish();
        return;
    }
    // Standing in the door overlaps it on every step, so the timer spaces the refusals.
    if (lockedHintT > 0)
        return;
    lockedHintT = 2.5;
    popup(lockedText(boss), exitDoor.x + exitDoor.w / 2, exitDoor.y - 6, 0, orange);
    say(QStringLiteral("exit locked"));
}

void CityGame::collide(double prevBottom, const Pad& pad)
{
    const WorldRect box = hero.box();
    if (contactEnemies(box, prevBottom, pad))
        return;
    if (std::ranges::any_of(cucumbers, [&box](const WorldRect& c) { return box.intersects(c); })) {
        die();
        return;
    }
    if (contactTrains(box) || contactBoss(box, prevBottom, pad))
        return;
    contactHints();

    // The bounce comes even while hitTrap ignores the hit, so the hero doesn't sink into the trap
    // between hits.
    if (!trapBroken && trap.w > 0 && box.intersects(trap) && hero.vy > 0 && prevBottom <= trap.y + 10) {
        hitTrap();
        bounce(pad);
    }
    for (Fish& f : fish) {
        if (f.taken || std::hypot(f.x - hero.cx(), f.y - hero.cy()) >= 12)
            continue;
        f.taken = true;
        fishGot += 1;
        score += 1;
        burst(f.x, f.y, {0x5AB4F0, 0xFAFAFA}, 6);
        say(QStringLiteral("fish %1 at x=%2").arg(fishGot).arg(f.x));
    }
    for (Kitten& k : kittens) {
        if (k.freed || !box.intersects({k.x + 2, k.y + 2, 12, 14}))
            continue;
        // Ice keeps a kitten from being freed until fireHit clears it.
        if (k.ice) {
            hint(kittenIceHint, CityHints::Topic::frozenKitten,
                 {Subject::Of::kitten, int(&k - kittens.data()), {}}, -1.5);
            continue;
        }
        k.freed = true;
        kittensGot += 1;
        score += 3;
        popup(QStringLiteral("Котёнок спасён!"), k.x + 8, k.y - 4, 0, pink);
        say(QStringLiteral("kitten %1 at x=%2").arg(kittensGot).arg(k.x));
    }
    for (std::size_t i = 0; i < checkpoints.size(); ++i) {
        const Checkpoint& cp = checkpoints[i];
        if (cp.on || !(cp.x - 8 < hero.cx()) || !(flying || std::abs(hero.bottom() - cp.ground) < 48))
            continue;
        // Earlier checkpoints are switched on too, so walking back past one that was skipped can't
        // move the spawn backwards.
        for (std::size_t j = 0; j <= i; ++j)
            checkpoints[j].on = true;
        spawn = {cp.x, flying ? 120 : cp.ground};
        popup(QStringLiteral("Чекпойнт"), cp.x, cp.ground - 36, 0, Qt::white);
        cue(GameSound::beep);
        say(QStringLiteral("checkpoint %1 at x=%2").arg(i + 1).arg(cp.x));
    }
    contactExit(box);
}
