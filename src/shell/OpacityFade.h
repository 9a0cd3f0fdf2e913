#pragma once

#include "platform/time/Scheduler.h"

#include <functional>

class Clock;
class QWidget;

// Steps a window's opacity towards a value on the scheduler (seen only under
// a compositing manager). A new fade, or `cancel`, stops the one under way:
// none of its steps or its end comes after that, so a fade-out never dims
// what is shown again meanwhile.
class OpacityFade {
public:
    OpacityFade(QWidget& window, Scheduler& scheduler, const Clock& clock);

    // From the window's opacity now to `alpha` over `seconds`; `done` runs after the last step.
    void to(double alpha, double seconds, std::function<void()> done = {});
    void cancel();

private:
    QWidget& window_;
    Scheduler& scheduler_;
    const Clock& clock_;
    TimerHandle steps_;
};
