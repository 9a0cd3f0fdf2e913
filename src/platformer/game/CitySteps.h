#pragma once

#include <algorithm>
#include <cmath>

// Small numeric steps every part of the platformer's frame shares.
namespace CitySteps {

// The map cell (16 pixels) a world coordinate lies in.
inline int cell(double v)
{
    return int(std::floor(v / 16));
}

// `value` moved toward `target` by at most `most`.
inline double towards(double value, double target, double most)
{
    return value + std::clamp(target - value, -most, most);
}

// x modulo m, taken into 0 ... m.
inline double wrap(double x, double m)
{
    const double r = std::fmod(x, m);
    return r < 0 ? r + m : r;
}

} // namespace CitySteps
