#pragma once

#include "platform/core/Geometry.h"

#include <algorithm>

// A horizontal line the cat can stand on. Positions along it are measured
// from `origin.x`; the cat's feet stand on `origin.y`.
struct CatGround {
    Point origin;
    double minX = 0;
    double maxX = 0;
    // Clear height below the line; 0 where it does not matter.
    double depth = 0;

    // The nearest x the cat may stand at. A ground handed in unchecked may
    // have its ends crossed; the answer is then minX rather than undefined.
    constexpr double clamp(double x) const { return std::max(minX, std::min(x, maxX)); }
    constexpr double width() const { return maxX - minX; }

    friend constexpr bool operator==(const CatGround&, const CatGround&) = default;
};
