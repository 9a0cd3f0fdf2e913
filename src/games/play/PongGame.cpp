/*
 * Simulates a rally between a pointer-driven paw and a computer-driven cat. A tick moves both paws
 * first, holds the ball while the serve timer runs, then moves the ball, bounces it off the walls,
 * tests the two paws and last looks for a miss. Both paw tests work on the path from the ball's
 * old place to its new one, so the old place has to be saved before the move. Winning switches the
 * whole step over to the victory show, which alone then decides when the game is over.
 */
#include "games/play/PongGame.h"

#include "games/art/GameArt.h"
#include "games/overlay/GameInk.h"
#include "games/overlay/GameOverlayView.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double paddleInset = 30; // paddles stay this far inside the top and bottom

double length(QPointF p)
{
    return std::hypot(p.x(), p.y());
}

// Before the very first serve of the match.
GameText hint(QPointF at)
{
    return {QStringLiteral("Води лапу курсором вверх-вниз"), at, 15, QColor::fromRgbF(1, 1, 1, 0.7f)};
}

} // namespace

void PongGame::setup()
{
    lives = 3;
    opponentLives = 3;
    f = field(680, 240);
    clipRect = f;
    catY = pawY = f.center().y();
    cat.facingRight = true;
    cat.set(CatAnim::stand);
    serveBall();
    // At the field's foot, clear of the countdown.
    hintAt_ = GameOverlayView::clearOfCountdown(*this, hint(QPointF(f.center().x(), f.bottom() - 24)));
}

void PongGame::serveBall()
{
    ball = f.center();
    // Each serve heads right, to the player, so the cat can miss only after the player has
    // returned the ball at least once.
    v = QPointF(308, random->integer(-145, 145));
    serve = 0.9;
    newErr();
}

void PongGame::newErr()
{
    // The aim can be off by 58 at first, then 46.5 and 35 after one and two misses. The cat's
    // reach is 34, so a cat that gets to its target in time misses about 24 in 58 of the first
    // balls, but hardly any at skill 2.
    const double e = std::max(58 - 11.5 * catSkill, 15.0);
    catErr = random->uniform(-e, e);
}

void PongGame::burst()
{
    // Yellow, orange, pink, cyan, green and white.
    static const std::array<QColor, 6> colours{QColor(255, 214, 10),  QColor(255, 159, 10),
                                               QColor(255, 55, 95),   QColor(100, 210, 255),
                                               QColor(48, 209, 88),   QColor(Qt::white)};
    const QPointF centre(random->uniform(f.left() + 60, f.right() - 60), random->uniform(f.top() + 20, f.center().y()));
    const QColor colour = random->pick(colours);
    for (int i = 0; i < 18; ++i) {
        const double direction = random->uniform(0, 2 * std::numbers::pi);
        const double speed = random->uniform(80, 240);
        const double life = random->uniform(0.6, 1.1);
        sparks.push_back({centre, speed * QPointF(std::cos(direction), std::sin(direction)), colour, life});
    }
}

void PongGame::celebrate(double dt)
{
    finale -= dt;
    // Rolled once a tick whatever dt is, so the number of bursts follows the tick rate: about ten
    // a second at 60 ticks.
    if (random->chance(1.0 / 6))
        burst();
    for (Spark& spark : sparks) {
        spark.position += dt * spark.velocity;
        spark.velocity.ry() += 260 * dt;
        spark.life -= dt;
    }
    std::erase_if(sparks, [](const Spark& spark) { return spark.life <= 0; });
    cat.set(CatAnim::hurt);
    cat.step(dt);
    if (finale <= 0)
        over = true;
}

// Cuts the tick's straight path down to the part inside the band and takes the point of it nearest
// the paw. For a band from 630 to 661 and a move from (600, 100) to (700, 200), that part runs
// from height 130 to 161; a paw at 180 is 19 away from it, so a reach of 39 meets the ball.
bool PongGame::meets(QPointF from, double near, double far, double pawAt, double reach) const
{
    const double lo = std::min(near, far), hi = std::max(near, far);
    const double x0 = from.x(), x1 = ball.x();
    if (std::max(x0, x1) < lo || std::min(x0, x1) > hi)
        return false;
    // The stretch of the path inside the band, as heights.
    const auto heightAt = [&](double x) {
        // A ball that kept its x would divide by zero here, so its end point is used instead.
        const double t = x1 == x0 ? 1.0 : std::clamp((x - x0) / (x1 - x0), 0.0, 1.0);
        return std::clamp(from.y() + t * (ball.y() - from.y()), f.top() + radius, f.bottom() - radius);
    };
    const double ya = heightAt(std::clamp(x0, lo, hi)), yb = heightAt(std::clamp(x1, lo, hi));
    const double nearest = std::clamp(pawAt, std::min(ya, yb), std::max(ya, yb));
    return std::abs(nearest - pawAt) < reach;
}

