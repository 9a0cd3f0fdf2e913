#pragma once

#include "platform/core/Geometry.h"

#include <QPointF>
#include <QRectF>

// The one conversion between model coordinates (y up from the bottom of the
// primary screen) and Qt's global device-independent pixels (y down from the
// top of the primary screen). Both share the x axis and the unit.
class DesktopSpace {
public:
    explicit DesktopSpace(double primaryScreenHeight) : primaryHeight_(primaryScreenHeight) {}

    QRectF toQt(const Rect& r) const { return {r.x, primaryHeight_ - r.maxY(), r.width, r.height}; }
    Rect fromQt(const QRectF& r) const { return {r.x(), primaryHeight_ - r.y() - r.height(), r.width(), r.height()}; }
    QPointF toQt(Point p) const { return {p.x, primaryHeight_ - p.y}; }
    Point fromQt(QPointF p) const { return {p.x(), primaryHeight_ - p.y()}; }

    double primaryHeight() const { return primaryHeight_; }

private:
    double primaryHeight_;
};
