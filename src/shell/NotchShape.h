#pragma once

#include <QPainterPath>
#include <QRectF>

// The shape of what hangs from the notch (the tongue, the timer strip):
// square top corners that meet the notch, rounded bottom ones.
namespace NotchShape {

QPainterPath path(const QRectF& area, double bottomRadius);

} // namespace NotchShape
