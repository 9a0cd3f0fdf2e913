/*
 * Runs a catching game as one simulation step and one draw pass. The step moves the cat, tosses at
 * most one new item, then carries each item through bounce, fall, catch or miss, and checks for
 * the end only after all of the tick's losses are in. The score feeds back into both the gap
 * between tosses and the pull on items already in the air. The draw pass rebuilds its lists from
 * that state and leaves it unchanged.
 */
#include "games/play/FishGame.h"

#include "games/art/GameArt.h"
#include "games/overlay/GameInk.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace {

// Items bounce off the screen's sides this far inside them.
constexpr double sideInset = 10;
// The cat keeps this far from either side.
constexpr double catInset = 50;

const QImage& picture(FishGame::Kind kind)
{
    switch (kind) {
    case FishGame::Kind::bone:
        return GameArt::bone();
    case FishGame::Kind::sock:
        return GameArt::sock();
    case FishGame::Kind::fish:
        break;
    }
    return GameArt::fish();
}

} // namespace

void FishGame::setup()
{
    lives = 3;
    x = screen.width() / 2;
    cat.set(CatAnim::stand);
}

bool FishGame::inReach(QPointF at) const
{
    const double h = screen.height();
    return std::abs(at.x() - x) < 42 && at.y() > h - 88 && at.y() < h - 28;
}

void FishGame::update(double dt, const GameInput& input)
{
    const double w = screen.width(), h = screen.height();
    // std::clamp needs a low bound no higher than the high one, so the screen must be at least 100
    // points wide.
    const double target = std::clamp(input.mouse.x(), catInset, w - catInset);
    const double from = x;
    // The cat chases the pointer at a limited speed: a tick of 1/60 s moves it at most about 27
    // points.
    x += std::clamp(target - x, -1600 * dt, 1600 * dt);
    const double moved = std::abs(x - from);
    if (moved > 0.5)
        cat.facingRight = x > from;
    scared -= dt;
    cat.set(scared > 0 ? CatAnim::hurt : moved > 30 * dt ? CatAnim::run : CatAnim::stand);
    cat.step(dt);

    spawn -= dt;
    // The toss stays ahead of the loop below, since its push_back could invalidate the loop's
    // iterator.
    if (spawn <= 0)
        toss();

    // 240 at no points, 340 at 20, and level at 700 from 92 points on.
    const double g = std::min(240.0 + 5 * score, 700.0);
    for (auto it = items.begin(); it != items.end();) {
        Item& item = *it;
        double nx = item.p.x() + item.v.x() * dt;
        if (nx < sideInset || nx > w - sideInset) {
            // Put back on the line before the turn; left outside, it could turn again on the next
            // tick and stick there.
            nx = std::clamp(nx, sideInset, w - sideInset);
            item.v.setX(-item.v.x());
        }
        const double vy = item.v.y() + g * dt;
        const QPointF at(nx, item.p.y() + vy * dt);
        if (inReach(at)) {
            switch (item.kind) {
            case Kind::bone:
                score += 3;
                pops.push_back({QStringLiteral("+3"), at, 0.6});
                haptic(HapticPattern::generic);
                break;
            case Kind::fish:
                score += 1;
                pops.push_back({QStringLiteral("+1"), at, 0.6});
                break;
            case Kind::sock:
                // An unset count is taken as one life, so this loss brings it to 0.
                lives = lives.value_or(1) - 1;
                scared = 0.4;
                pops.push_back({QStringLiteral("носок!"), at, 0.8});
                haptic(HapticPattern::levelChange);
                break;
            }
            it = items.erase(it);
            continue;
        }
        if (at.y() > h + 20) {
            // A sock let fall is what the player should do.
            if (item.kind != Kind::sock) {
                lives = lives.value_or(1) - 1;
                pops.push_back({QStringLiteral("мимо"), QPointF(at.x(), h - 120), 0.8});
            }
            it = items.erase(it);
            continue;
        }
        item.p = at;
        item.v.setY(vy);
        ++it;
    }

    for (Pop& pop : pops) {
        pop.seconds -= dt;
        pop.at.ry() -= 50 * dt;
    }
    std::erase_if(pops, [](const Pop& pop) { return pop.seconds <= 0; });
    // Two losses in one tick can take the count from 1 to -1, so the test is for less than one,
    // not for zero.
    if (lives.value_or(0) < 1)
        over = true;
}

void FishGame::toss()
{
    // 1.15 s at no points, 0.85 s at 20, and 0.42 s from 49 points on.
    spawn = std::max(1.15 - 0.015 * score, 0.42);
    const double u = random->unit();
    // One draw cut by thresholds: about 10 in a hundred are bones, the next 26 socks and the other
    // 64 fish.
    const Kind kind = u < 0.1 ? Kind::bone : u < 0.36 ? Kind::sock : Kind::fish;
    const QPointF at(notch.center().x() + random->uniform(-notch.width() / 2, notch.width() / 2), notch.bottom());
    const double vx = random->integer(-320, 320);
    const double vy = random->integer(30, 120);
    items.push_back({kind, at, QPointF(vx, vy)});
}

void FishGame::render()
{
    clear();
    for (const Item& item : items)
        if (const auto s = sprite(picture(item.kind), item.p, scale, item.v.x() < 0))
            sprites.push_back(*s);
    if (const auto catcher = catSprite(cat, QPointF(x, screen.height() - 16), 3))
        sprites.push_back(*catcher);
    for (const Pop& pop : pops)
        texts.emplace_back(pop.text, pop.at, 20,
                           pop.text.startsWith(u'+') ? GameInk::yellow() : QColor::fromRgbF(1, 0.5f, 0.5f));
}
