#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// A timer's ring: a faint track and, over it, the elapsed share as an arc in
// the timer's colour, starting at twelve o'clock and growing clockwise.
namespace ProgressRing {

// The ring's stroke is centred on the circle inscribed in `box` less half the line.
void paint(QPainter& painter, const QRectF& box, double lineWidth, double progress, const QColor& color);

} // namespace ProgressRing
