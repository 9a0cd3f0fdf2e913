#pragma once

#include <QtGlobal>

#include <optional>
#include <vector>

// What running processes ask of the power management: keeping the display
// awake is what video players and call applications do while they play or talk.
class PowerAssertions {
public:
    struct Assertion {
        qint64 pid = 0;
        // Holds off the display's idle sleep; other kinds (the system's sleep,
        // shutdown) do not count.
        bool keepsDisplayAwake = false;
    };

    virtual ~PowerAssertions() = default;

    // Every process's assertions in the order the system lists them; nothing
    // when the system could not be asked.
    virtual std::optional<std::vector<Assertion>> byProcess() = 0;
};
