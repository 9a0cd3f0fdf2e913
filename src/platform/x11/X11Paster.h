#pragma once

#include "platform/input/Paster.h"
#include "platform/time/Scheduler.h"

#include <xcb/xcb.h>

// Pastes with the XTest extension: the focus goes back through the window
// manager (_NET_ACTIVE_WINDOW, or straight to the window without one), and
// Control and the V key are pressed and released as if typed.
class X11Paster final : public Paster {
public:
    explicit X11Paster(Scheduler& scheduler);

    bool trusted() const override;
    void rememberTarget() override;
    void restoreFocus() override;
    void pasteSoon(std::function<void()> pasted = {}) override;

private:
    // Types the paste once the window is in front, then runs `pasted`;
    // `waited` seconds since pasteSoon.
    void paste(double waited, std::function<void()> pasted);
    // The window in front as the window manager (or, without one, the X
    // server's focus) says.
    xcb_window_t frontWindow() const;

    Scheduler& scheduler_;
    xcb_window_t target_ = XCB_WINDOW_NONE;
    TimerHandle pending_;
};
