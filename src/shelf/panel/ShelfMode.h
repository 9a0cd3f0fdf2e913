#pragma once

#include "platform/core/NamedEnum.h"

// How the shelf panel is open, which decides how it closes: `drag` while a
// file is carried towards the notch, `hover` after a click or a swipe (it
// closes when the pointer stays away), `typing` for a new note and `picker`
// for the clipboard's keyboard choice (both from their hot keys), `sticky`
// from the status menu's page items (these three close when the panel loses
// the keyboard).
NAMED_ENUM(ShelfMode, closed, drag, hover, typing, picker, sticky)
