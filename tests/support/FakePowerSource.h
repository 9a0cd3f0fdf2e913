#pragma once

#include "platform/power/PowerSource.h"

// The power supply as the test sets it.
class FakePowerSource final : public PowerSource {
public:
    bool start() override { return available; }
    std::optional<Reading> read() override { return reading; }

    bool available = true;
    // Nothing: the state cannot be read at the moment.
    std::optional<Reading> reading = Reading{};

    void onBattery(int percent) { set(Reading{false, percent}); }
    void onMains() { set(Reading{true, reading ? reading->percent : std::nullopt}); }
    void set(std::optional<Reading> now)
    {
        reading = now;
        Q_EMIT changed();
    }
};
