#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

// The X connection Qt opened, shared by every X11 facility of the platform
// layer. Everything here answers "none" (nullptr, 0) when the app does not
// run on X11, as in tests on the offscreen platform.
namespace X11 {
xcb_connection_t* connection();
xcb_window_t rootWindow();
// Interned once per name and then served from a cache.
xcb_atom_t atom(const char* name);
// Whether XFixes answers on `c`: it does only after the client has said
// which version it speaks, which this says once per connection.
bool xfixesReady(xcb_connection_t* c);
// The same for Damage, which tells where anything was drawn.
bool damageReady(xcb_connection_t* c);
// The selection a compositing manager owns while it runs on Qt's screen
// (_NET_WM_CM_S<screen>).
xcb_atom_t compositorSelection();
// Whether the server offers XTest, the extension that makes input as if
// typed or moved by the user; false without X11.
bool hasXTest();
// The ids of the XInput 2 master devices of one type
// (XCB_INPUT_DEVICE_TYPE_MASTER_POINTER or _MASTER_KEYBOARD); none when the
// server does not answer. Ask only where the extension is present.
std::vector<std::uint16_t> masterDevices(xcb_connection_t* c, std::uint16_t type);
// While it lives, `lost` runs once, on the main thread, when Qt's connection
// to the X server has broken (the server ended or went away). Qt then warns
// and calls exit(1) at once, from inside its event loop: nothing unwinds and
// the session's end never runs, so `lost` ends the session itself and does
// not return. What runs it is that warning, or any other message of Qt's on
// the main thread once the connection is broken. Without X11 it does nothing.
class ConnectionLossWatch {
public:
    explicit ConnectionLossWatch(std::function<void()> lost);
    ~ConnectionLossWatch();
    ConnectionLossWatch(const ConnectionLossWatch&) = delete;
    ConnectionLossWatch& operator=(const ConnectionLossWatch&) = delete;

private:
    bool installed_ = false;
};
enum class DisplayAnswer { answers, refuses, silent };
// Whether an X server answers at $DISPLAY, asked on a connection of its own
// before Qt opens one (Qt aborts when it cannot connect, and waits for ever
// on a server that accepts the connection but never answers): `silent` once
// `limit` has passed without an answer.
DisplayAnswer probeDisplay(std::chrono::milliseconds limit);
} // namespace X11
