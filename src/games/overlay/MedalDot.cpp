/*
 * Paints one medal token in either of two looks, both filling the same circle of the given size.
 * The painter's pen, brush and hints are put back afterwards, so callers can go on drawing.
 */
#include "games/overlay/MedalDot.h"

#include <QPainter>

#include <algorithm>
#include <array>

QColor MedalDot::color(int index)
{
    static const std::array<QColor, 3> colours{QColor::fromRgbF(0.8f, 0.5f, 0.25f),
                                               QColor::fromRgbF(0.75f, 0.78f, 0.82f),
                                               QColor::fromRgbF(1, 0.8f, 0.2f)};
    // An index out of range takes the nearest medal: -1 gives bronze, 5 gives gold.
    return colours[std::size_t(std::clamp(index, 0, 2))];
}

void MedalDot::paint(QPainter& painter, QPointF centre, int index, bool filled, double size)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double r = size / 2;
    if (filled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color(index));
        painter.drawEllipse(centre, r, r);
    } else {
        // The ring lies inside the edge.
        constexpr double ring = 1.5;
        // The pen straddles its path, so at size 16 the path's radius is 7.25 and the ring runs
        // from 6.5 to 8.
        painter.setPen(QPen(color(index), ring));
        painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.15f));
        painter.drawEllipse(centre, r - ring / 2, r - ring / 2);
    }
    painter.restore();
}
