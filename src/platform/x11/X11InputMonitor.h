#pragma once

#include "platform/input/InputMonitor.h"

#include <QAbstractNativeEventFilter>
#include <QPoint>

#include <cstdint>
#include <optional>

// The pointer followed through XInput 2 raw motion on the root window, which
// the server sends for every movement whatever window is under the pointer
// or holds a grab, and nothing while the pointer rests; the position itself
// is read from Qt, so it is in the same units as our windows. Caps Lock is the
// locked Lock modifier of the XKB keyboard state, whose changes reach every
// client that asked for them (Qt does, on the shared connection) whichever
// application has the focus. While watching, the position read after the
// last movement and the lock state of the last keyboard event are kept, so
// asking again for a resting pointer or an untouched keyboard costs no round
// trip to the server. The buttons are asked of the server each time.
class X11InputMonitor final : public InputMonitor, private QAbstractNativeEventFilter {
public:
    X11InputMonitor();
    ~X11InputMonitor() override;

    Point pointerLocation() const override;
    Qt::MouseButtons pressedButtons() const override;
    bool capsLock() const override;
    void setWatching(bool watching) override;
    bool watching() const override { return watching_; }
    bool announcesEveryLockChange() const override { return xkbEventBase_ != 0; }

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void selectRawMotion(bool on);
    // Many raw events arrive in one batch: the position is read once after it.
    void movedSoon();

    bool watching_ = false;
    bool movePending_ = false;
    // Where Qt put the pointer after its last movement, while watching.
    std::optional<QPoint> location_;
    // Caps Lock as the server last told it, while watching.
    mutable std::optional<bool> capsLock_;
    // Zero when the server lacks the extension.
    std::uint8_t inputOpcode_ = 0;
    std::uint8_t xkbEventBase_ = 0;
};
