#pragma once

#include "platform/desktop/DesktopWindows.h"

#include <QAbstractNativeEventFilter>

#include <xcb/xcb.h>

#include <cstdint>
#include <set>

// The desktop after EWMH: property changes of the root window
// (_NET_ACTIVE_WINDOW, _NET_CURRENT_DESKTOP) and of the active window
// (_NET_WM_STATE, for full screen), heard on Qt's X connection; new windows
// from _NET_CLIENT_LIST. Without an
// EWMH window manager nothing is ever full screen, and the app's own windows
// never are. It begins to listen when its own signals are first listened to,
// so a start that needs none asks the server nothing.
class X11DesktopWindows final : public DesktopWindows, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11DesktopWindows(QObject* parent = nullptr);
    ~X11DesktopWindows() override;

    bool menuBarShown(const Rect& screen) override;

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    void begin();
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void follow(xcb_window_t window);
    void activeChanged();
    bool fullScreen(xcb_window_t window);
    bool managed();
    void clientsChanged(bool announce);

    xcb_window_t active_ = XCB_WINDOW_NONE;
    // Our own selection on the active window is added to what was there
    // (Qt's own, for one of our windows) and given back when it leaves.
    std::uint32_t activeOldMask_ = 0;
    bool activeFullScreen_ = false;
    std::set<xcb_window_t> clients_;
    bool begun_ = false;
};
