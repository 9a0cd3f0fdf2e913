/*
 * Turns character rows into filled squares: draw() places the picture, then has squares() collect
 * the cells of one ink at a time and fills them in its colour.
 */
#include "cat/views/PixelArt.h"

#include <QPainter>

#include <cmath>

QColor PixelArt::color(std::uint32_t rgb)
{
    // The shift binds before the mask: 0xC48C50 gives 196, 140 and 80.
    return QColor::fromRgb(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF));
}

QPainterPath PixelArt::squares(PixelRows rows, char symbol, QPointF topLeft, double s)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string_view row = rows[i];
        for (std::size_t j = 0; j < row.size(); ++j) {
            if (row[j] == symbol)
                path.addRect(QRectF(topLeft.x() + s * double(j), topLeft.y() + s * double(i), s, s));
        }
    }
    return path;
}

void PixelArt::draw(QPainter& painter, PixelRows rows, PixelInks palette, double centerX, double bottom,
                    double s)
{
    if (rows.empty())
        return;
    const double width = double(rows.front().size());
    // A row of 28 squares of 2 points centred on 50.3 starts at round(22.3) = 22; with 8 rows on
    // bottom 99 the top is 83. The vertical place is not rounded.
    const QPointF topLeft(std::round(centerX - s * width / 2), bottom - s * double(rows.size()));
    for (const PixelInk& ink : palette) {
        if (ink.symbol == '.')
            continue;
        const QPainterPath path = squares(rows, ink.symbol, topLeft, s);
        if (!path.isEmpty())
            painter.fillPath(path, color(ink.rgb));
    }
}
