#pragma once

#include "platform/log/StallMeter.h"
#include "platform/time/Clock.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class QObject;

// Watches the main thread from a thread of its own: first 5 s after it
// starts and then every second it sends the main thread a ping stamped with
// the uptime and the steady clock, and the main thread measures how long the
// ping waited on each.
class Watchdog {
public:
    Watchdog();
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    static constexpr double firstPing = 5.0;
    static constexpr double interval = 1.0;

private:
    void run();

    SystemClock clock_;
    StallMeter meter_{clock_};
    // Lives on the main thread; pings still on their way die with it.
    std::unique_ptr<QObject> receiver_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};
