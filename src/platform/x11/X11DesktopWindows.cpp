/*
 * Reports changes of the active window, the space and the list of open windows by listening to
 * properties that the window manager keeps on the root window. Nothing is asked of the server
 * until someone connects to one of the DesktopWindows signals; begin() then subscribes and records
 * the starting state. From there the native event filter sorts property notices: root changes go
 * to activeChanged or clientsChanged, and a state change of the active window is compared with the
 * remembered full-screen flag. follow() keeps active_ and its saved event mask in step, so each
 * window left behind gets back the mask it had.
 */
#include "platform/x11/X11DesktopWindows.h"

#include "platform/linux/QtScreens.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Windows.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Adds property changes to what this connection hears from `window`; gives
// the mask that was there.
std::uint32_t listenToProperties(xcb_connection_t* c, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    if (!attributes)
        return 0;
    const std::uint32_t old = attributes->your_event_mask;
    std::free(attributes);
    // Setting a mask replaces this connection's earlier one, so the new bit is added to what is
    // there; otherwise events Qt selected on its own windows would stop.
    const std::uint32_t mask = old | XCB_EVENT_MASK_PROPERTY_CHANGE;
    if (mask != old)
        X11::setEventMask(c, window, mask);
    return old;
}

// A window's rectangle in X pixels, relative to the root.
std::optional<QRect> nativeFrame(xcb_connection_t* c, xcb_window_t window)
{
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!geometry)
        return std::nullopt;
    const QSize size(geometry->width, geometry->height);
    std::free(geometry);
    // The geometry's own position is relative to the parent, which may be a window manager's
    // frame, so the window's corner is translated to the root instead.
    xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, X11::rootWindow(), 0, 0), nullptr);
    if (!origin)
        return std::nullopt;
    const QRect frame(QPoint(origin->dst_x, origin->dst_y), size);
    std::free(origin);
    return frame;
}

// One of this app's own top-level windows (the eyedropper's loupe, a game):
// ours cover the screen on purpose and never hide the tongue as a
// full-screen program would.
bool ownWindow(xcb_window_t window)
{
    const QList<QWindow*> windows = QGuiApplication::topLevelWindows();
    // winId() would create a native window where there is none yet, so the handle is checked
    // first.
    return std::any_of(windows.begin(), windows.end(), [window](QWindow* w) {
        return w->handle() && xcb_window_t(w->winId()) == window;
    });
}

} // namespace

X11DesktopWindows::X11DesktopWindows(QObject* parent) : DesktopWindows(parent) {}

void X11DesktopWindows::connectNotify(const QMetaMethod& signal)
{
    // Its own signals only: a watch on the object's destruction hears nothing from the server.
    if (!begun_ && signal.enclosingMetaObject() == &DesktopWindows::staticMetaObject)
        begin();
}

void X11DesktopWindows::begin()
{
    // Set before the connection is checked, so without X11 the attempt is made only once.
    begun_ = true;
    xcb_connection_t* c = X11::connection();
    if (!c)
        return;
    // Listening starts before the state is read, so a change in between still brings an event. The
    // first client list is only recorded: windows already open are not announced as new.
    listenToProperties(c, X11::rootWindow());
    QCoreApplication::instance()->installNativeEventFilter(this);
    follow(X11::activeWindow());
    activeFullScreen_ = fullScreen(active_);
    clientsChanged(false);
    xcb_flush(c);
}

X11DesktopWindows::~X11DesktopWindows()
{
    xcb_connection_t* c = X11::connection();
    if (!c || !begun_)
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    follow(XCB_WINDOW_NONE);
    xcb_flush(c);
}

bool X11DesktopWindows::managed()
{
    xcb_connection_t* c = X11::connection();
    const xcb_atom_t check = X11::atom("_NET_SUPPORTING_WM_CHECK");
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, X11::rootWindow(), check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    // One 32-bit window id is 4 bytes; a shorter value means that no window manager has announced
    // itself.
    const bool has = reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply) >= 4;
    std::free(reply);
    return has;
}

bool X11DesktopWindows::fullScreen(xcb_window_t window)
{
    xcb_connection_t* c = X11::connection();
    if (!c || window == XCB_WINDOW_NONE || ownWindow(window))
        return false;
    const xcb_atom_t state = X11::atom("_NET_WM_STATE");
    const xcb_atom_t full = X11::atom("_NET_WM_STATE_FULLSCREEN");
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, state, XCB_ATOM_ATOM, 0, 64), nullptr);
    bool found = false;
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        // The length is in bytes and each atom takes 4, so three states come as 12 bytes and give
        // a count of 3. The request reads at most 64 atoms.
        const int count = xcb_get_property_value_length(reply) / 4;
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        for (int i = 0; i < count && !found; ++i)
            found = atoms[i] == full;
    }
    std::free(reply);
    return found;
}

