/*
 * Runs a chase in which cats hunt a mouse that follows the pointer. Each tick, update moves the
 * mouse, records its trail, brings in new cats at set times and works out a shared pace, then has
 * advance choose every cat's target and speed. From there a cat either goes through leap or takes
 * a step in run, and one coming close enough ends the game. setup must run first, as it makes the
 * arena and the first cat; render only turns the resulting state into shapes, sprites and text.
 */
#include "games/play/ChaseGame.h"

#include "cat/sprites/Costume.h"
#include "cat/sprites/Wardrobe.h"
#include "games/art/GameArt.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// The point held inside the rectangle shrunk by `inset` on every side.
QPointF inside(const QRectF& r, double inset, QPointF p)
{
    return {std::clamp(p.x(), r.left() + inset, r.right() - inset),
            std::clamp(p.y(), r.top() + inset, r.bottom() - inset)};
}

} // namespace

void ChaseGame::setup()
{
    // The arena starts 70 points below the tongue, stops 40 above the screen's bottom and leaves
    // 8% of the width free on each side.
    const double top = tongueBottom() + 70;
    arena = QRectF(0.08 * screen.width(), top, 0.84 * screen.width(), screen.height() - top - 40);
    join(QPointF(arena.center().x(), arena.top() + 80), skin, Mode::direct, 1.0);
}

void ChaseGame::join(QPointF at, CatSkin coat, Mode mode, double speedMul)
{
    Chaser cat;
    cat.c = at;
    cat.skin = coat;
    cat.mode = mode;
    cat.speedMul = speedMul;
    // A random start angle, so flanking cats do not all circle from the same side.
    cat.angle = random->uniform(0, 2 * pi);
    // This may move the whole vector, so no reference to a chaser may be kept across a call.
    chasers.push_back(cat);
}

void ChaseGame::update(double dt, const GameInput& input)
{
    t += dt;
    score = int(t);

    aim = input.mouse;
    const QPointF p = inside(arena, 16, input.mouse);
    // On the first tick there is no earlier position, so the mouse counts as standing still
    // instead of having jumped from the origin.
    const QPointF prev = lastMouse.isNull() ? p : lastMouse;
    // Smoothing is per tick, and dt must be above zero. If the mouse goes from rest to a steady
    // 400 points per second, vel reads 60 after one tick and 111 after two.
    vel = vel * 0.85 + (p - prev) / dt * 0.15;
    // Moves of half a point or less keep the old facing, so jitter does not flip the picture.
    if (std::abs(p.x() - prev.x()) > 0.5)
        mouseRight = p.x() > prev.x();
    lastMouse = p;
    mouse = p;

    trail.emplace_back(p, t);
    std::erase_if(trail, [this](const auto& entry) { return t - entry.second > 1.5; });
    // Worked out once per tick from the updated trail and shared by every cat.
    const std::optional<Circle> circle = circling();

    if (t >= 30 && !spawnedPair) {
        spawnedPair = true;
        const std::vector<CatSkin> skins = freeSkins();
        // Always two coats here: at most one cat wears one so far.
        join(edgePoint(), skins[0], Mode::intercept, 0.85);
        join(edgePoint(), skins[1], Mode::flank, 0.9);
        banner = Banner{QStringLiteral("Нас уже трое!"), 2.5};
    }
    if (t >= 85 && !tired) {
        tired = true;
        banner = Banner{QStringLiteral("Мы устали…"), 3.0};
    }
    if (t >= 95 && !swarm) {
        swarm = true;
        for (const CatSkin coat : freeSkins())
            join(edgePoint(), coat, Mode::swarm, 1.6);
        // The cats already in play change over as well, dropping their own modes and speeds.
        for (Chaser& cat : chasers) {
            cat.mode = Mode::swarm;
            cat.speedMul = 1.6;
        }
        banner = Banner{QStringLiteral("А вот и все!"), 3.0};
    }
    if (banner) {
        banner->seconds -= dt;
        if (banner->seconds <= 0)
            banner.reset();
    }

    // Filled in after the events above, so the swarm's first tick is already free of tiredness. At
    // t = 45 the level is 4, the base speed 470 and the gap between dashes 2.5 to 4.1 s. The speed
    // reaches its cap of 520 a little after 53 s, and tired cats then run at 234 times their own
    // factor.
    Pace pace;
    pace.level = int(t / 10);
    pace.cappedLevel = std::min(pace.level, 6);
    pace.baseSpeed = std::min(200 + 6 * t, 520.0);
    pace.tiredOnly = tired && !swarm;
    pace.tiredness = pace.tiredOnly ? 0.45 : 1;
    pace.gapMax = std::max(6.5 - 0.6 * pace.cappedLevel, 2.4);
    pace.gapMin = std::max(4.5 - 0.5 * pace.cappedLevel, 1.6);

    for (std::size_t i = 0; i < chasers.size(); ++i) {
        advance(i, pace, circle, dt);
        // Tested after every move, so a leap's arc catches on its way.
        if (distance(chasers[i].c, mouse) < catchDistance)
            over = true;
    }
}

