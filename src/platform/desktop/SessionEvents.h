#pragma once

#include <QObject>

// When nobody can see the screen: the screens go to sleep (the machine
// suspends, the screen saver starts) or the login session stops being the one
// in front (another user's session, a locked screen); and when that ends.
class SessionEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void screensDidSleep();
    void screensDidWake();
    void sessionDidResignActive();
    void sessionDidBecomeActive();
};
