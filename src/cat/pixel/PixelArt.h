#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRect>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

class QPainter;

// Every small picture of the program is written the same way: character rows
// from the top, one pixel (or square) per character, and a palette. Rows may
// differ in length; a picture is as wide as its longest row.
using PixelRows = std::span<const std::string_view>;

// One character's colour, 0xRRGGBB.
struct PixelInk {
    char symbol;
    std::uint32_t rgb;
};
// '.' and every character the palette lacks are transparent.
using PixelInks = std::span<const PixelInk>;

// The one way character-grid pictures become pixels: into an image of their
// own (one pixel a character) or painted as squares into a painter.
namespace PixelArt {

// The opaque sRGB colour of 0xRRGGBB.
QColor color(std::uint32_t rgb);

// The colour a character stands for; none for '.' and characters the palette lacks.
std::optional<std::uint32_t> ink(PixelInks palette, char symbol);

// The length of the longest row.
int width(PixelRows rows);

// Calls paint(x, y, rgb) for every character that has a colour, row by row from the top.
template <class Paint> void forEachInk(PixelRows rows, PixelInks palette, Paint&& paint)
{
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const std::string_view row = rows[y];
        for (std::size_t x = 0; x < row.size(); ++x) {
            if (const std::optional<std::uint32_t> rgb = ink(palette, row[x]))
                paint(int(x), int(y), *rgb);
        }
    }
}

// One opaque pixel per coloured character, the rest clear, in the painter's
// own format (ARGB32 premultiplied), so drawing it scaled at 60 Hz converts
// nothing; its users scale it without smoothing. Null when there are no rows
// or no characters in them.
QImage image(PixelRows rows, PixelInks palette);

// The squares of every cell holding `symbol`, row i and column j covering
// the square at topLeft + s·(j, i).
QPainterPath squares(PixelRows rows, char symbol, QPointF topLeft, double s);

// Paints the picture as s × s squares with its first row's width centred on
// `centerX` (the left edge rounded to a whole point, halves away from zero)
// and its last row standing on `bottom`.
void draw(QPainter& painter, PixelRows rows, PixelInks palette, double centerX, double bottom, double s);
// The rectangle `draw` paints in with the same arguments, whole pixels;
// empty without rows.
QRect bounds(PixelRows rows, double centerX, double bottom, double s);

} // namespace PixelArt
