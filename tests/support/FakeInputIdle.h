#pragma once

#include "platform/desktop/InputIdle.h"
#include "platform/time/Clock.h"

// The user's last input at a moment of the test's clock; idle since then.
class FakeInputIdle final : public InputIdle {
public:
    explicit FakeInputIdle(const Clock& clock)
        : clock_(clock)
        , last_(clock.uptime())
    {
    }

    double secondsSinceInput() override { return clock_.uptime() - last_; }
    // The user touches the keyboard or the mouse now.
    void touch() { last_ = clock_.uptime(); }

private:
    const Clock& clock_;
    double last_;
};