void ChaseGame::advance(std::size_t index, const Pace& pace, const std::optional<Circle>& circle, double dt)
{
    Chaser& cat = chasers[index];
    const double dist = distance(cat.c, mouse);

    QPointF lead;
    switch (cat.mode) {
    case Mode::direct:
        // No lead for the first ten seconds, then 0.04 s more per level, up to 0.24 s of the
        // mouse's movement.
        lead = vel * (0.04 * pace.cappedLevel);
        break;
    case Mode::intercept:
        lead = vel * 0.6;
        break;
    case Mode::swarm:
        lead = vel * 0.2;
        break;
    case Mode::flank:
        // The bearing turns a full circle in about 3.9 s. Farther than 160 points away the cat
        // heads for a spot 140 from the mouse on that bearing; nearer, it goes straight for the
        // mouse.
        cat.angle += 1.6 * dt;
        if (dist > 160)
            lead = QPointF(std::cos(cat.angle), std::sin(cat.angle)) * 140;
        break;
    }

    QPointF target;
    // With company, the first cat keeps chasing while the others cut the circle off.
    if (!circle || pace.tiredOnly || (index == 0 && chasers.size() > 1)) {
        cat.ambush.reset();
        target = mouse + lead;
    } else {
        // The spot is kept while it lies within 50 points of the ring, so the cat can wait there
        // instead of following a point that moves with the mouse.
        if (!cat.ambush || std::abs(distance(*cat.ambush, circle->center) - circle->radius) > 50) {
            // Ahead of the mouse in its direction of travel, with a different angle for each
            // index: 2.0 radians for a lone cat, 3.3 for the second, 4.6 for the third.
            const double a = circle->angle + (double(index) * 1.3 + 2.0) * circle->dir;
            cat.ambush = circle->center + circle->radius * QPointF(std::cos(a), std::sin(a));
        }
        target = *cat.ambush;
    }

    double speed = pace.baseSpeed * pace.tiredness * cat.speedMul;
    cat.nextDash -= dt;
    cat.lunge -= dt;

    const auto mayDash = [&] {
        // Dashes begin at 20 s of play and need the mouse within 360 points.
        if (pace.level > 1 && cat.nextDash <= 0 && dist < 360 && !pace.tiredOnly) {
            cat.nextDash = random->uniform(pace.gapMin, pace.gapMax);
            cat.dashLeft = 0.35; // from the next tick
        }
    };
    bool dashing = false;
    // Until the lunge timer runs out, a close mouse cannot set off another lunge, though an
    // ordinary dash may still start.
    if (cat.lunge > 0 || cat.dashLeft > 0) {
        if (cat.dashLeft > 0)
            dashing = true;
        else
            mayDash();
    } else if (dist < 130 && !pace.tiredOnly) {
        // A lunge takes effect in this same tick, lasts 0.28 s and cannot repeat for 1.4 s.
        cue(GameSound::jump, true);
        cat.dashLeft = 0.28;
        cat.lunge = 1.4;
        dashing = true;
    } else {
        mayDash();
    }
    if (dashing) {
        // Close in, a dash aims slightly ahead of the mouse and overrides any flank or ambush
        // target.
        if (dist < 160)
            target = mouse + vel * 0.12;
        cat.dashLeft -= dt;
        speed *= 2.2;
    }

    cat.leapCD -= dt;
    // A leap under way ignores the target and speed chosen above, while the dash and lunge timers
    // keep running.
    if (cat.leapT) {
        leap(cat, dt);
    } else if (pace.level > 0 && cat.leapCD <= 0 && dist > 230 && !pace.tiredOnly) {
        // Aims where the mouse would be in 0.4 s, at most 400 points away. The spot is fixed here,
        // before the crouch, so the mouse can still dodge.
        QPointF land = mouse + vel * 0.4;
        const double reach = distance(land, cat.c);
        if (reach > 400)
            land = cat.c + (land - cat.c) * (400 / reach);
        cat.leapTo = inside(arena, 16, land);
        cat.leapFrom = cat.c;
        cat.leapCD = std::max(random->uniform(2.4, 3.6) - 0.15 * pace.cappedLevel, 1.4);
        // The wind-up lasts 0.35 s, and this tick already counts towards it.
        cat.leapT = -0.35 + dt;
        cat.anim.facingRight = cat.c.x() <= cat.leapTo.x();
        cat.anim.set(CatAnim::crouch);
        cat.anim.step(dt);
    } else {
        run(index, target, speed, dt);
    }
}

