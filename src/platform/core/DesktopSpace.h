#pragma once

#include "platform/core/Geometry.h"

#include <QPointF>
#include <QRectF>

// The one conversion between model coordinates (origin at the bottom-left of
// the primary screen, y up) and Qt's global device-independent pixels (origin
// at the top-left of the whole X screen, y down). The unit is the same; the
// primary screen need not sit at Qt's origin.
class DesktopSpace {
public:
    // `primaryInQt`: the primary screen's geometry in Qt's global coordinates.
    explicit DesktopSpace(const QRectF& primaryInQt)
        : originX_(primaryInQt.x()), bottomY_(primaryInQt.y() + primaryInQt.height())
    {
    }

    QRectF toQt(const Rect& r) const { return {originX_ + r.x, bottomY_ - r.maxY(), r.width, r.height}; }
    Rect fromQt(const QRectF& r) const
    {
        return {r.x() - originX_, bottomY_ - r.y() - r.height(), r.width(), r.height()};
    }
    QPointF toQt(Point p) const { return {originX_ + p.x, bottomY_ - p.y}; }
    Point fromQt(QPointF p) const { return {p.x() - originX_, bottomY_ - p.y()}; }

private:
    double originX_;
    double bottomY_;
};
