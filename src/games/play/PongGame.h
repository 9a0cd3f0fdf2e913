#pragma once

#include "games/engine/CatAnimator.h"
#include "games/engine/GameBase.h"

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

// Paddle tennis with a yarn ball: the player's paw on the right follows the
// pointer up and down, the cat on the left plays by itself and gets faster
// and surer after each miss. Three lives a side; the match ends when a side
// has none. The score counts the player's returns until the end, then
// becomes the lives left after a win (a trophy and confetti for 3 s) or 0.
class PongGame final : public GameBase {
public:
    struct Spark {
        QPointF position;
        QPointF velocity; // points per second
        QColor color;
        double life = 0; // seconds left
    };
    struct Flash {
        QString text;
        double seconds = 0;
    };

    static constexpr double radius = 9;
    static constexpr double topSpeed = 895;

    QRectF f;            // the table
    QPointF ball;
    QPointF v;           // points per second
    double serve = 0.9;  // seconds the ball still waits in the centre
    double catY = 0;
    double catErr = 0;   // the cat's aim is off by this much this rally
    double catSkill = 0; // one more for every miss of the cat
    CatAnimator cat;
    double swipe = 0;    // seconds left of the cat's swipe
    double pawY = 0;
    int spin = 0;        // ticks the ball has moved
    double finale = 0;   // seconds left of the victory show
    bool won = false;
    std::vector<Spark> sparks;
    std::optional<Flash> flash;

    void setup() override;
    void update(double dt, const GameInput& input) override;
    void render() override;

    // Where the paws hit: the cat's at the left, the player's at the right.
    double catPawX() const { return f.left() + 46; }
    double playerPawX() const { return f.right() - 30; }

private:
    void serveBall();
    void newErr();
    void burst();
    void celebrate(double dt);
    // The ball moved from `from` to `ball` this tick: did it meet the paw
    // waiting at `pawAt` anywhere inside the band of x between `near` and
    // `far` on its way? A stalled tick can carry it past the whole band.
    bool meets(QPointF from, double near, double far, double pawAt, double reach) const;

    QPointF hintAt_; // where the paw's way is told before the first serve
};
