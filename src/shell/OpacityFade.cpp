/*
 * Moves an opacity in a straight line from its present value to a target, one timer step at a
 * time, through a getter and a setter.
 */
#include "shell/OpacityFade.h"

#include "platform/time/Clock.h"

#include <QWidget>

#include <algorithm>

namespace {
constexpr double step = 1.0 / 60;
}

OpacityFade::OpacityFade(QWidget& window, Scheduler& scheduler, const Clock& clock)
    : OpacityFade([&window] { return window.windowOpacity(); },
                  [&window](double alpha) { window.setWindowOpacity(alpha); }, scheduler, clock)
{
}

OpacityFade::OpacityFade(std::function<double()> get, std::function<void(double)> set, Scheduler& scheduler,
                         const Clock& clock)
    : get_(std::move(get)), set_(std::move(set)), scheduler_(scheduler), clock_(clock)
{
}

void OpacityFade::to(double alpha, double seconds, std::function<void()> done)
{
    // Read at the start, so a fade that replaces another goes on from where that one stopped.
    const double from = get_();
    const double start = clock_.uptime();
    steps_ = scheduler_.every(step, [this, from, alpha, start, seconds, done = std::move(done)] {
        // Goes by the time passed, not by counting steps, so late steps do not lengthen the fade.
        // From 0.2 to 1 over 0.5 seconds, the step at 0.25 sets 0.6; with zero seconds the first
        // step sets the target.
        const double t = seconds > 0 ? std::min((clock_.uptime() - start) / seconds, 1.0) : 1.0;
        set_(from + (alpha - from) * t);
        if (t < 1)
            return;
        // Before `done`, so that a fade started there is not the one cancelled.
        steps_.cancel();
        if (done)
            done();
    });
}

void OpacityFade::cancel()
{
    steps_.cancel();
}
