#pragma once

#include "platform/desktop/WindowList.h"

#include <memory>

// The window list the window manager publishes (EWMH), read on Qt's
// connection: _NET_CLIENT_LIST_STACKING turned front first, the windows of
// the current desktop that are not minimised; each window's frame from its
// place on the root window widened by _NET_FRAME_EXTENTS, its owner from
// _NET_WM_PID or else the X-Resource extension, its opacity from
// _NET_WM_WINDOW_OPACITY, its type and full-screen state. A snapshot sends
// every request at once and then collects the replies, so it costs two
// round trips whatever the number of windows. Without an X server or an
// EWMH window manager the list is empty, and the log says so once.
class X11WindowList final : public WindowList {
public:
    X11WindowList();
    ~X11WindowList() override;

    QList<DesktopWindow> windows() override;

private:
    struct Atoms;
    // Interned on first use: none when there is no X server.
    Atoms* atoms();
    void unreadable(const char* why);

    std::unique_ptr<Atoms> atoms_;
    bool logged_ = false;
};
