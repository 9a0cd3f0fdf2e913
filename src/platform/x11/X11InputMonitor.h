#pragma once

#include "platform/input/InputMonitor.h"

#include <QAbstractNativeEventFilter>
#include <QPoint>

#include <cstdint>
#include <optional>
#include <vector>

// The pointer followed through XInput 2 raw motion on the root window, which
// the server sends for every movement whatever window is under the pointer
// or holds a grab, and nothing while the pointer rests; the position itself
// is read from Qt, so it is in the same units as our windows. Caps Lock is the
// locked Lock modifier of the XKB keyboard state, whose changes reach every
// client that asked for them (Qt does, on the shared connection) whichever
// application has the focus. While watching, the position read after the
// last movement and the lock state of the last keyboard event are kept, so
// asking again for a resting pointer or an untouched keyboard costs no round
// trip to the server. A warp (a program putting the pointer somewhere,
// not a device moving it) makes no raw motion; over our own windows that
// take the mouse it comes as Qt's moves, entries and leaves, which count as
// movements too when the pointer is found elsewhere (a window shown under a
// still pointer makes them as well): the pointer warped along or off the
// tongue is heard. The buttons are asked of the server each time.
//
// Buttons: a press anywhere is an XInput 2 raw button press (the wheel's
// steps are buttons 4 to 7); it counts as another application's when the
// window under the pointer is not one of ours that takes the mouse. Scrolls
// over our own windows come as Qt's wheel events instead, with a touchpad's
// precise deltas, so each scroll is reported once. A drag beginning anywhere
// makes its source the owner of the XdndSelection, which XFixes reports.
// The pointer is moved as XTest's device, so every client hears a real
// movement; a server without XTest gets a warp, which clients hear only at
// the next real movement.
//
// Raw key presses on the root say that a key was typed, never which.
class X11InputMonitor final : public InputMonitor, private QAbstractNativeEventFilter {
public:
    X11InputMonitor();
    ~X11InputMonitor() override;

    Point pointerLocation() const override;
    Qt::MouseButtons pressedButtons() const override;
    bool capsLock() const override;
    qint64 dragChangeCount() const override { return dragChanges_; }
    int dragTypeCount() const override;
    bool movePointer(Point to) override;
    void setWatching(bool watching) override;
    bool watching() const override { return watching_; }
    bool announcesEveryLockChange() const override { return xkbEventBase_ != 0; }
    void setWatchingButtons(bool watching) override;
    bool watchingButtons() const override { return watchingButtons_; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void selectRawEvents();
    // The application's events are looked at while watching either.
    void filterAppEvents();
    // Many raw events arrive in one batch: the position is read once after
    // it. Without a device's movement in the batch, only a changed position
    // is a movement.
    void movedSoon(bool device);
    void rawButton(std::uint32_t button);
    // The window under the pointer is ours and takes the mouse: Qt delivers
    // what happens there.
    bool overOwnWindow() const;
    // Likewise a batch of key presses is one `keyPressed`.
    void typedSoon();

    bool watching_ = false;
    bool watchingButtons_ = false;
    bool movePending_ = false;
    bool deviceMoved_ = false;
    bool keyPending_ = false;
    // Where Qt put the pointer after its last movement, while watching.
    std::optional<QPoint> location_;
    // Caps Lock as the server last told it, while watching.
    mutable std::optional<bool> capsLock_;
    // Zero when the server lacks the extension.
    std::uint8_t inputOpcode_ = 0;
    std::uint8_t xkbEventBase_ = 0;
    std::uint8_t xfixesEventBase_ = 0;
    // The master pointers: raw events come once for them and again for each
    // device below them that another selection asked for. Read as buttons are first watched.
    std::vector<std::uint16_t> masters_;
    qint64 dragChanges_ = 0;
    // Whether the server fakes input, once first asked.
    std::optional<bool> xtest_;
};
