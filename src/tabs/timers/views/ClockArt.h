#pragma once

#include "cat/pixel/PixelArt.h"

#include <QPoint>

#include <array>

class QColor;
class QPainter;

// The tongue's little alarm clock: two bells, a case, a dial with its hub,
// two feet; 11 × 10 squares of 2 points, so 22 × 20 points.
namespace ClockArt {

inline constexpr std::array<std::string_view, 10> rows{
    ".yy.....yy.", "yyy.ooo.yyy", ".yoowwwooy.", "..owwwwwo..", ".owwwwwwwo.",
    ".owwwcwwwo.", ".owwwwwwwo.", "..owwwwwo..", "...ooooo...", "..l.....l..",
};
inline constexpr std::array<PixelInk, 5> palette{
    {{'y', 0xE8B64A}, {'o', 0xB8BEC6}, {'w', 0xF2EEE6}, {'c', 0x333333}, {'l', 0x7E848C}}};

inline constexpr double square = 2;
inline constexpr double width = square * double(rows.front().size());
inline constexpr double height = 20;
// The hub's square; the hand starts next to it.
inline constexpr QPoint hub{5, 5};

// The hand's three squares (column, row), from the hub outwards: it points
// up at progress 0 and turns clockwise, a full turn at 1.
std::array<QPoint, 3> hand(double progress);

// The picture with its hand in `hand` colour, in the 22 × 20 canvas whose
// top-left corner is `origin`.
void draw(QPainter& painter, QPointF origin, double progress, const QColor& handColor);

} // namespace ClockArt
