#pragma once

#include <QObject>

// Whether the computer can reach the internet, as the desktop's network
// service tells it.
class NetworkReachability : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts following; false when the desktop cannot tell (said once in the
    // log). The first `changed` after a start carries the state at the start.
    virtual bool start() = 0;

Q_SIGNALS:
    void changed(bool online);
};
