/*
 * Keeps the cat at a fixed x and moves the world past it, so jumping is the only motion of the cat
 * that matters. A tick sets the scroll speed from the score, settles the jump, spawns if due, and
 * then tests each obstacle against one cat box taken after the jump has moved it. The hit boxes
 * and the drawing share the same images, scale and height constants, so a change to one of these
 * moves both the picture and what it collides with. Spawning uses the speed set earlier in the
 * same tick.
 */
#include "games/play/RunnerGame.h"

#include "cat/pixel/PixelArt.h"
#include "games/art/GameArt.h"
#include "games/overlay/GameInk.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Kind = RunnerGame::Kind;

// clang-format off
constexpr std::array<std::string_view, 7> pigeonRows{
    "....KK......",
    "...KggK.....",
    "..KgwgKKKK..",
    "KKggggggggK.",
    "KyKggggggggK",
    ".K.KggggggKK",
    "....KKKKKK..",
};
// clang-format on
constexpr std::array<PixelInk, 4> pigeonPalette{
    {{'K', GameArt::outline}, {'g', 0x8C8CA0}, {'w', 0xFAFAFA}, {'y', 0xF0B428}}};

// A kind listed twice is twice as likely.
constexpr std::array<Kind, 5> basePool{Kind::cucumber, Kind::cucumber, Kind::vacuum, Kind::box, Kind::butterfly};
// Added to the base pool, not swapped for it: 5 entries become 7, then 10 with the list below.
// From 15 points on, cucumbers, vacuums, stacks and pigeons thus hold 2 entries in 10 each, boxes
// and butterflies 1.
constexpr std::array<Kind, 2> fromFive{Kind::stack, Kind::pigeon};
constexpr std::array<Kind, 3> fromFifteen{Kind::stack, Kind::pigeon, Kind::vacuum};

// Heights of the flyers' centres above the ground.
constexpr double butterflyHeight = 110;
constexpr double pigeonHeight = 78;

} // namespace

const QImage& RunnerGame::pigeon()
{
    static const QImage made = PixelArt::image(pigeonRows, pigeonPalette);
    return made;
}

const QImage& RunnerGame::image(Kind kind)
{
    switch (kind) {
    case Kind::cucumber:
        return GameArt::cucumber();
    case Kind::vacuum:
        return GameArt::vacuum();
    case Kind::butterfly:
        return GameArt::butterfly();
    case Kind::pigeon:
        return pigeon();
    case Kind::box:
    case Kind::stack:
        break;
    }
    return GameArt::box();
}

void RunnerGame::setup()
{
    f = field(760, 240);
    clipRect = f;
    cat.facingRight = true;
    cat.set(CatAnim::run);
}

QRectF RunnerGame::catBox() const
{
    // The box ends 2.5 above the cat's ground level and is 30 tall, so on the ground it covers
    // heights 2.5 to 32.5.
    return {f.left() + catX - 22.5, ground() - y - 32.5, 45, 30};
}

std::optional<QRectF> RunnerGame::hitBox(const Obstacle& o) const
{
    const QImage& picture = image(o.kind);
    if (picture.isNull())
        return std::nullopt;
    const double a = picture.width() * scale, b = picture.height() * scale;
    switch (o.kind) {
    case Kind::butterfly:
        // The whole picture counts, as touching this one is a gain. The other kinds are trimmed,
        // which forgives a near miss.
        return QRectF(o.x - a / 2, ground() - butterflyHeight - b / 2, a, b);
    case Kind::stack:
        // Only the top and sides are trimmed: 3b - 4 tall from 3b - 4 above the ground, it ends
        // exactly on the ground line.
        return QRectF(o.x - a / 2 + 4, ground() - 3 * b + 4, a - 8, 3 * b - 4);
    case Kind::pigeon:
        // The 6 points come off the bottom. At scale 2.5 the 7-row bird is 17.5 tall, so its box
        // starts 75.25 above the ground; a cat passes under it while its own height is below
        // 42.75.
        return QRectF(o.x - a / 2 + 4, ground() - pigeonHeight - b / 2, a - 8, b - 6);
    case Kind::cucumber:
    case Kind::vacuum:
    case Kind::box:
        break;
    }
    return QRectF(o.x - a / 2 + 4, ground() - b + 4, a - 8, b - 4);
}

