#pragma once

#include "platform/input/KeyCounter.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <vector>

// Counts XInput 2 raw key presses on the root window, which the server sends
// for every key whatever window has the focus. The selection is made per
// master keyboard, so it neither replaces nor is replaced by the selections
// of the pointer monitor (all masters) and of Qt (all devices) on the same
// window. Counting begins at the first reading, so a start that reads none
// asks the server nothing. Without the extension the log says so once and the
// count stays 0.
class X11KeyCounter final : public KeyCounter, private QAbstractNativeEventFilter {
public:
    X11KeyCounter();
    ~X11KeyCounter() override;

    std::uint32_t keyDownCount() override;

private:
    void begin();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void select(std::uint32_t mask);

    std::uint8_t inputOpcode_ = 0;
    std::vector<std::uint16_t> keyboards_;
    std::uint32_t count_ = 0;
    bool begun_ = false;
};
