#include "platform/time/Scheduler.h"

#include <QTimer>

#include <cmath>

void QtScheduler::arm(const std::shared_ptr<ScheduledTask>& task, double delay)
{
    auto* timer = new QTimer;
    timer->setSingleShot(!task->repeats);
    // Qt's coarse timers allow about 5 % of slack, which covers the tolerances
    // our timers ask for (a tenth of the interval or less) without waking early.
    timer->setTimerType(task->tolerance > 0 ? Qt::CoarseTimer : Qt::PreciseTimer);
    timer->setInterval(int(std::lround(delay * 1000)));

    task->release = [timer] { timer->deleteLater(); };
    // The timer keeps its task alive: a posted block has no handle to do it.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, task] {
        if (task->cancelled) {
            timer->deleteLater();
            return;
        }
        if (task->repeats) {
            const int period = int(std::lround(task->interval * 1000));
            if (timer->interval() != period)
                timer->setInterval(period);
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
    timer->start();
}
