#pragma once

#include "platform/network/NetworkReachability.h"

// The network as the test reports it.
class FakeNetworkReachability final : public NetworkReachability {
public:
    bool start() override
    {
        ++starts;
        return available;
    }

    bool available = true;
    int starts = 0;

    void report(bool online) { Q_EMIT changed(online); }
};
