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
    // Qt's coarse timers allow about 5 % of slack, which covers the tolerances
    // our timers ask for (a tenth of the interval or less).
    timer->setTimerType(task->tolerance > 0 ? Qt::CoarseTimer : Qt::PreciseTimer);

    auto armed = std::make_shared<Armed>(Armed{timer, clock.uptime() + std::max(0.0, delay)});
    auto startPiece = [armed] {
        const double left = std::clamp(armed->due - clock.uptime(), 0.0, longestPiece);
        armed->timer->start(int(std::lround(left * 1000)));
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
