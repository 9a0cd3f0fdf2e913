#pragma once

#include "platform/power/PowerAssertions.h"

// Assertions given by the test; `failing` makes the query fail.
class FakePowerAssertions final : public PowerAssertions {
public:
    std::vector<Assertion> assertions;
    bool failing = false;
    int queries = 0;

    std::optional<std::vector<Assertion>> byProcess() override
    {
        ++queries;
        if (failing)
            return std::nullopt;
        return assertions;
    }
};
