#pragma once

#include <xcb/xcb.h>

// The X connection Qt opened, shared by every X11 facility of the platform
// layer. Everything here answers "none" (nullptr, 0) when the app does not
// run on X11, as in tests on the offscreen platform.
namespace X11 {
xcb_connection_t* connection();
xcb_window_t rootWindow();
// Interned once per name and then served from a cache.
xcb_atom_t atom(const char* name);
} // namespace X11
