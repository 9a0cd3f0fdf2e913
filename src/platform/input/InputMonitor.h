#pragma once

#include "platform/core/Geometry.h"

#include <QObject>

// The pointer and the keyboard's Caps Lock as the whole desktop sees them,
// whichever application is in front. While watching, `pointerMoved` follows
// the pointer's movements anywhere (at most once per turn of the event loop)
// and `keyboardChanged` the keyboard's lock state; a still pointer and an
// untouched keyboard cost nothing. Main thread only.
class InputMonitor : public QObject {
    Q_OBJECT
public:
    // The pointer's position in model coordinates.
    virtual Point pointerLocation() const = 0;
    // The mouse buttons held down now, wherever the pointer is: Qt itself
    // knows only of presses in our own windows.
    virtual Qt::MouseButtons pressedButtons() const = 0;
    virtual bool capsLock() const = 0;

    virtual void setWatching(bool watching) = 0;
    virtual bool watching() const = 0;
    // Whether, while watching, `keyboardChanged` comes for every change of
    // the lock state, whichever application made it. Where it does not, a
    // change made elsewhere is found only by asking `capsLock()` now and then.
    virtual bool announcesEveryLockChange() const { return false; }

Q_SIGNALS:
    void pointerMoved();
    void keyboardChanged();
};
