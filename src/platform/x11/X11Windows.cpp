/*
 * Reads window properties, sends requests to the window manager and converts between X pixels and
 * Qt's device-independent ones. The property readers turn a missing window, a failed request or an
 * unexpected type into an empty result, so callers need no error handling of their own. The two
 * conversions treat each screen by itself: its origin is the same in both systems, and only
 * distances from that origin are scaled.
 */
#include "platform/x11/X11Windows.h"

#include "platform/x11/X11Connection.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Reads one 32-bit value and requires the exact type asked for, since a property of another type
// comes back without its value. A window destroyed meanwhile gives a null reply and so an empty
// result.
std::optional<quint32> cardinal(xcb_window_t window, const char* property, xcb_atom_t type)
{
    xcb_connection_t* c = X11::connection();
    if (!c || window == XCB_WINDOW_NONE)
        return std::nullopt;
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, window, X11::atom(property), type, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    std::optional<quint32> value;
    if (reply && reply->type == type && reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
        quint32 v = 0;
        std::memcpy(&v, xcb_get_property_value(reply), sizeof v);
        value = v;
    }
    std::free(reply);
    return value;
}

} // namespace

xcb_window_t X11::activeWindow()
{
    return cardinal(rootWindow(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW).value_or(XCB_WINDOW_NONE);
}

void X11::askWindowManager(xcb_window_t window, const char* message, std::initializer_list<std::uint32_t> data)
{
    xcb_connection_t* c = connection();
    if (!c)
        return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(message);
    // Words not given stay zero from the initialiser, and words past the fifth are dropped, as the
    // event has room for five.
    std::copy_n(data.begin(), std::min<std::size_t>(data.size(), 5), event.data.data32);
    // The manager listens on the root with these masks, so the event goes there, while its window
    // field names the window meant.
    xcb_send_event(c, 0, rootWindow(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

std::optional<qint64> X11::windowProcess(xcb_window_t window)
{
    const auto pid = cardinal(window, "_NET_WM_PID", XCB_ATOM_CARDINAL);
    // No client has process 0, so it counts as not set.
    if (!pid || *pid == 0)
        return std::nullopt;
    return qint64(*pid);
}

X11::WindowClass X11::windowClass(xcb_window_t window)
{
    xcb_connection_t* c = X11::connection();
    if (!c || window == XCB_WINDOW_NONE)
        return {};
    // The length is in 4-byte units: 256 reads up to 1024 bytes.
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> names(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
                               nullptr),
        &std::free);
    if (!names || names->type != XCB_ATOM_STRING || names->format != 8)
        return {};
    // Two NUL-terminated strings: the instance, then the class.
    const QByteArray value(static_cast<const char*>(xcb_get_property_value(names.get())),
                           xcb_get_property_value_length(names.get()));
    // The bytes "term", NUL, "Term", NUL split into "term", "Term" and an empty part. value()
    // gives an empty string where a part is missing.
    const QList<QByteArray> parts = value.split('\0');
    return {QString::fromLocal8Bit(parts.value(0)), QString::fromLocal8Bit(parts.value(1))};
}

std::uint32_t X11::clientOf(xcb_connection_t* c, xcb_window_t window)
{
    // With a mask of 0x1FFFFF, window 0x0340000A belongs to client 0x03400000.
    return window & ~xcb_get_setup(c)->resource_id_mask;
}

QRect X11::nativeGeometry(const QScreen& screen)
{
    const QRect logical = screen.geometry();
    return {logical.topLeft(), logical.size() * screen.devicePixelRatio()};
}

QRectF X11::logicalRect(const QRect& native)
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        const double ratio = screen->devicePixelRatio();
        // The centre picks the screen, so a window across two screens is scaled by the one that
        // holds its middle.
        if (!nativeGeometry(*screen).contains(native.center()))
            continue;
        const QPointF topLeft = QPointF(logical.topLeft()) + QPointF(native.topLeft() - logical.topLeft()) / ratio;
        return {topLeft, QSizeF(native.size()) / ratio};
    }
    // A centre outside every screen leaves the rectangle unscaled.
    return QRectF(native);
}

QPoint X11::nativePoint(QPointF logical)
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect geometry = screen->geometry();
        if (!QRectF(geometry).contains(logical))
            continue;
        const QPointF origin(geometry.topLeft());
        // For a screen at (1920, 0) with ratio 2, the point (2020, 50) is 100 and 50 from the
        // origin and becomes (2120, 100).
        return (origin + (logical - origin) * screen->devicePixelRatio()).toPoint();
    }
    return logical.toPoint();
}

void X11::setEventMask(xcb_connection_t* c, xcb_window_t window, std::uint32_t mask)
{
    // The checked form with its reply discarded swallows the error of a vanished window, which
    // would otherwise arrive among the connection's events.
    xcb_discard_reply(c, xcb_change_window_attributes_checked(c, window, XCB_CW_EVENT_MASK, &mask).sequence);
}

void X11::keepOnAllDesktops(QWindow& window)
{
    xcb_connection_t* c = X11::connection();
    if (!c)
        return;
    // winId() creates the native window if there is none yet, so the properties can be set before
    // it is mapped.
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t sticky = X11::atom("_NET_WM_STATE_STICKY");
    // Appended, so states already set on the window are kept.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, id, X11::atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1, &sticky);
    const std::uint32_t allDesktops = 0xFFFFFFFF;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, X11::atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    xcb_flush(c);
}
