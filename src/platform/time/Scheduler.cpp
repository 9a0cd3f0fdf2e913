/*
 * Builds the shared task behind each timer and hands it to arm(), which the concrete scheduler
 * supplies. after() and every() return a handle that cancels the task when dropped; post() returns
 * none and checks its owner at run time instead.
 */
#include "platform/time/Scheduler.h"

#include <QObject>

#include <algorithm>

void ScheduledTask::cancel()
{
    if (cancelled)
        return;
    // Set before the closure goes: destroying what it captured may lead back here, and that second
    // call must return at once.
    cancelled = true;
    // Drop the closure now: it may hold things that must not outlive the owner.
    action = nullptr;
    if (auto r = std::move(release))
        r();
}

TimerHandle& TimerHandle::operator=(TimerHandle&& other) noexcept
{
    if (this != &other) {
        // Stops the task held so far, which would otherwise stay armed with no handle to cancel
        // it.
        cancel();
        task_ = std::move(other.task_);
    }
    return *this;
}

void TimerHandle::cancel()
{
    if (auto task = std::move(task_))
        task->cancel();
}

bool TimerHandle::isActive() const
{
    return task_ && !task_->cancelled;
}

TimerHandle Scheduler::after(double seconds, std::function<void()> action, double tolerance)
{
    auto task = std::make_shared<ScheduledTask>();
    task->action = std::move(action);
    task->interval = seconds;
    task->tolerance = tolerance;
    arm(task, seconds);
    return TimerHandle(task);
}

TimerHandle Scheduler::every(double interval, std::function<void()> action, double tolerance)
{
    auto task = std::make_shared<ScheduledTask>();
    task->action = std::move(action);
    // A period of zero would spin; the shortest timer the app uses is 1/60 s.
    task->interval = std::max(interval, 0.001);
    task->tolerance = tolerance;
    task->repeats = true;
    arm(task, task->interval);
    return TimerHandle(task);
}

void Scheduler::post(double seconds, const QObject* owner, std::function<void()> action)
{
    auto task = std::make_shared<ScheduledTask>();
    // QPointer turns null when the owner is destroyed, so the task still comes due but does
    // nothing.
    task->action = [guard = QPointer<const QObject>(owner), action = std::move(action)] {
        if (guard)
            action();
    };
    task->interval = seconds;
    arm(task, seconds);
}
