#pragma once

#include <QString>

#include <optional>

#include <xkbcommon/xkbcommon.h>

// What a key types in one layout of a keymap with no modifier held, trimmed
// of white space; nothing when that leaves no text.
std::optional<QString> xkbCharacter(xkb_keymap* keymap, xkb_layout_index_t layout, xkb_keycode_t key);
