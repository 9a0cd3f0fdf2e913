#pragma once

#include <optional>

class QWheelEvent;

// One scroll of a wheel or of two fingers on a touchpad, as the design's
// gestures read it. Deltas are in points with precise deltas (a touchpad),
// else in wheel steps; a positive vertical delta rolls the wheel away from
// the user, a positive horizontal one to the left. `inverted`: the device
// scrolls the "natural" way, so the same finger movement gives the opposite
// sign.
struct ScrollEvent {
    // Where in a touch gesture the event comes: none for a wheel.
    enum class Phase { none, mayBegin, began, changed, ended };

    double deltaX = 0;
    double deltaY = 0;
    bool precise = false;
    bool inverted = false;
    Phase phase = Phase::none;
    // The coasting after the fingers left the pad.
    bool momentum = false;

    // The scroll of a wheel event that Qt delivered to one of our windows;
    // nothing when it moved nothing.
    static std::optional<ScrollEvent> of(const QWheelEvent& event);
};
