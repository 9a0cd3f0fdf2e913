/*
 * Draws the small alarm clock from its pixel rows and lays a hand over it, turned to the given
 * progress. hand() rounds the angle to whole squares of the grid, and draw() scales those to
 * points.
 */
#include "tabs/timers/views/ClockArt.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

std::array<QPoint, 3> ClockArt::hand(double progress)
{
    // At progress 0.25 the sine is 1 and the cosine 0, giving the squares (6,5), (7,5) and (8,5).
    // The row is subtracted because y grows downwards.
    const double angle = progress * 2 * std::numbers::pi;
    std::array<QPoint, 3> squares;
    for (int k = 1; k <= 3; ++k)
        squares[std::size_t(k - 1)] = {hub.x() + int(std::round(std::sin(angle) * k)),
                                       hub.y() - int(std::round(std::cos(angle) * k))};
    return squares;
}

void ClockArt::draw(QPainter& painter, QPointF origin, double progress, const QColor& handColor)
{
    PixelArt::draw(painter, rows, palette, origin.x() + width / 2, origin.y() + height, square);
    QPainterPath path;
    // Rounding can give one square twice: at progress 0.125 the first two are both (6,4). Under
    // the odd-even rule the overlap would be left unpainted.
    path.setFillRule(Qt::WindingFill);
    for (const QPoint& at : hand(progress))
        path.addRect(QRectF(origin.x() + at.x() * square, origin.y() + at.y() * square, square, square));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, handColor);
    painter.restore();
}
