/*
 * Turns model points and packed colours into the grid-aligned squares and QColors that the effects
 * paint.
 */
#include "expression/effects/EffectSquares.h"

#include <cmath>

namespace EffectSquares {

QRectF snapped(Point at, Point origin, double viewHeight, double side)
{
    const double x = std::floor((at.x - origin.x) / grid) * grid;
    const double y = std::floor((at.y - origin.y) / grid) * grid;
    // Flips y: in a view 100 high, y 6 with side 3 gives top 91.
    return {x, viewHeight - y - side, side, side};
}

QColor color(std::uint32_t rgb, double alpha)
{
    QColor c(QRgb(rgb & 0xFFFFFF));
    c.setAlphaF(float(alpha));
    return c;
}

} // namespace EffectSquares