void RunnerGame::update(double dt, const GameInput& input)
{
    // Reaches the cap of 900 at 40 points.
    speed = std::min(340.0 + 14 * score, 900.0);

    // However many presses arrived, one jump a tick.
    if (input.clicks > 0) {
        // Comparing with exactly 0 works because the landing code below clamps the height to 0.0.
        if (y == 0) {
            vy = firstJump;
            jumps = 1;
            cue(GameSound::jump);
        } else if (jumps == 1) {
            // Replaces the current speed instead of adding to it, so the second jump lifts the
            // same from a fall as from a climb. With jumps now 2, further presses do nothing until
            // the landing.
            vy = secondJump;
            jumps = 2;
            cue(GameSound::jump);
        }
    }
    if (y > 0 || vy > 0) {
        vy -= gravity * dt;
        // The first jump alone peaks at about 480² / (2 × 1700), or 68 points.
        y = std::max(y + vy * dt, 0.0);
        if (y == 0) {
            vy = 0;
            jumps = 0;
        }
    }
    cat.set(y == 0 ? CatAnim::run : vy > 0 ? CatAnim::jumpUp : CatAnim::jumpDown);
    cat.step(dt);

    flap += 1;
    // 40 is the spacing of the ground dashes, so the wrap doesn't show; render() must keep the
    // same step.
    groundShift = std::fmod(groundShift + dt * speed, 40.0);
    next -= dt;
    if (next <= 0)
        spawn();

    const QRectF me = catBox();
    for (auto it = obstacles.begin(); it != obstacles.end();) {
        Obstacle& o = *it;
        // Pigeons can overtake what spawned before them, so the list isn't sorted by x and the
        // loop goes through all of it.
        o.x -= dt * speed * (o.kind == Kind::pigeon ? 1.25 : 1.0);
        // No box means no collision: such an obstacle slides through the cat and still scores when
        // passed.
        const auto hit = hitBox(o);
        if (hit && hit->intersects(me)) {
            if (o.kind == Kind::butterfly) {
                score += 3;
                pops.push_back({QStringLiteral("+3"), QPointF(o.x, ground() - 130), 0.6});
                haptic(HapticPattern::generic);
                it = obstacles.erase(it);
                continue;
            }
            // Two obstacles can touch the cat in one tick; this keeps it to one buzz.
            if (!over)
                haptic(HapticPattern::levelChange);
            over = true; // the crash: it stays where it hit
        }
        // Counted on the tick of a crash too, once its centre is past the cat.
        if (o.kind != Kind::butterfly && !o.passed && o.x < f.left() + catX) {
            score += 1;
            // Without the mark the obstacle would score again on each tick until it leaves the
            // strip.
            o.passed = true;
        }
        if (o.x > f.left() - 60)
            ++it;
        else
            it = obstacles.erase(it);
    }

    for (Pop& pop : pops) {
        pop.seconds -= dt;
        pop.at.ry() -= 40 * dt;
    }
    std::erase_if(pops, [](const Pop& pop) { return pop.seconds <= 0; });
}

void RunnerGame::spawn()
{
    std::vector<Kind> pool(basePool.begin(), basePool.end());
    if (score > 4)
        pool.insert(pool.end(), fromFive.begin(), fromFive.end());
    if (score > 14)
        pool.insert(pool.end(), fromFifteen.begin(), fromFifteen.end());
    // At the start a cucumber has 2 chances in 5, and with the second draw below one follows
    // another only 4 times in 25.
    Kind kind = random->pick(pool);
    // The same kind twice running is drawn again, once.
    if (kind == lastKind)
        kind = random->pick(pool);
    lastKind = kind;
    obstacles.push_back({kind, f.right() + 40, false});
    // The partner comes 26 points behind the first and leaves lastKind and the timer alone, so the
    // pair counts as one spawn.
    if (kind == Kind::cucumber && score > 7 && random->chance(0.5))
        obstacles.push_back({Kind::cucumber, f.right() + 66, false});
    // At speed 340 the gap is 0.85 to 1.8 s, at 900 about 0.51 to 0.87 s. The fixed 0.3 s doesn't
    // shrink with speed, and a stack adds 0.25 s to the gap after it.
    next = (kind == Kind::stack ? 0.25 : 0) + 340 / speed * random->uniform(0.55, 1.5) + 0.3;
}

void RunnerGame::render()
{
    clear();
    boxes.push_back({f, QColor::fromRgbF(0, 0, 0, 0.85f), 18, QColor::fromRgbF(1, 1, 1, 0.15f)});
    const double g = ground();
    boxes.push_back({QRectF(f.left() + 16, g + 2, f.width() - 32, 2), QColor::fromRgbF(1, 1, 1, 0.35f), 1, {}});
    const QColor dash = QColor::fromRgbF(1, 1, 1, 0.15f);
    // Starts up to 20 points left of the field so that dashes slide out smoothly; the check inside
    // drops those not yet past the ground line's left end.
    for (double x = f.left() + 20 - groundShift; x < f.right() - 20; x += 40)
        if (x > f.left() + 16)
            boxes.push_back({QRectF(x, g + 10, 12, 2), dash, 1, {}});

    for (const Obstacle& o : obstacles) {
        const QImage& picture = image(o.kind);
        const double b = picture.height() * scale;
        const auto put = [&](double centreY, bool flip = false) {
            if (const auto s = sprite(picture, QPointF(o.x, centreY), scale, flip))
                sprites.push_back(*s);
        };
        switch (o.kind) {
        case Kind::stack:
            // Middles of the three boxes, counted in box heights from the ground, matching the 3b
            // of hitBox().
            for (const double level : {0.5, 1.5, 2.5})
                put(g - level * b);
            break;
        case Kind::pigeon:
            put(g - pigeonHeight);
            break;
        case Kind::butterfly:
            // Its wings beat every 8 ticks.
            put(g - butterflyHeight, (flap / 8) % 2 == 0);
            break;
        case Kind::cucumber:
        case Kind::vacuum:
        case Kind::box:
            put(g - b / 2);
            break;
        }
    }
    if (const auto runner = catSprite(cat, QPointF(f.left() + catX, g - y + 2), 2.5))
        sprites.push_back(*runner);
    for (const Pop& pop : pops)
        texts.emplace_back(pop.text, pop.at, 20, GameInk::yellow());

    const QPointF hintAt(f.center().x(), f.top() + 30);
    const QColor hint = QColor::fromRgbF(1, 1, 1, 0.7f);
    if (score == 0 && obstacles.empty())
        texts.emplace_back(QStringLiteral("Прыжок — пробел, ↑ или клик. В воздухе ещё раз — двойной"), hintAt, 14, hint);
    else if (score >= 5 && score <= 7)
        texts.emplace_back(QStringLiteral("Голубя не перепрыгнуть — пробеги под ним!"), hintAt, 14, hint);
}
