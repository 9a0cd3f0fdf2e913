#pragma once

#include "platform/network/NetworkReachability.h"

// Reachability from Qt's network information backends (NetworkManager, or
// GLib's network monitor): online when the internet or at least a site
// beyond the local network is reachable.
class QtNetworkReachability final : public NetworkReachability {
    Q_OBJECT
public:
    using NetworkReachability::NetworkReachability;

    bool start() override;

private:
    bool started_ = false;
};
