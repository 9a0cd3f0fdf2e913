#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Qt's timers run on a clock that stops while the machine sleeps, and hold at
// most about 24 days. Long waits are therefore cut into pieces of at most a
// minute, each measured against the uptime that counts sleep, so a timer that
// fell due during sleep runs within a minute of waking.
constexpr double longestPiece = 60;
// A piece that ends this close to the due time counts as on time.
constexpr double onTime = 0.001;
// Qt runs a coarse timer up to 5 % of its interval early or late, to wake
// together with other timers. Armed for the wait stretched by that much, it
// is never early and at most about 10.5 % late; a task whose tolerance does
// not cover that gets a precise timer. (One that fired early would wake a
// second time for the rest of its wait.)
constexpr double coarseSlack = 0.05;
constexpr double coarseStretch = 1 / (1 - coarseSlack);
constexpr double coarseLateness = (1 + coarseSlack) * coarseStretch - 1;

struct Armed {
    QTimer* timer;
    double due; // uptime, in seconds
};

} // namespace

void QtScheduler::arm(const std::shared_ptr<ScheduledTask>& task, double delay)
{
    static const SystemClock clock;
    auto* timer = new QTimer;
    timer->setSingleShot(true);

    auto armed = std::make_shared<Armed>(Armed{timer, clock.uptime() + std::max(0.0, delay)});
    auto startPiece = [armed, tolerance = task->tolerance] {
        const double left = std::clamp(armed->due - clock.uptime(), 0.0, longestPiece);
        const bool coarse = tolerance > 0 && tolerance >= left * coarseLateness;
        armed->timer->setTimerType(coarse ? Qt::CoarseTimer : Qt::PreciseTimer);
        armed->timer->start(int(std::lround(left * (coarse ? coarseStretch : 1) * 1000)));
    };
    task->release = [timer] { timer->deleteLater(); };
    // The timer keeps its task alive: a posted block has no handle to do it.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, task, armed, startPiece] {
        if (task->cancelled) {
            timer->deleteLater();
            return;
        }
        const double now = clock.uptime();
        if (armed->due - now > onTime) {
            startPiece();
            return;
        }
        if (task->repeats) {
            // Runs missed while asleep are not made up; the period goes on from now.
            armed->due += task->interval;
            if (armed->due <= now)
                armed->due = now + task->interval;
            startPiece();
            auto action = task->action; // the action may cancel its own task
            action();
            return;
        }
        auto action = std::move(task->action);
        task->cancelled = true;
        task->release = nullptr;
        timer->deleteLater();
        action();
    });
    startPiece();
}
