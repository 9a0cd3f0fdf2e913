#pragma once

#include "platform/core/Geometry.h"

#include <optional>
#include <vector>

// Recognises a pointer shaken left and right: four reversals within 0.8 s,
// each after at least 50 points of travel, and at most one shake per 2 s.
// Only horizontal motion counts.
class ShakeDetector {
public:
    static constexpr double minSwing = 50;
    static constexpr double window = 0.8;
    static constexpr int turnsNeeded = 4;
    static constexpr double pause = 2;

    // One pointer position at uptime t; true when it completes a shake.
    bool add(Point p, double t);

private:
    std::optional<double> lastX_;
    // +1 right, -1 left, 0 before the first movement.
    double dir_ = 0;
    // Travelled in the current direction.
    double swing_ = 0;
    // When each counted reversal happened.
    std::vector<double> turns_;
    double lastFire_ = -10;
};
