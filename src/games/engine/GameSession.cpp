/*
 * Holds the state of one running game and announces its changes through a single signal without
 * arguments, so listeners read back whatever they need. The session owns the game object; the
 * setters store what they are given, and only the firework code computes anything. Sparks are kept
 * here as plain data: moving and ageing them is left to whoever calls setSparks().
 */
#include "games/engine/GameSession.h"

#include "platform/core/PublishChange.h"
#include "platform/core/Random.h"

#include <array>
#include <cmath>
#include <numbers>

GameSession::GameSession(GameKind kind, std::unique_ptr<GameBase> game, QObject* parent)
    : QObject(parent)
    , kind_(kind)
    , game_(std::move(game))
{
}

void GameSession::setKind(GameKind kind)
{
    publishChange(*this, &GameSession::changed, kind_, kind);
}

void GameSession::setGame(std::unique_ptr<GameBase> game)
{
    // The old game is destroyed here, before the signal, so references taken from game() earlier
    // must not be used afterwards. The new pointer must not be null, as game() dereferences it
    // unchecked.
    game_ = std::move(game);
    Q_EMIT changed();
}

void GameSession::setPhase(const Phase& phase)
{
    publishChange(*this, &GameSession::changed, phase_, phase);
}

void GameSession::setResult(const std::optional<Result>& result)
{
    publishChange(*this, &GameSession::changed, result_, result);
}

void GameSession::nextFrame()
{
    // The game object can change without passing through a setter; this is how such a change
    // reaches the listeners.
    ++frame_;
    Q_EMIT changed();
}

void GameSession::setCup(int cup)
{
    publishChange(*this, &GameSession::changed, cup_, cup);
}

void GameSession::setCelebrate(double seconds)
{
    publishChange(*this, &GameSession::changed, celebrate_, seconds);
}

void GameSession::setSparks(std::vector<Spark> sparks)
{
    // Avoids a repaint on each tick without fireworks. Going from some sparks to none still
    // signals, which wipes the last ones off the screen.
    if (sparks.empty() && sparks_.empty())
        return;
    sparks_ = std::move(sparks);
    Q_EMIT changed();
}

void GameSession::burst(Random& random)
{
    // Yellow, orange, pink, cyan, green, white and purple.
    static const std::array<QColor, 7> colours{
        QColor(255, 214, 10), QColor(255, 159, 10), QColor(255, 55, 95), QColor(100, 210, 255),
        QColor(48, 209, 88),  QColor(Qt::white),    QColor(191, 90, 242)};
    const QSizeF screen = game_->screen;
    const QPointF centre(random.uniform(0.15, 0.85) * screen.width(),
                         random.uniform(0.15, 0.55) * screen.height());
    const QColor colour = random.pick(colours);
    // Starts from the sparks still alive, so bursts can overlap.
    std::vector<Spark> sparks = sparks_;
    for (int i = 0; i < 26; ++i) {
        const double direction = random.uniform(0, 2 * std::numbers::pi);
        const double speed = random.uniform(90, 300);
        const double life = random.uniform(0.7, 1.3);
        // Turns an angle and a speed into a velocity; y grows downward, so an angle of π/2 at
        // speed 200 gives (0, 200), straight down.
        sparks.push_back(
            {centre, QPointF(speed * std::cos(direction), speed * std::sin(direction)), colour, life});
    }
    setSparks(std::move(sparks));
}
