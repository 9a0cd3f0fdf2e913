#include "platform/x11/X11Paster.h"

#include "platform/log/DebugLog.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Windows.h"
#include "platform/x11/XkbKeyboard.h"

#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdlib>
#include <memory>

namespace {

// The window manager is told who asks: 2 is a pager, the user's own choice,
// which it honours where it may refuse a program's.
constexpr std::uint32_t sourceIsUser = 2;

xcb_window_t inputFocus(xcb_connection_t* c)
{
    const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
    return focus ? focus->focus : xcb_window_t(XCB_WINDOW_NONE);
}

} // namespace

X11Paster::X11Paster(Scheduler& scheduler)
    : scheduler_(scheduler)
{
}

bool X11Paster::trusted() const
{
    return X11::hasXTest();
}

xcb_window_t X11Paster::frontWindow() const
{
    xcb_connection_t* c = X11::connection();
    if (!c)
        return XCB_WINDOW_NONE;
    const xcb_window_t active = X11::activeWindow();
    return active != XCB_WINDOW_NONE ? active : inputFocus(c);
}

void X11Paster::rememberTarget()
{
    target_ = frontWindow();
}

void X11Paster::restoreFocus()
{
    xcb_connection_t* c = X11::connection();
    if (!c || target_ == XCB_WINDOW_NONE)
        return;
    if (X11::activeWindow() != XCB_WINDOW_NONE) {
        X11::askWindowManager(target_, "_NET_ACTIVE_WINDOW", {sourceIsUser, XCB_CURRENT_TIME});
        return;
    }
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, target_, XCB_CURRENT_TIME);
    xcb_flush(c);
}

void X11Paster::pasteSoon(std::function<void()> pasted)
{
    pending_ = scheduler_.after(pasteDelay, [this, pasted = std::move(pasted)]() mutable {
        paste(pasteDelay, std::move(pasted));
    });
}

void X11Paster::paste(double waited, std::function<void()> pasted)
{
    xcb_connection_t* c = X11::connection();
    if (!c || !trusted()) {
        DebugLog::write("clip", "вставка недоступна: нет XTest");
        return;
    }
    if (target_ == XCB_WINDOW_NONE) {
        DebugLog::write("clip", "вставки нет: неизвестно, где печатали");
        return;
    }
    if (frontWindow() != target_) {
        constexpr double step = 0.1;
        if (waited + step <= focusPatience + 1e-9)
            pending_ = scheduler_.after(step, [this, waited, pasted = std::move(pasted)]() mutable {
                paste(waited + step, std::move(pasted));
            });
        else
            DebugLog::write("clip", "вставки нет: окно, где печатали, не впереди");
        return;
    }
    const std::optional<XkbKeyboard> keyboard = XkbKeyboard::current(c);
    const auto control = keyboard ? xkbKeyFor(keyboard->keymap.get(), keyboard->layout, XKB_KEY_Control_L)
                                  : std::nullopt;
    const auto v = keyboard ? xkbKeyFor(keyboard->keymap.get(), keyboard->layout, XKB_KEY_v) : std::nullopt;
    if (!control || !v || *control > 255 || *v > 255) {
        DebugLog::write("clip", "вставки нет: на клавиатуре нет Ctrl или V");
        return;
    }
    const xcb_window_t root = X11::rootWindow();
    for (auto [type, key] : {std::pair{XCB_KEY_PRESS, *control}, std::pair{XCB_KEY_PRESS, *v},
                             std::pair{XCB_KEY_RELEASE, *v}, std::pair{XCB_KEY_RELEASE, *control}})
        xcb_test_fake_input(c, std::uint8_t(type), std::uint8_t(key), XCB_CURRENT_TIME, root, 0, 0, 0);
    xcb_flush(c);
    if (pasted)
        pasted();
}
