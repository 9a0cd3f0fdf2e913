#pragma once

#include "platform/input/InputMonitor.h"

// The pointer and Caps Lock set by the test. Like the desktop's, a move or a
// keyboard change is announced only while someone watches.
class FakeInputMonitor final : public InputMonitor {
public:
    Point pointerLocation() const override { return location_; }
    Qt::MouseButtons pressedButtons() const override { return buttons_; }
    bool capsLock() const override { return caps_; }
    void setWatching(bool watching) override { watching_ = watching; }
    bool watching() const override { return watching_; }
    bool announcesEveryLockChange() const override { return announcesAll; }

    // Whether the test promises to press Caps Lock only through pressCapsLock().
    bool announcesAll = false;

    void move(Point to)
    {
        location_ = to;
        if (watching_)
            Q_EMIT pointerMoved();
    }
    // Held down or let go, here or in another application: nothing is announced.
    void setButtons(Qt::MouseButtons buttons) { buttons_ = buttons; }
    // Another application's Caps Lock: the state changes, nothing is announced.
    void setCapsQuietly(bool on) { caps_ = on; }
    void pressCapsLock()
    {
        caps_ = !caps_;
        if (watching_)
            Q_EMIT keyboardChanged();
    }

private:
    Point location_{-10000, -10000};
    bool caps_ = false;
    Qt::MouseButtons buttons_;
    bool watching_ = false;
};
