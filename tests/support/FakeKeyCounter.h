/*
 * A running total of key presses that `type` raises and reading never resets.
 */
#pragma once

#include "platform/input/KeyCounter.h"

// Key presses the test types.
class FakeKeyCounter final : public KeyCounter {
public:
    std::uint32_t keyDownCount() override { return count; }
    void type(std::uint32_t keys) { count += keys; }

    std::uint32_t count = 0;
};
