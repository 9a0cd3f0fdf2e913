/*
 * Draws whole numbers by scaling unit(), which SeededRandom takes from its 64-bit engine.
 */
#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

int Random::integer(int lo, int hi)
{
    // An empty or one-value range uses up no draw.
    if (hi <= lo)
        return lo;
    const double span = double(hi) - double(lo) + 1;
    // From 1 to 6, a draw of 0.5 gives 1 + 3 = 4.
    return std::min(hi, lo + int(std::floor(unit() * span)));
}

SeededRandom::SeededRandom() : engine_(std::random_device{}()) {}

double SeededRandom::unit()
{
    // 53 random bits: exactly representable, never 1.
    return double(engine_() >> 11) * 0x1.0p-53;
}
