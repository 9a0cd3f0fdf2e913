#pragma once

#include "cat/brain/CatGround.h"

// Where a hop lands: a ground, an x on it (clamped into the ground when the
// hop starts and again when it lands) and whether the landing is home.
struct HopTarget {
    CatGround ground;
    double x = 0;
    bool home = false;

    friend constexpr bool operator==(const HopTarget&, const HopTarget&) = default;
};
