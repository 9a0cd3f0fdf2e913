#pragma once

#include <QPointer>

#include <functional>
#include <memory>

class QObject;

// One scheduled piece of work, shared between the scheduler that runs it and
// the handle that may cancel it.
struct ScheduledTask {
    std::function<void()> action;
    double interval = 0; // seconds; the period of a repeating task
    double tolerance = 0;
    bool repeats = false;
    bool cancelled = false;
    // Set by the scheduler implementation to release its timer at once.
    std::function<void()> release;

    void cancel();
};

// Owns a scheduled task: cancelling it or letting it go out of scope stops the
// task, so a timer can never outlive the object that keeps its handle.
class TimerHandle {
public:
    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<ScheduledTask> task) : task_(std::move(task)) {}
    TimerHandle(TimerHandle&&) noexcept = default;
    TimerHandle& operator=(TimerHandle&& other) noexcept;
    TimerHandle(const TimerHandle&) = delete;
    TimerHandle& operator=(const TimerHandle&) = delete;
    ~TimerHandle() { cancel(); }

    void cancel();
    // A one-shot task is active until it has run; a repeating one until cancelled.
    bool isActive() const;

private:
    std::shared_ptr<ScheduledTask> task_;
};

// One-shot and repeating timers on the main thread. Models get one from the
// hub and never start a QTimer themselves; tests use virtual time instead.
class Scheduler {
public:
    virtual ~Scheduler() = default;

    // Runs `action` once, `seconds` from now.
    [[nodiscard]] TimerHandle after(double seconds, std::function<void()> action, double tolerance = 0);
    // Runs `action` every `interval` seconds until the handle is cancelled.
    [[nodiscard]] TimerHandle every(double interval, std::function<void()> action, double tolerance = 0);
    // A delayed block with no handle: it runs unless `owner` is gone by then.
    void post(double seconds, const QObject* owner, std::function<void()> action);

protected:
    // Starts the task's timer; the first run is `delay` seconds from now.
    virtual void arm(const std::shared_ptr<ScheduledTask>& task, double delay) = 0;
};

// The real scheduler, on Qt timers of the thread that created it.
class QtScheduler final : public Scheduler {
protected:
    void arm(const std::shared_ptr<ScheduledTask>& task, double delay) override;
};