void PongGame::update(double dt, const GameInput& input)
{
    // Once won, paws, ball and lives stand still; only the show's own timers run.
    if (won) {
        celebrate(dt);
        return;
    }
    pawY = std::clamp(input.mouse.y(), f.top() + paddleInset, f.bottom() - paddleInset);
    swipe -= dt;
    cat.set(swipe > 0 ? CatAnim::swipe : CatAnim::stand);
    cat.step(dt);
    if (flash) {
        flash->seconds -= dt;
        if (flash->seconds <= 0)
            flash.reset();
    }

    // The cat tracks the ball only while it approaches, error included, and drifts back to the
    // middle otherwise.
    const double target = v.x() < 0 ? ball.y() + catErr : f.center().y();
    const double reach = (224 + 45 * catSkill + 3.7 * score) * dt;
    catY += std::clamp(target - catY, -reach, reach);
    catY = std::clamp(catY, f.top() + paddleInset, f.bottom() - paddleInset);

    if (serve > 0) {
        // The paws have already moved above, so both sides can take position during the wait. The
        // ball first moves on the tick after the timer runs out.
        serve -= dt;
        return;
    }
    const QPointF from = ball;
    ball += dt * v;
    spin += 1;
    if (ball.y() < f.top() + radius) {
        ball.setY(f.top() + radius);
        // The sign is forced rather than flipped, so a ball at the wall always leaves it, even if
        // it was already moving away.
        v.setY(std::abs(v.y()));
    } else if (ball.y() > f.bottom() - radius) {
        ball.setY(f.bottom() - radius);
        v.setY(-std::abs(v.y()));
    }

    // The player's band is f.maxX − 50 ≤ x < f.maxX − 19, the cat's f.minX + 26 < x ≤ f.minX + 55.
    if (v.x() > 0 && from.x() < f.right() - 19 && meets(from, f.right() - 50, f.right() - 19, pawY, 39)) {
        score += 1;
        // Where on the paw it hit steers the return.
        const double d = std::clamp(ball.y(), f.top() + radius, f.bottom() - radius) - pawY;
        // With a velocity of (308, 0) and a hit 20 below the paw's middle, the direction is (-308,
        // 100). It is then scaled to 308 × 1.053, about 324, so an off-centre hit changes the
        // angle without adding speed.
        const QPointF direction(-v.x(), v.y() + 5 * d);
        const double speed = std::min(length(v) * 1.053, topSpeed);
        v = direction * (speed / std::max(length(direction), 1.0));
        // A stalled tick may have carried the ball past the band: it leaves from the paw.
        ball.setX(std::min(ball.x(), f.right() - 20));
        // Drawn once per return, so the cat's aim stays steady while the ball crosses the table.
        newErr();
        haptic(HapticPattern::generic);
    }
    if (v.x() < 0 && from.x() > f.left() + 26 && meets(from, f.left() + 55, f.left() + 26, catY, 34)) {
        // This gain has no cap of its own; the player's next return brings the total speed back to
        // topSpeed at most.
        v.setX(std::abs(v.x()) * 1.03);
        v.ry() += 4 * (ball.y() - catY);
        ball.setX(std::max(ball.x(), f.left() + 27));
        swipe = 0.4;
        cue(GameSound::point);
    }

    if (ball.x() > f.right() + 10) {
        lives = lives.value_or(1) - 1;
        flash = Flash{QStringLiteral("Мимо!"), 1.0};
        haptic(HapticPattern::levelChange);
        if (*lives <= 0) {
            score = 0;
            over = true;
        } else {
            serveBall();
        }
    } else if (ball.x() < f.left() - 10) {
        opponentLives = opponentLives.value_or(1) - 1;
        // Raised before serveBall(), whose newErr() reads it for the next rally.
        catSkill += 1;
        flash = Flash{QStringLiteral("Кот промахнулся!"), 1.0};
        if (*opponentLives <= 0) {
            won = true;
            finale = 3;
            // From here the score means lives left, 1 to 3, which render() uses to choose the cup.
            score = lives.value_or(1);
            for (int i = 0; i < 3; ++i)
                burst();
        } else {
            serveBall();
        }
    }
}

void PongGame::render()
{
    clear();
    boxes.push_back({f, QColor::fromRgbF(0, 0, 0, 0.85f), 18, QColor::fromRgbF(1, 1, 1, 0.15f)});
    boxes.push_back({QRectF(f.center().x() - 1, f.top() + 12, 2, f.height() - 24), QColor::fromRgbF(1, 1, 1, 0.12f), 1,
                     std::nullopt});
    if (const auto sprite = catSprite(cat, QPointF(f.left() + 34, catY + 30), 2.5))
        sprites.push_back(*sprite);
    if (const auto paw = sprite(GameArt::paw(), QPointF(playerPawX(), pawY), 3))
        sprites.push_back(*paw);
    if (!won)
        if (const auto yarn = sprite(GameArt::yarn(), ball, 3, (spin / 6) % 2 == 1))
            sprites.push_back(*yarn);
    for (const Spark& spark : sparks) {
        QColor colour = spark.color;
        // Opaque until two thirds of a second are left, then fading evenly: 0.2 s left gives an
        // alpha of 0.3.
        colour.setAlphaF(float(std::min(1.5 * spark.life, 1.0)));
        dots.push_back({spark.position, 3, colour});
    }
    if (won)
        // Bronze, silver or gold by the lives left.
        if (const auto cup = sprite(GameArt::cup(std::clamp(score, 1, 3)), QPointF(f.center().x(), f.center().y() + 10), 6)) {
            sprites.push_back(*cup);
            texts.emplace_back(QStringLiteral("Победа!"), QPointF(f.center().x(), f.top() + 28), 28,
                               GameInk::yellow());
        }
    if (flash && !won)
        texts.emplace_back(flash->text, QPointF(f.center().x(), f.top() + 30), 20);
    if (serve > 0 && score == 0 && lives == 3 && opponentLives == 3)
        texts.push_back(hint(hintAt_));
}
