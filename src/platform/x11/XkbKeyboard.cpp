/*
 * Takes a snapshot of the X server's core keyboard, and finds the key behind a symbol in a keymap.
 * The snapshot is built in order: the extension first, then the device, context, keymap and state,
 * the last two made from what precedes them. A step that fails ends it with nothing, and the
 * owning pointers release what was already made.
 */
#include "platform/x11/XkbKeyboard.h"

#include <xkbcommon/xkbcommon-x11.h>

std::optional<XkbKeyboard> XkbKeyboard::current(xcb_connection_t* connection)
{
    // Tested ahead of the static below, so a call without a connection doesn't settle its value
    // for the rest of the process.
    if (!connection)
        return std::nullopt;
    // Once per process: Qt's connection is the only one asked.
    static const bool ready =
        xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                    XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr)
        == 1;
    if (!ready)
        return std::nullopt;
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device < 0)
        return std::nullopt;
    XkbKeyboard keyboard;
    keyboard.context.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!keyboard.context)
        return std::nullopt;
    keyboard.keymap.reset(
        xkb_x11_keymap_new_from_device(keyboard.context.get(), connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keyboard.keymap)
        return std::nullopt;
    keyboard.state.reset(xkb_x11_state_new_from_device(keyboard.keymap.get(), connection, device));
    if (!keyboard.state)
        return std::nullopt;
    keyboard.layout = xkb_state_serialize_layout(keyboard.state.get(), XKB_STATE_LAYOUT_EFFECTIVE);
    return keyboard;
}

namespace {

bool gives(xkb_keymap* keymap, xkb_keycode_t key, xkb_layout_index_t layout, xkb_keysym_t symbol)
{
    const xkb_keysym_t* symbols = nullptr;
    const int count = xkb_keymap_key_get_syms_by_level(keymap, key, layout, 0, &symbols);
    // Level 0 is the one without modifiers. A key that gives several symbols at once there is no
    // match, even if one of them is `symbol`.
    return count == 1 && symbols[0] == symbol;
}

std::optional<xkb_keycode_t> keyInLayout(xkb_keymap* keymap, xkb_layout_index_t layout, xkb_keysym_t symbol)
{
    // Keys can have fewer layouts than the keymap. Without the count test the library would wrap
    // `layout` into the key's range and answer from another layout.
    for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap); key <= xkb_keymap_max_keycode(keymap); ++key)
        if (layout < xkb_keymap_num_layouts_for_key(keymap, key) && gives(keymap, key, layout, symbol))
            return key;
    return std::nullopt;
}

} // namespace

std::optional<xkb_keycode_t> xkbKeyFor(xkb_keymap* keymap, xkb_layout_index_t preferred, xkb_keysym_t symbol)
{
    if (!keymap)
        return std::nullopt;
    if (auto key = keyInLayout(keymap, preferred, symbol))
        return key;
    for (xkb_layout_index_t layout = 0; layout < xkb_keymap_num_layouts(keymap); ++layout)
        if (layout != preferred)
            if (auto key = keyInLayout(keymap, layout, symbol))
                return key;
    return std::nullopt;
}
