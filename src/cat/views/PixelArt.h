#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>

#include <cstdint>
#include <span>
#include <string_view>

class QPainter;

// A small picture written as character rows from the top, one square per
// character; '.' is always empty.
using PixelRows = std::span<const std::string_view>;

// One character's colour, 0xRRGGBB.
struct PixelInk {
    char symbol;
    std::uint32_t rgb;
};
// A character the palette lacks is not drawn.
using PixelInks = std::span<const PixelInk>;

// The one way small pictures are painted: beds, the yarn ball, the mood signs.
namespace PixelArt {

// The opaque sRGB colour of 0xRRGGBB.
QColor color(std::uint32_t rgb);

// The squares of every cell holding `symbol`, row i and column j covering
// the square at topLeft + s·(j, i).
QPainterPath squares(PixelRows rows, char symbol, QPointF topLeft, double s);

// Paints the picture with its first row's width centred on `centerX` (the
// left edge rounded to a whole point, halves away from zero) and its last
// row standing on `bottom`.
void draw(QPainter& painter, PixelRows rows, PixelInks palette, double centerX, double bottom, double s);

} // namespace PixelArt
