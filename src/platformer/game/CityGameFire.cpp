/*
 * Applies the hero's fire breath and his slam landing to the world. fireHit tests one flame
 * rectangle against enemies, frozen kittens, the boss, braziers and flying balls, then looks at
 * the tiles just past a flame of less than full length. Its amounts are per call, so how often it
 * runs sets how fast things melt. Ice that has melted is tracked in meltedIce and meltT, and
 * updateMelted brings it back.
 */
#include "platformer/game/CityGame.h"

#include "platformer/game/CitySteps.h"
#include "platformer/maps/MapLegend.h"

#include <algorithm>
#include <cmath>

using CitySteps::cell;

V2 CityGame::fireMouth() const
{
    return {hero.cx() + 12 * hero.facing, hero.bottom() - 15};
}

WorldRect CityGame::flame() const
{
    const auto [mouth, yf] = fireMouth();
    // Facing left, the box starts fireEnd before the mouth so that its width stays positive: a
    // mouth at 100 and a length of 44 cover 56 to 100. Even a flame of no length keeps 1 px.
    return {hero.facing > 0 ? mouth : mouth - fireEnd, yf - 5, std::max(fireEnd, 1.0), 10};
}

void CityGame::fireHit()
{
    const WorldRect f = flame();
    const auto [mouth, yf] = fireMouth();
    for (std::size_t i = 0; i < enemies.size(); ++i)
        if (enemies[i].alive && f.intersects(enemyBox(enemies[i])))
            hurtEnemy(i, 1);
    for (Kitten& k : kittens) {
        if (!k.ice || k.freed || !f.intersects({k.x, k.y, 16, 16}))
            continue;
        k.ice = false;
        burst(k.x + 8, k.y + 8, {0xDCF4FF, 0x8CC4EC, 0xFAFAFA}, 12);
        popup(QStringLiteral("Котёнок оттаял!"), k.x + 8, k.y - 6, 0, QColor(0xF8, 0x9C, 0xC8));
        cue(GameSound::bonus);
    }
    if (boss && boss->on && !boss->dead) {
        Boss& b = *boss;
        const double sideX = hero.facing > 0 ? b.x + 4 : b.x + 44;
        // Fire hurts only kind 9 in state 3 and a gold kind 2 in state 2. Here armor works as a
        // meter that each hit drains; when it is empty the boss loses 0.25 and the meter refills.
        if (b.flash <= 0 && f.intersects(bossHitBox())
            && ((b.kind == 9 && b.state == 3) || (b.kind == 2 && b.gold && b.state == 2))) {
            burst(sideX, yf, {0xDCF4FF, 0xF8B060}, 3);
            b.armor -= 0.2;
            if (b.armor <= 0) {
                shake = std::max(shake, 0.2);
                cue(GameSound::hit);
                b.armor = 1;
                hurtBoss(0.25);
            }
        }
        if (b.kind == 8 && !b.dead && b.armor > 0 && f.intersects(bossHitBox())) {
            burst(sideX, yf, {0xDCF4FF, 0xFAFAFA, 0x8CC4EC}, 3);
            // Clamped at zero, the value at which contactBoss lets kind 8 be stomped.
            b.armor = std::max(0.0, b.armor - 0.12);
            b.armorT = 1.5;
            if (b.armor <= 0) {
                cue(GameSound::bonus);
                hint(armorMeltHint, CityHints::Topic::armourMelted, Subject{Subject::Of::boss, 0, {}}, -1.5,
                     Say::now);
            }
        }
    }
    for (Brazier& brazier : braziers) {
        if (brazier.done || !f.intersects({brazier.x + 1, brazier.y - 18, 14, 16}))
            continue;
        if (brazier.lit <= 0) {
            burst(brazier.x + 8, brazier.y - 12, {0xF8D848, 0xF08030, 0xC83C2C}, 10);
            cue(GameSound::bonus);
        }
        // Each hit renews the full 9, while the burst and sound above come only when the brazier
        // was out.
        brazier.lit = 9;
        checkGates();
    }
    // Walking backwards lets an entry be erased without skipping the ones still to be tested.
    for (std::size_t i = balls.size(); i-- > 0;) {
        if (!f.contains(balls[i].x, balls[i].y))
            continue;
        burst(balls[i].x, balls[i].y, {0xFAFCFF, 0xB8E0FC}, 5);
        balls.erase(balls.begin() + std::ptrdiff_t(i));
    }
    if (fireEnd >= 44)
        return;
    const int col = cell(mouth + hero.facing * (fireEnd + 1));
    // The flame can straddle two rows, so both are tried; they are the same row when it sits well
    // inside one.
    for (int row = cell(yf - 3); row <= cell(yf + 3); ++row) {
        if (!onMap(col, row))
            continue;
        switch (tile(col, row)) {
        case MapLegend::Tile::gate:
            hint(gateHint, CityHints::Topic::gates,
                 {Subject::Of::gate, gateOf(row * colsN + col), {}}, -2);
            break;
        case MapLegend::Tile::stove: lightStove(col, row); break;
        case MapLegend::Tile::ice: {
            double& heat = iceHeat[std::size_t(row * colsN + col)];
            heat += 0.1;
            burst(16.0 * col + (hero.facing > 0 ? 2 : 14), 16.0 * row + 8, {0xDCF4FF, 0xFAFAFA}, 2);
            // Set just under 0.3 so that rounding in the sum can't ask for a fourth hit of 0.1.
            if (heat >= 0.299)
                melt(col, row);
            break;
        }
        default: break;
        }
    }
}

