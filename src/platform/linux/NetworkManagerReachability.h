#pragma once

#include "platform/network/NetworkReachability.h"

#include "platform/linux/LazyBus.h"

#include <QDBusConnection>

class QDBusPendingCallWatcher;

// Reachability from NetworkManager on the system bus: online while it says
// the computer reaches beyond the local network (its state "connected site"
// or "connected global"), followed through its StateChanged signal. Nothing
// waits for it: the state is asked for without blocking, and again whenever
// NetworkManager comes (back) onto the bus. Without it the log says so once
// and no change is reported.
class NetworkManagerReachability final : public NetworkReachability {
    Q_OBJECT
public:
    explicit NetworkManagerReachability(LazyBus bus = LazyBus::system(),
                                        QObject* parent = nullptr);

    bool start() override;

    // NetworkManager's NMState as online or not.
    static bool online(uint state);

private Q_SLOTS:
    void stateChanged(uint state);

private:
    void askState();
    void answered(QDBusPendingCallWatcher* call);

    LazyBus bus_;
    bool started_ = false;
};
