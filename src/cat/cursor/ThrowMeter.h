#pragma once

#include "platform/core/Geometry.h"

#include <utility>
#include <vector>

// The pointer's path over the last tenth of a second while something is
// carried, and the speed it is thrown at when let go: measured over more
// than the shortest span (else none), held to a top speed.
class ThrowMeter {
public:
    static constexpr double span = 0.1;
    static constexpr double shortestSpan = 0.015;

    // One pointer position at uptime t.
    void add(Point p, double t);
    void clear() { samples_.clear(); }
    // Points per second, from the oldest kept position to the newest.
    Point velocity(double topSpeed) const;

private:
    std::vector<std::pair<double, Point>> samples_;
};
