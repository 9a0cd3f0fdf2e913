#pragma once

#include "games/engine/CatAnimator.h"
#include "games/engine/GameBase.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

// The cat runs on the spot at the left of a strip while obstacles scroll in
// from the right; a click, Space or ↑ jumps, once more in the air for a
// double jump. One touch ends the run. Each obstacle passed scores one, a
// butterfly caught in the air three; the scroll speeds up with the score,
// and stacks of boxes and pigeons join at 5 points.
class RunnerGame final : public GameBase {
public:
    enum class Kind { cucumber, vacuum, box, butterfly, stack, pigeon };

    struct Obstacle {
        Kind kind = Kind::cucumber;
        double x = 0; // its centre
        bool passed = false;
    };
    struct Pop {
        QString text;
        QPointF at;
        double seconds = 0;
    };

    static constexpr double catX = 110;   // the cat's feet, from the field's left edge
    static constexpr double firstJump = 480;
    static constexpr double secondJump = 470;
    static constexpr double gravity = 1700;

    QRectF f; // the field
    CatAnimator cat;
    double y = 0;  // the cat's height above the ground
    double vy = 0; // upwards
    int jumps = 0; // since the cat last stood on the ground
    std::vector<Obstacle> obstacles; // oldest first
    double speed = 340;
    double next = 1.0; // until the next spawn
    std::optional<Kind> lastKind; // of the last spawn
    double groundShift = 0; // 0 ... 40
    std::vector<Pop> pops;
    int flap = 0;
    double scale = 2.5;

    void setup() override;
    void update(double dt, const GameInput& input) override;
    void render() override;

    // The 12 × 7 grey pigeon, flying left.
    static const QImage& pigeon();
    static const QImage& image(Kind kind);
    // The ground line the cat runs on.
    double ground() const { return f.bottom() - 22; }
    QRectF catBox() const;
    // None for a kind without its image.
    std::optional<QRectF> hitBox(const Obstacle& obstacle) const;

private:
    void spawn();
};
