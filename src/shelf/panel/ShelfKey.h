#pragma once

// A key pressed while the app has the keyboard: its virtual key code (as
// KeyCode names them) and the KeyModifier flags held with it.
struct ShelfKey {
    int code = -1;
    unsigned modifiers = 0;
};
