#include "cat/brain/RubMeter.h"

#include <cmath>

namespace {

// A pause this long between points starts the count afresh.
constexpr double strokeGap = 0.6;
// Movements shorter than this are jitter: not counted, not even as time.
constexpr double shortest = 3;
constexpr double pettingDistance = 60;
constexpr int pettingTurns = 2;

} // namespace

bool RubMeter::add(double x, double time)
{
    if (!anchor || !(time - lastTime < strokeGap)) {
        clear();
        anchor = x;
        lastTime = time;
        return false;
    }
    const double moved = std::abs(x - *anchor);
    if (moved < shortest)
        return false;
    const double dir = x > *anchor ? 1 : -1;
    if (lastDir != 0 && lastDir != dir)
        ++turns;
    lastDir = dir;
    distance += moved;
    anchor = x;
    lastTime = time;
    return distance >= pettingDistance && turns >= pettingTurns;
}

void RubMeter::clear()
{
    anchor.reset();
    lastDir = 0;
    distance = 0;
    turns = 0;
}
