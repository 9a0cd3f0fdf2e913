/*
 * Strokes a faint full circle and over it the elapsed part as an arc, leaving the painter's state
 * as it was.
 */
#include "tabs/timers/views/ProgressRing.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

const QColor track = QColor::fromRgbF(1, 1, 1, 0.12f);

} // namespace

void ProgressRing::paint(QPainter& painter, const QRectF& box, double lineWidth, double progress,
                         const QColor& color)
{
    // Half the stroke falls outside the circle: a box of 76 with a line of 5 gives a diameter of
    // 71, so the outer edge just meets the box.
    const double side = std::min(box.width(), box.height()) - lineWidth;
    const QRectF circle(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(track, lineWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(circle);
    const double share = std::clamp(progress, 0.0, 1.0);
    // With nothing elapsed, the round caps could still leave a dot at the top.
    if (share > 0) {
        // Paths count degrees anticlockwise from three o'clock.
        QPainterPath arc;
        arc.arcMoveTo(circle, 90);
        // The negative sweep runs clockwise: a share of 0.25 sweeps -90 degrees and ends at three
        // o'clock.
        arc.arcTo(circle, 90, -360 * share);
        painter.setPen(QPen(color, lineWidth, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(arc);
    }
    painter.restore();
}