// Answers true whenever something is unknown: no X11, no window manager, no geometry. It is false
// only when the active window is another program's, is full screen and overlaps the given screen,
// so a full-screen window on one monitor leaves the bar shown on the other.
bool X11DesktopWindows::menuBarShown(const Rect& screen)
{
    xcb_connection_t* c = X11::connection();
    if (!c || QGuiApplication::screens().isEmpty() || !managed())
        return true;
    const xcb_window_t window = X11::activeWindow();
    if (!fullScreen(window))
        return true;
    const std::optional<QRect> native = nativeFrame(c, window);
    if (!native)
        return true;
    return !QtScreens::desktopSpace().fromQt(X11::logicalRect(*native)).intersects(screen);
}

void X11DesktopWindows::follow(xcb_window_t window)
{
    xcb_connection_t* c = X11::connection();
    // The old mask is put back only if the property bit was added here. If the window already had
    // it, as Qt's own may, the mask was never changed and is left alone.
    if (active_ != XCB_WINDOW_NONE && (activeOldMask_ & XCB_EVENT_MASK_PROPERTY_CHANGE) == 0)
        X11::setEventMask(c, active_, activeOldMask_);
    active_ = window;
    activeOldMask_ = window != XCB_WINDOW_NONE ? listenToProperties(c, window) : 0;
}

// Compares the new client list with the remembered one. Going from windows 1, 2, 3 to 1, 4 emits
// windowOpened for 4, provided it has a class or instance name, and a single windowClosed for 2
// and 3 together. With announce false the list is only stored.
void X11DesktopWindows::clientsChanged(bool announce)
{
    xcb_connection_t* c = X11::connection();
    xcb_get_property_reply_t* list = xcb_get_property_reply(
        c, xcb_get_property(c, 0, X11::rootWindow(), X11::atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 4096),
        nullptr);
    std::set<xcb_window_t> now;
    if (list && list->type == XCB_ATOM_WINDOW && list->format == 32) {
        const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(list));
        now.insert(windows, windows + xcb_get_property_value_length(list) / 4);
    }
    std::free(list);
    for (const xcb_window_t window : now) {
        if (!announce || clients_.contains(window))
            continue;
        const X11::WindowClass names = X11::windowClass(window);
        if (!names.instance.isEmpty() || !names.windowClass.isEmpty())
            Q_EMIT windowOpened(names.instance, names.windowClass);
    }
    // Worked out before clients_ is replaced, as it needs both lists.
    const bool closed = std::any_of(clients_.begin(), clients_.end(),
                                    [&now](xcb_window_t window) { return !now.contains(window); });
    clients_ = std::move(now);
    if (!announce || !closed)
        return;
    // The window in front closed with none to take its place (openbox then
    // goes on naming it as active): nothing is in front, nothing full screen.
    if (active_ != XCB_WINDOW_NONE && !clients_.contains(active_)) {
        follow(XCB_WINDOW_NONE);
        activeFullScreen_ = false;
    }
    Q_EMIT windowClosed();
}

void X11DesktopWindows::activeChanged()
{
    const xcb_window_t window = X11::activeWindow();
    if (window == active_)
        return;
    // The new window is followed before its state is read, so a switch to full screen just after
    // the reading still arrives as an event.
    follow(window);
    xcb_flush(X11::connection());
    const bool full = fullScreen(window);
    Q_EMIT activeWindowChanged();
    // Going from a full-screen window to one that is not, or back, is a
    // change of space where full-screen windows have spaces of their own.
    if (full != activeFullScreen_) {
        activeFullScreen_ = full;
        Q_EMIT spaceChanged();
    }
}

bool X11DesktopWindows::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Masking off the top bit lets notices sent by another client match as well.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (property->window == X11::rootWindow()) {
        if (property->atom == X11::atom("_NET_ACTIVE_WINDOW"))
            activeChanged();
        else if (property->atom == X11::atom("_NET_CURRENT_DESKTOP"))
            Q_EMIT spaceChanged();
        else if (property->atom == X11::atom("_NET_CLIENT_LIST"))
            clientsChanged(true);
    } else if (property->window == active_ && property->atom == X11::atom("_NET_WM_STATE")) {
        // The state property also changes for other reasons, such as maximizing, so the space
        // counts as changed only when the full-screen flag differs from the remembered one.
        const bool full = fullScreen(active_);
        if (full != activeFullScreen_) {
            activeFullScreen_ = full;
            Q_EMIT spaceChanged();
        }
    }
    // Qt hears its own windows' property changes as well.
    return false;
}
