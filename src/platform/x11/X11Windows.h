#pragma once

#include <xcb/xcb.h>

#include <QRect>
#include <QString>

class QScreen;
class QWindow;
#include <QtGlobal>

#include <cstdint>
#include <initializer_list>
#include <optional>

// Window facts the window manager publishes (EWMH), read on Qt's connection.
namespace X11 {
// The window the window manager says is active; 0 when none or no X11.
xcb_window_t activeWindow();
// Sends the window manager an EWMH request about `window` (`message` names
// its atom; at most five words of data) and flushes it.
void askWindowManager(xcb_window_t window, const char* message, std::initializer_list<std::uint32_t> data);
// The process that owns `window` (_NET_WM_PID), when the window says.
std::optional<qint64> windowProcess(xcb_window_t window);
// The window's WM_CLASS: its instance, then its class; empty when it has none.
struct WindowClass {
    QString instance;
    QString windowClass;
};
WindowClass windowClass(xcb_window_t window);
// The part of a window's id that names the client that made it: the app's
// own windows have that of Qt's connection (its setup's resource_id_base).
std::uint32_t clientOf(xcb_connection_t* c, xcb_window_t window);
// The screen's area in X pixels relative to the root: its origin kept, its
// size in device pixels.
QRect nativeGeometry(const QScreen& screen);
// A rectangle in X pixels relative to the root, in Qt's device-independent
// pixels: each screen keeps its origin and scales from there.
QRectF logicalRect(const QRect& native);
// The other way, for a point in Qt's device-independent pixels: X pixels
// relative to the root, through the screen that holds it.
QPoint nativePoint(QPointF logical);
// What this connection hears from another client's window (its event mask
// for this client alone); an error about a window gone meanwhile is of no
// interest.
void setEventMask(xcb_connection_t* c, xcb_window_t window, std::uint32_t mask);
// Puts an ordinary window of ours on every desktop (sticky, as the window
// manager reads it when the window is mapped). Call before the first show;
// nothing off X11.
void keepOnAllDesktops(QWindow& window);
} // namespace X11
