#pragma once

#include "platform/core/Geometry.h"
#include "platform/input/ScrollEvent.h"

#include <QObject>

// The pointer, the mouse buttons, drags and the keyboard's Caps Lock as the
// whole desktop sees them, whichever application is in front. While
// watching, `pointerMoved` follows the pointer's movements anywhere (at most
// once per turn of the event loop), `keyboardChanged` the keyboard's lock
// state and `keyPressed` key presses (that one was pressed, never which);
// while watching buttons, `leftPressed` reports left-button presses that go
// to other applications' windows and `scrolled` every scroll, over any
// window. A still pointer and an untouched keyboard cost nothing. Main
// thread only.
class InputMonitor : public QObject {
    Q_OBJECT
public:
    // The pointer's position in model coordinates.
    virtual Point pointerLocation() const = 0;
    // The mouse buttons held down now, wherever the pointer is: Qt itself
    // knows only of presses in our own windows.
    virtual Qt::MouseButtons pressedButtons() const = 0;
    virtual bool capsLock() const = 0;
    // Counts up each time a drag begins anywhere on the desktop, so a press
    // can tell whether what followed it is a drag.
    virtual qint64 dragChangeCount() const = 0;
    // How many kinds of data the latest drag offers; 0 when it does not say.
    virtual int dragTypeCount() const = 0;
    // Moves the pointer to `to` (model coordinates) as a mouse would, so every
    // application sees it move; false when the desktop refused the move.
    virtual bool movePointer(Point to) = 0;

    virtual void setWatching(bool watching) = 0;
    virtual bool watching() const = 0;
    virtual void setWatchingButtons(bool watching) = 0;
    virtual bool watchingButtons() const = 0;
    // Whether, while watching, `keyboardChanged` comes for every change of
    // the lock state, whichever application made it. Where it does not, a
    // change made elsewhere is found only by asking `capsLock()` now and then.
    virtual bool announcesEveryLockChange() const { return false; }

Q_SIGNALS:
    void pointerMoved();
    void keyboardChanged();
    void leftPressed();
    void scrolled(const ScrollEvent& event);
    // Some key went down, in any application (at most once per turn of the event loop).
    void keyPressed();
};
