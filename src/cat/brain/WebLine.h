#pragma once

#include "platform/core/Geometry.h"

// The hero's web thread on the screen, from where it is fixed to the paw.
struct WebLine {
    Point anchor;
    Point hand;

    friend bool operator==(const WebLine&, const WebLine&) = default;
};
