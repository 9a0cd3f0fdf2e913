#pragma once

#include "platform/time/Scheduler.h"

#include <functional>

class Clock;
class QWidget;

// Steps an opacity towards a value on the scheduler: a window's own (seen
// only under a compositing manager), or any that a view paints with. A new
// fade, or `cancel`, stops the one under way: none of its steps or its end
// comes after that, so a fade-out never dims what is shown again meanwhile.
class OpacityFade {
public:
    OpacityFade(QWidget& window, Scheduler& scheduler, const Clock& clock);
    OpacityFade(std::function<double()> get, std::function<void(double)> set, Scheduler& scheduler,
                const Clock& clock);

    // From the opacity now to `alpha` over `seconds`; `done` runs after the last step.
    void to(double alpha, double seconds, std::function<void()> done = {});
    void cancel();

private:
    std::function<double()> get_;
    std::function<void(double)> set_;
    Scheduler& scheduler_;
    const Clock& clock_;
    TimerHandle steps_;
};
