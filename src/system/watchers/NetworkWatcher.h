#pragma once

#include "platform/time/Scheduler.h"

#include <QObject>

#include <functional>
#include <optional>

class Clock;
class NetworkReachability;
class SessionEvents;

// Tells the hub that the network went away or came back, once the new state
// has held for 3 s, and not within 15 s after the machine woke (the network
// comes back slowly then). Follows the "network" switch; never stopped.
class NetworkWatcher final : public QObject {
    Q_OBJECT
public:
    NetworkWatcher(NetworkReachability& network, SessionEvents& session, Clock& clock, Scheduler& scheduler,
                   QObject* parent = nullptr);

    // True: the network came back; false: it went away.
    std::function<void(bool)> onChange;

    void start();

    static constexpr double holdTime = 3;
    static constexpr double wakeQuiet = 15;

private:
    void changed(bool online);
    void confirm(bool online);

    NetworkReachability& network_;
    SessionEvents& session_;
    Clock& clock_;
    Scheduler& scheduler_;
    // The last accepted state; nothing until the first word after the start.
    std::optional<bool> online_;
    TimerHandle pending_;
    double quietUntil_;
    bool started_ = false;
};
