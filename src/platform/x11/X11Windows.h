#pragma once

#include <xcb/xcb.h>

#include <QtGlobal>

#include <optional>

// Window facts the window manager publishes (EWMH), read on Qt's connection.
namespace X11 {
// The window the window manager says is active; 0 when none or no X11.
xcb_window_t activeWindow();
// The process that owns `window` (_NET_WM_PID), when the window says.
std::optional<qint64> windowProcess(xcb_window_t window);
} // namespace X11
