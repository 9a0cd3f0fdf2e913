#pragma once

#include <xcb/xcb.h>

#include <QRect>
#include <QtGlobal>

#include <optional>

// Window facts the window manager publishes (EWMH), read on Qt's connection.
namespace X11 {
// The window the window manager says is active; 0 when none or no X11.
xcb_window_t activeWindow();
// The process that owns `window` (_NET_WM_PID), when the window says.
std::optional<qint64> windowProcess(xcb_window_t window);
// A rectangle in X pixels relative to the root, in Qt's device-independent
// pixels: each screen keeps its origin and scales from there.
QRectF logicalRect(const QRect& native);
// The other way: a point in Qt's device-independent pixels in X pixels.
QPoint nativePoint(const QPointF& logical);
} // namespace X11
