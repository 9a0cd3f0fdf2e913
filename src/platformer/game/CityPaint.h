#pragma once

#include "games/pixel/Raster.h"

#include <cmath>
#include <cstdint>

// The drawing's small steps: boxes in palette colours, and animation ticks
// from the level clock (a thing blinking at a rate shows on even ticks).
namespace CityPaint {

inline void box(Raster& raster, int x, int y, int w, int h, std::uint32_t rgb)
{
    raster.rect(x, y, w, h, Pixel::fromRgb(rgb));
}

// The whole part of time × rate.
inline int tick(double time, double rate)
{
    return int(std::trunc(time * rate));
}

inline bool shown(double time, double rate)
{
    return tick(time, rate) % 2 == 0;
}

// a modulo m, taken into 0 ..< m.
inline int mod(int a, int m)
{
    const int r = a % m;
    return r < 0 ? r + m : r;
}

inline int floorInt(double v)
{
    return int(std::floor(v));
}

// Half away from zero.
inline int roundInt(double v)
{
    return int(std::round(v));
}

} // namespace CityPaint