void ChaseGame::leap(Chaser& cat, double dt)
{
    // One number holds both phases: below zero it is seconds left to crouch, from zero on it is
    // the fraction of a 0.42 s flight.
    double h = *cat.leapT;
    if (h < 0) {
        h += dt;
        if (h < 0) {
            cat.leapT = h;
            cat.anim.facingRight = cat.c.x() <= cat.leapTo.x();
            cat.anim.set(CatAnim::crouch);
            cat.anim.step(dt);
            return;
        }
        cue(GameSound::jump, true);
    } else {
        h += dt / 0.42;
    }
    if (h < 1) {
        cat.leapT = h;
        // A straight path plus an arc. Screen y grows downwards, so the minus sign lifts the cat,
        // by 40 points at the middle.
        cat.c = cat.leapFrom + (cat.leapTo - cat.leapFrom) * h + QPointF(0, 40 * std::sin(-pi * h));
        cat.anim.set(CatAnim::jump);
    } else {
        cat.c = cat.leapTo;
        cat.leapT.reset();
    }
    cat.anim.step(dt);
}

void ChaseGame::run(std::size_t index, QPointF target, double speed, double dt)
{
    Chaser& cat = chasers[index];
    const QPointF old = cat.c;
    const double step = speed * dt;
    const double away = distance(target, cat.c);
    // Stops on the target when it is within one step, which prevents overshooting and also avoids
    // dividing by a zero distance.
    if (away > step)
        cat.c += (target - cat.c) * (step / away);
    else
        cat.c = target;
    cat.c = inside(arena, 10, cat.c);
    // Only this cat moves, by half the missing distance: 30 points from another, it is pushed 20
    // away. The others make their own share on their turns. Cats in almost the same place are
    // skipped, as d divides.
    for (std::size_t j = 0; j < chasers.size(); ++j) {
        if (j == index)
            continue;
        const QPointF other = chasers[j].c;
        const double d = distance(cat.c, other);
        if (d > 0.1 && d < 70)
            cat.c += (cat.c - other) * ((70 - d) * 0.5 / d);
    }
    if (std::abs(cat.c.x() - old.x()) > 0.3)
        cat.anim.facingRight = cat.c.x() > old.x();
    // Chosen by the distance really covered, so a cat waiting at its ambush stands still.
    cat.anim.set(cat.dashLeft > 0                 ? CatAnim::jump
                 : distance(cat.c, old) > 0.5     ? CatAnim::run
                                                  : CatAnim::stand);
    cat.anim.step(dt);
}

