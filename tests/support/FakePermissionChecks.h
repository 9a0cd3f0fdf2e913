#pragma once

#include "platform/system/PermissionChecks.h"

// The desktop's answers as the test sets them; counts the questions.
class FakePermissionChecks final : public PermissionChecks {
public:
    std::optional<QString> windowControlMissing;
    std::optional<QString> trayMissing;
    std::optional<QString> servicesMissing;
    bool input = true;
    int asked = 0;

    std::optional<QString> windowControl() override { return ++asked, windowControlMissing; }
    std::optional<QString> trayHost() override { return trayMissing; }
    std::optional<QString> systemServices() override { return servicesMissing; }
    bool audioInput() override { return input; }
};
