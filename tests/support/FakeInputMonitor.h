#pragma once

#include "platform/input/InputMonitor.h"

#include <QList>

// The pointer, the buttons, drags and Caps Lock set by the test. Like the
// desktop's, a move or a keyboard change is announced only while someone
// watches, and presses and scrolls only while someone watches the buttons.
class FakeInputMonitor final : public InputMonitor {
public:
    Point pointerLocation() const override { return location_; }
    Qt::MouseButtons pressedButtons() const override { return buttons_; }
    bool capsLock() const override { return caps_; }
    qint64 dragChangeCount() const override { return dragChanges_; }
    int dragTypeCount() const override { return dragTypes_; }
    // Like a device's movement, announced while watching; refused on request.
    bool movePointer(Point to) override
    {
        if (refuseMoves_)
            return false;
        moved_.append(to);
        move(to);
        return true;
    }
    void setWatching(bool watching) override { watching_ = watching; }
    bool watching() const override { return watching_; }
    void setWatchingButtons(bool watching) override { watchingButtons_ = watching; }
    bool watchingButtons() const override { return watchingButtons_; }
    bool announcesEveryLockChange() const override { return announcesAll; }

    // Whether the test promises to press Caps Lock only through pressCapsLock().
    bool announcesAll = false;

    void move(Point to)
    {
        location_ = to;
        if (watching_)
            Q_EMIT pointerMoved();
    }
    // The desktop refuses every later `movePointer`.
    void refuseMoves(bool refuse) { refuseMoves_ = refuse; }
    // Where `movePointer` took the pointer, in order.
    const QList<Point>& pointerMoves() const { return moved_; }
    // Held down or let go, here or in another application: nothing is announced.
    void setButtons(Qt::MouseButtons buttons) { buttons_ = buttons; }
    // Another application's Caps Lock: the state changes, nothing is announced.
    void setCapsQuietly(bool on) { caps_ = on; }
    // A key typed in any application.
    void pressKey()
    {
        if (watching_)
            Q_EMIT keyPressed();
    }
    void pressCapsLock()
    {
        caps_ = !caps_;
        if (watching_)
            Q_EMIT keyboardChanged();
    }
    // The left button goes down over another application's window.
    void pressLeft()
    {
        buttons_ |= Qt::LeftButton;
        if (watchingButtons_)
            Q_EMIT leftPressed();
    }
    void releaseAll() { buttons_ = Qt::NoButton; }
    // Some application starts a drag offering `types` kinds of data.
    void beginDrag(int types = 1)
    {
        ++dragChanges_;
        dragTypes_ = types;
    }
    void scroll(const ScrollEvent& event)
    {
        if (watchingButtons_)
            Q_EMIT scrolled(event);
    }

private:
    Point location_{-10000, -10000};
    bool caps_ = false;
    Qt::MouseButtons buttons_;
    bool watching_ = false;
    bool watchingButtons_ = false;
    qint64 dragChanges_ = 0;
    int dragTypes_ = 0;
    bool refuseMoves_ = false;
    QList<Point> moved_;
};
