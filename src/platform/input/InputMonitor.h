#pragma once

#include "platform/core/Geometry.h"

#include <QObject>

// The pointer and the keyboard's Caps Lock as the whole desktop sees them,
// whichever application is in front. While watching, `pointerMoved` follows
// the pointer's movements anywhere (at most once per turn of the event loop)
// and `keyboardChanged` the keyboard's lock state, and `keyPressed` tells of
// key presses (that one was pressed, never which); a still pointer and an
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

Q_SIGNALS:
    void pointerMoved();
    void keyboardChanged();
    // Some key went down, in any application (at most once per turn of the event loop).
    void keyPressed();
};
