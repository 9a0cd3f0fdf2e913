/*
 * Traces the outline clockwise from the top left, with each bottom corner a quadratic curve that
 * starts and ends `bottomRadius` from the corner and has the corner as its control point.
 */
#include "shell/NotchShape.h"

QPainterPath NotchShape::path(const QRectF& area, double bottomRadius)
{
    const double r = bottomRadius;
    QPainterPath shape;
    shape.moveTo(area.topLeft());
    shape.lineTo(area.topRight());
    shape.lineTo(area.right(), area.bottom() - r);
    shape.quadTo(area.bottomRight(), {area.right() - r, area.bottom()});
    shape.lineTo(area.left() + r, area.bottom());
    shape.quadTo(area.bottomLeft(), {area.left(), area.bottom() - r});
    shape.closeSubpath();
    return shape;
}
