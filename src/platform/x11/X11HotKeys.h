#pragma once

#include "platform/input/HotKeys.h"

#include <QAbstractNativeEventFilter>

#include <xcb/xcb.h>

#include <array>
#include <map>

// Hot keys as passive key grabs on the root window of Qt's X connection;
// their events are taken out of Qt's stream before Qt sees them.
class X11HotKeys final : public HotKeys, private QAbstractNativeEventFilter {
public:
    X11HotKeys();
    ~X11HotKeys() override;

    std::optional<QString> character(int keyCode) override;

protected:
    bool grab(std::uint32_t id, int keyCode, unsigned modifiers) override;
    void ungrab(std::uint32_t id) override;

private:
    struct Grab {
        xcb_keycode_t key;
        std::uint16_t mask;
    };
    // The real modifier bits that Alt, Super and Num Lock sit on.
    struct Masks {
        std::uint16_t alt = XCB_MOD_MASK_1;
        std::uint16_t super = XCB_MOD_MASK_4;
        std::uint16_t numLock = XCB_MOD_MASK_2;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    const Masks& masks();
    std::uint16_t maskOf(unsigned modifiers);
    // The grab for every state of Caps Lock and Num Lock.
    std::array<std::uint16_t, 4> lockVariants(std::uint16_t mask);

    std::optional<Masks> masks_;
    std::map<std::uint32_t, Grab> grabs_;
    // The key whose press was reported, by X key code: its release goes to
    // the same key whatever modifiers are still held by then.
    std::map<xcb_keycode_t, std::uint32_t> down_;
};
