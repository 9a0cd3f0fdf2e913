/*
 * Moves other clients' windows by asking the window manager, not by configuring them directly. The
 * manager's list of supported hints tells whether such a request is understood, and the active
 * window supplies the id to move. A move is sent without waiting for its outcome.
 */
#include "platform/x11/X11WindowMover.h"

#include "platform/linux/QtScreens.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Windows.h"

#include <cstdlib>

namespace {

// _NET_MOVERESIZE_WINDOW's flags: north-west gravity, x and y given, asked
// for by the user's own tool (a pager), which managers obey most readily.
constexpr std::uint32_t northWest = 1;
constexpr std::uint32_t xGiven = 1u << 8;
constexpr std::uint32_t yGiven = 1u << 9;
constexpr std::uint32_t fromPager = 2u << 12;

} // namespace

bool X11WindowMover::trusted()
{
    xcb_connection_t* c = X11::connection();
    if (!c)
        return false;
    const xcb_atom_t wanted = X11::atom("_NET_MOVERESIZE_WINDOW");
    // The length is in 32-bit units, so up to 1024 atoms are read.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, X11::rootWindow(), X11::atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 1024),
        nullptr);
    bool found = false;
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const int count = xcb_get_property_value_length(reply) / 4;
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        for (int i = 0; i < count && !found; ++i)
            found = atoms[i] == wanted;
    }
    std::free(reply);
    return found;
}

std::optional<quint32> X11WindowMover::focusedWindow()
{
    const xcb_window_t window = X11::activeWindow();
    if (window == XCB_WINDOW_NONE)
        return std::nullopt;
    return window;
}

void X11WindowMover::moveFrame(quint32 window, Point topLeft)
{
    if (!X11::connection())
        return;
    const QPoint native = X11::nativePoint(QtScreens::desktopSpace().toQt(topLeft));
    // The width and height flags are left out, so the size stays as it is. A negative coordinate
    // keeps its bits: -10 travels as 0xFFFFFFF6.
    X11::askWindowManager(window, "_NET_MOVERESIZE_WINDOW",
                          {northWest | xGiven | yGiven | fromPager, std::uint32_t(native.x()), std::uint32_t(native.y())});
}
