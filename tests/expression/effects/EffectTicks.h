#pragma once

#include "support/VirtualTime.h"

// Runs `count` ticks of an effect's 1/30 s frame timer and nothing after them.
inline void runTicks(VirtualTime& time, int count)
{
    time.advance(count / 30.0 + 1e-6);
}
