#include "shell/OpacityFade.h"

#include "platform/time/Clock.h"

#include <QWidget>

#include <algorithm>

namespace {
constexpr double step = 1.0 / 60;
}

OpacityFade::OpacityFade(QWidget& window, Scheduler& scheduler, const Clock& clock)
    : window_(window), scheduler_(scheduler), clock_(clock)
{
}

void OpacityFade::to(double alpha, double seconds, std::function<void()> done)
{
    const double from = window_.windowOpacity();
    const double start = clock_.uptime();
    steps_ = scheduler_.every(step, [this, from, alpha, start, seconds, done = std::move(done)] {
        const double t = seconds > 0 ? std::min((clock_.uptime() - start) / seconds, 1.0) : 1.0;
        window_.setWindowOpacity(from + (alpha - from) * t);
        if (t < 1)
            return;
        steps_.cancel();
        if (done)
            done();
    });
}

void OpacityFade::cancel()
{
    steps_.cancel();
}