std::optional<ChaseGame::Circle> ChaseGame::circling() const
{
    // Too few points cannot show a circle, and this also keeps n from being zero.
    if (trail.size() <= 20)
        return std::nullopt;
    const double n = double(trail.size());
    QPointF centre;
    for (const auto& [point, when] : trail)
        centre += point;
    centre /= n;
    double r = 0;
    for (const auto& [point, when] : trail)
        r += distance(point, centre);
    r /= n;
    // Rejects a nearly still mouse and very wide curves.
    if (r <= 25 || r >= 500)
        return std::nullopt;
    double spread = 0;
    for (const auto& [point, when] : trail)
        spread += std::pow(distance(point, centre) - r, 2);
    // The distances from the centre may deviate by up to 35% of the mean radius, so a rough circle
    // still counts.
    if (std::sqrt(spread / n) >= 0.35 * r)
        return std::nullopt;
    const auto angleOf = [&](QPointF point) { return std::atan2(point.y() - centre.y(), point.x() - centre.x()); };
    double swept = 0;
    // Each turn is brought into -π ... π, so going from 170° to -170° counts as +20° and not
    // -340°. Movement back and forth cancels out, and only a net sweep above 0.9π passes.
    for (std::size_t k = 1; k < trail.size(); ++k)
        swept += std::remainder(angleOf(trail[k].first) - angleOf(trail[k - 1].first), 2 * pi);
    if (std::abs(swept) <= 0.9 * pi)
        return std::nullopt;
    return Circle{centre, r, angleOf(trail.back().first), swept > 0 ? 1.0 : -1.0};
}

std::vector<CatSkin> ChaseGame::freeSkins() const
{
    std::vector<CatSkin> free;
    for (const CatSkin coat : allCases<CatSkin>()) {
        const bool worn = std::any_of(chasers.begin(), chasers.end(), [coat](const Chaser& cat) { return cat.skin == coat; });
        if (!hasCostume(coat) && !isDragon(coat) && !worn)
            free.push_back(coat);
    }
    // The pair joining at 30 s takes the first two entries, so the shuffle decides which coats
    // they wear.
    random->shuffle(free);
    return free;
}

QPointF ChaseGame::edgePoint()
{
    QPointF best;
    // Below any distance, so the first candidate is always accepted.
    double farthest = -1;
    for (int k = 0; k < 6; ++k) {
        QPointF candidate;
        switch (random->integer(0, 3)) {
        case 0:
            candidate = QPointF(random->uniform(arena.left(), arena.right()), arena.bottom() - 20);
            break;
        case 1:
            candidate = QPointF(random->uniform(arena.left(), arena.right()), arena.top() + 20);
            break;
        case 2:
            candidate = QPointF(arena.right() - 20, random->uniform(arena.top(), arena.bottom()));
            break;
        default:
            candidate = QPointF(arena.left() + 20, random->uniform(arena.top(), arena.bottom()));
            break;
        }
        if (const double d = distance(candidate, mouse); d > farthest) {
            farthest = d;
            best = candidate;
        }
    }
    return best;
}

void ChaseGame::render()
{
    clear();
    boxes.push_back({arena, QColor::fromRgbF(1, 1, 1, 0.04f), 26, QColor::fromRgbF(1, 1, 1, 0.22f)});
    // Marks the real pointer when it is outside the arena, where the mouse cannot follow it.
    if (!aim.isNull() && !arena.contains(aim))
        dots.push_back({aim, 5, QColor::fromRgbF(1, 1, 1, 0.35f)});
    if (!mouse.isNull())
        if (const auto image = sprite(GameArt::mouse(), mouse, scale, !mouseRight))
            sprites.push_back(*image);
    for (const Chaser& cat : chasers)
        if (const auto image = catSprite(cat.anim, QPointF(cat.c.x(), cat.c.y() + 21), 3, 1, cat.skin))
            sprites.push_back(*image);
    const auto showBanner = [this](const QString& text) {
        const double w = screen.width();
        boxes.push_back({QRectF(w / 2 - 120, tongueBottom() + 52, 240, 44), QColor::fromRgbF(1, 1, 1, 0.92f), 22, {}});
        texts.emplace_back(text, QPointF(w / 2, tongueBottom() + 74), 22, QColor::fromRgbF(0.15f, 0.12f, 0.2f));
    };
    // The opening call follows the clock and not the banner field, whose first text is set at 30
    // s, so the two do not overlap.
    if (t > 0 && t < 3)
        showBanner(QStringLiteral("Убегай!"));
    if (banner)
        showBanner(banner->text);
}