void CityGame::lightStove(int col, int row)
{
    for (Draft& draft : drafts) {
        // A stove tile belongs to the draft whose column and bottom row match it, and one already
        // lit is left alone.
        if (draft.lit || cell(draft.x + 4) != col || cell(draft.bottom) != row)
            continue;
        draft.lit = true;
        burst(16.0 * col + 8, 16.0 * row + 6, {0xF8D848, 0xF08030, 0xC83C2C}, 14);
        cue(GameSound::bonus);
        hint(stoveHint, CityHints::Topic::litStove,
             Subject::place({draft.x, draft.top, 24, draft.bottom - draft.top + 16}), -2, Say::now);
    }
}

// Cracked ice under any column the hero spans gives way. He then keeps slam and falls on at 430
// px/s, so he can break the next layer too; only firm ground ends the slam and sends out the
// shock.
void CityGame::slamLanding()
{
    const int row = cell(hero.bottom() + 0.5);
    const auto [c0, c1] = spanX(hero.x);
    bool broke = false;
    for (int c = c0; c <= c1; ++c) {
        if (tile(c, row) == MapLegend::Tile::crackedIce) {
            breakCracked(c, row);
            broke = true;
        }
    }
    if (broke) {
        landed = false;
        hero.vy = 430;
        return;
    }
    hero.slam = false;
    shake = std::max(shake, 0.2);
    burst(hero.cx(), hero.bottom(), {0xFAFCFF, 0xDCE8F8, 0xA8B8D0}, 12);
    cue(GameSound::hit);
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        const Enemy& e = enemies[i];
        // The shock reaches enemies within 30 px to either side whose feet are less than 20 px
        // from his level. Frost bats are left out.
        if (e.alive && e.kind != EnemyKind::frostbat && std::abs(e.x + e.w / 2 - hero.cx()) < 30
            && std::abs(e.y + e.h - hero.bottom()) < 20)
            hurtEnemy(i, 2);
    }
}

void CityGame::updateMelted(double dt)
{
    for (std::size_t i = meltedIce.size(); i-- > 0;) {
        meltT[i] -= dt;
        if (meltT[i] > 0)
            continue;
        // Ice must not close over an occupied cell, so it tries again 0.3 s later. meltT runs
        // parallel to meltedIce by index.
        if (cellOccupied(meltedIce[i]))
            meltT[i] = 0.3;
        else
            refreezeAt(i);
    }
}
