/*
 * Keeps timed positions in order of arrival, drops old ones as new ones come, and derives the
 * velocity from the first and the last.
 */
#include "cat/cursor/ThrowMeter.h"

#include <algorithm>
#include <cmath>

void ThrowMeter::add(Point p, double t)
{
    samples_.emplace_back(t, p);
    std::erase_if(samples_, [t](const auto& s) { return s.first < t - span; });
}

Point ThrowMeter::velocity(double topSpeed) const
{
    if (samples_.empty())
        return {};
    const auto& [t0, p0] = samples_.front();
    const auto& [t1, p1] = samples_.back();
    if (t1 - t0 <= shortestSpan)
        return {};
    const Point v{(p1.x - p0.x) / (t1 - t0), (p1.y - p0.y) / (t1 - t0)};
    const double speed = std::hypot(v.x, v.y);
    if (speed <= topSpeed)
        return v;
    // Scaling both parts alike keeps the direction: (30, 40) held to 25 becomes (15, 20).
    return {v.x * topSpeed / speed, v.y * topSpeed / speed};
}
