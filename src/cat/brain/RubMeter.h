#pragma once

#include <optional>

// Tells petting from a cursor passing by: strokes back and forth over the
// cat, counted in points stroked and changes of direction.
struct RubMeter {
    // Cursor x of the last counted point.
    std::optional<double> anchor = std::nullopt;
    // Uptime of the last counted point, in seconds.
    double lastTime = 0;
    // +1 or -1; 0 before the first movement.
    double lastDir = 0;
    double distance = 0;
    int turns = 0;

    // Feeds one cursor position; true once the strokes add up to petting.
    bool add(double x, double time);
    // Forgets the strokes; the time of the last point stays.
    void clear();
};
