#pragma once

#include "games/engine/GameBase.h"

#include <QImage>
#include <QPoint>
#include <QRectF>

#include <deque>
#include <vector>

// The classic snake on a grid of 25 × 13 cells: a cat's head in the player's
// coat colour and a body of pink beads, eating fish. The arrows or W A S D
// (and the Russian letters on those keys) steer; each fish scores one, makes
// the snake a bead longer and a little faster. Leaving the grid or running
// into the body ends the game, and so does a snake that fills the grid.
class SnakeGame final : public GameBase {
public:
    static constexpr int cols = 25;
    static constexpr int rows = 13;
    static constexpr double cell = 24;
    static constexpr std::size_t queueLimit = 3;

    QRectF f;                 // the field
    std::deque<QPoint> body;  // cells (column, row), head first
    int dir = 1;              // 0 up, 1 right, 2 down, 3 left
    std::deque<int> queued;   // presses not yet applied, oldest first
    QPoint food;
    double step = 0;          // seconds since the last move
    double interval = 0.16;   // seconds between moves
    QImage head;

    void setup() override;
    void update(double dt, const GameInput& input) override;
    void render() override;

    // The centre of a cell in game coordinates.
    QPointF centre(QPoint at) const;

private:
    void move();
    // Puts the fish on a free cell, each free cell as likely; false when
    // the snake fills the grid.
    bool placeFood();

    std::vector<QPoint> free_; // scratch for placeFood
    QPointF hintAt_;           // where the keys are named until the first move
};
