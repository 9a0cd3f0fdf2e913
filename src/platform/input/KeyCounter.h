#pragma once

#include <cstdint>

// How many keys went down on the whole desktop since the counter began,
// whichever application had them (never which keys). The count wraps at 2^32
// and may start again from 0; readers take a smaller count as a new start.
class KeyCounter {
public:
    virtual ~KeyCounter() = default;

    virtual std::uint32_t keyDownCount() = 0;
};
