#pragma once

#include <algorithm>
#include <cstdint>

// The random source of the generated art: a 32-bit linear congruential
// generator per picture, started at the picture's own seed, so a picture is
// the same on every run. Each draw advances the state and gives its top 24
// bits; the pictures depend on every draw being made in the same order.
class ArtRandom {
public:
    explicit ArtRandom(std::uint32_t seed)
        : state_(seed)
    {
    }

    std::uint32_t next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }

    // r % n. The ranges come from the picture's size: below the size the art
    // was drawn for they can reach zero or less, and count as 1 there.
    int below(int n) { return int(next() % std::uint32_t(std::max(n, 1))); }
    // One chance in n.
    bool oneIn(int n) { return below(n) == 0; }
    bool even() { return next() % 2 == 0; }

private:
    std::uint32_t state_;
};
