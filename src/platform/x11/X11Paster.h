#pragma once

#include "platform/input/Paster.h"
#include "platform/time/Scheduler.h"

#include <QAbstractNativeEventFilter>

#include <xcb/xcb.h>

class Pasteboard;

// Pastes with the XTest extension: the focus goes back through the window
// manager (_NET_ACTIVE_WINDOW, or straight to the window without one), and
// the window's paste keys (PasteKeys, by its WM_CLASS) are pressed and
// released as if typed. A paste counts once the window's program asks the
// app for what it copied: a key typed is no proof, a terminal may take it as
// a key of its own.
class X11Paster final : public Paster, private QAbstractNativeEventFilter {
public:
    // How long after the keys the window may take to ask for the copy.
    static constexpr double answerPatience = 2.0;

    X11Paster(Scheduler& scheduler, Pasteboard& pasteboard);
    ~X11Paster() override;

    bool trusted() const override;
    void rememberTarget() override;
    void restoreFocus() override;
    void pasteSoon(std::function<void()> pasted = {}) override;

private:
    // Types the paste once the window is in front, then waits for its
    // program to ask for the copy; `waited` seconds since pasteSoon.
    void paste(double waited, std::function<void()> pasted);
    // The window in front as the window manager (or, without one, the X
    // server's focus) says.
    xcb_window_t frontWindow() const;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    Scheduler& scheduler_;
    Pasteboard& pasteboard_;
    xcb_window_t target_ = XCB_WINDOW_NONE;
    TimerHandle pending_;
    // While a paste waits for its window to ask: the selection asked of
    // (CLIPBOARD or PRIMARY), the asking client's id base, and what runs then.
    xcb_atom_t awaitedSelection_ = XCB_ATOM_NONE;
    std::uint32_t awaitedClient_ = 0;
    std::function<void()> awaitedPasted_;
    TimerHandle awaiting_;
};
