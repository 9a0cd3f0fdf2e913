#pragma once

#include "platform/core/Geometry.h"

#include <QColor>
#include <QRectF>

#include <cstdint>

// The pixel effects (fire, fireworks) draw only filled squares whose corners
// sit on a 3-point grid of their view, so they keep hard pixel edges
// wherever their panel lies.
namespace EffectSquares {

inline constexpr double grid = 3;

// The square of `side` points for a model point (y up): its corner snapped
// to the grid of a view whose bottom-left corner lies at `origin`, in the
// view's own coordinates (y down) for a view `viewHeight` points high.
QRectF snapped(Point at, Point origin, double viewHeight, double side = grid);

// The opaque colour 0xRRGGBB at `alpha`.
QColor color(std::uint32_t rgb, double alpha);

} // namespace EffectSquares
