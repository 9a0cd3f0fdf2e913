#include "platform/log/Watchdog.h"

#include "platform/core/MainThread.h"

#include <QCoreApplication>
#include <QObject>

#include <chrono>

Watchdog::Watchdog()
    : receiver_(std::make_unique<QObject>())
{
    // The application's thread is the one watched; before there is an
    // application, the thread that starts the log will be it.
    if (QCoreApplication* app = QCoreApplication::instance())
        receiver_->moveToThread(app->thread());
    thread_ = std::thread([this] { run(); });
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void Watchdog::run()
{
    using namespace std::chrono;
    auto due = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(firstPing));
    std::unique_lock lock(mutex_);
    for (;;) {
        if (wake_.wait_until(lock, due, [this] { return stopping_; }))
            return;
        // The uptime counts a suspend, the steady clock does not: the two
        // tell a sleeping machine from a hung thread.
        const double sentAt = clock_.uptime();
        const steady_clock::time_point sentAwake = steady_clock::now();
        MainThread::post(receiver_.get(), [this, sentAt, sentAwake] {
            meter_.measured(clock_.uptime() - sentAt,
                            duration<double>(steady_clock::now() - sentAwake).count());
        });
        due += duration_cast<steady_clock::duration>(duration<double>(interval));
        // A late tick starts the schedule afresh instead of sending a burst.
        due = std::max(due, steady_clock::now());
    }
}
