/*
 * Builds a throwaway keyboard state for the one layout asked about, so modifiers held on the live
 * keyboard never reach the answer.
 */
#include "platform/x11/XkbCharacter.h"

#include <memory>

std::optional<QString> xkbCharacter(xkb_keymap* keymap, xkb_layout_index_t layout, xkb_keycode_t key)
{
    if (!keymap)
        return std::nullopt;
    const std::unique_ptr<xkb_state, decltype(&xkb_state_unref)> state(xkb_state_new(keymap),
                                                                       xkb_state_unref);
    if (!state)
        return std::nullopt;
    xkb_state_update_mask(state.get(), 0, 0, 0, 0, 0, layout);
    char text[64] = {};
    // The result counts bytes: zero means the key types no text in this layout.
    if (xkb_state_key_get_utf8(state.get(), key, text, sizeof text) <= 0)
        return std::nullopt;
    const QString trimmed = QString::fromUtf8(text).trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}
