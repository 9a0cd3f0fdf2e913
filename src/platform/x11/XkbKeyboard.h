#pragma once

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <optional>

// The core keyboard as the X server has it now: its keymap, its state and
// the layout (group) in effect. Read afresh each time, since the user may
// have switched layouts or keyboards since.
struct XkbKeyboard {
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context{nullptr, xkb_context_unref};
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap{nullptr, xkb_keymap_unref};
    std::unique_ptr<xkb_state, decltype(&xkb_state_unref)> state{nullptr, xkb_state_unref};
    xkb_layout_index_t layout = 0;

    // Nothing without the server's XKB extension.
    static std::optional<XkbKeyboard> current(xcb_connection_t* connection);
};

// The key that gives `symbol` without modifiers: in `preferred` layout when
// that layout has it, else in the first layout that does. A paste shortcut
// typed with it reaches programs in a non-Latin layout too, since they look
// the shortcut up in the keyboard's Latin layout.
std::optional<xkb_keycode_t> xkbKeyFor(xkb_keymap* keymap, xkb_layout_index_t preferred, xkb_keysym_t symbol);
