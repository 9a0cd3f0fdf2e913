#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

// The medal token of the result card and the games page: a circle in the
// medal's colour when earned, else a faint disc ringed in that colour.
// Indices are 0 bronze, 1 silver, 2 gold.
namespace MedalDot {

QColor color(int index);
void paint(QPainter& painter, QPointF centre, int index, bool filled, double size);

} // namespace MedalDot
