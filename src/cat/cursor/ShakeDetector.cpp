/*
 * Adds up horizontal travel in one direction and, at each turn, either counts the finished swing
 * or starts the count afresh; only a turn can complete a shake.
 */
#include "cat/cursor/ShakeDetector.h"

#include <cmath>

bool ShakeDetector::add(Point p, double t)
{
    if (!lastX_) {
        lastX_ = p.x;
        return false;
    }
    const double dx = p.x - *lastX_;
    lastX_ = p.x;
    // Jitter neither adds to a swing nor turns it.
    if (std::abs(dx) < 1)
        return false;
    const double d = dx > 0 ? 1 : -1;
    if (d == dir_) {
        swing_ += std::abs(dx);
        return false;
    }
    // The first movement also comes here, with swing_ still 0, so it counts as no turn.
    if (swing_ >= minSwing)
        turns_.push_back(t);
    else
        turns_.clear();
    dir_ = d;
    swing_ = std::abs(dx);
    std::erase_if(turns_, [t](double turn) { return t - turn > window; });
    if (int(turns_.size()) >= turnsNeeded && t - lastFire_ > pause) {
        turns_.clear();
        lastFire_ = t;
        return true;
    }
    return false;
}
