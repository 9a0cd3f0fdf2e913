#pragma once

#include <Qt>

#include <optional>

class QKeyEvent;

// Model code names keys by fixed virtual key codes (49 Space, 50 the key left
// of 1, ...), which name a key by its place on the keyboard, whatever the layout. This is the
// one table that turns X11 key codes and Qt keys into them.
namespace KeyCode {
inline constexpr int a = 0, s = 1, d = 2, f = 3, h = 4, g = 5, z = 6, x = 7, c = 8, v = 9, b = 11, q = 12,
                     w = 13, e = 14, r = 15, y = 16, t = 17, o = 31, u = 32, i = 34, p = 35, l = 37, j = 38,
                     k = 40, n = 45, m = 46;
inline constexpr int digit1 = 18, digit2 = 19, digit3 = 20, digit4 = 21, digit6 = 22, digit5 = 23, digit9 = 25,
                     digit7 = 26, digit8 = 28, digit0 = 29;
inline constexpr int equal = 24, minus = 27, rightBracket = 30, leftBracket = 33, quote = 39, semicolon = 41,
                     backslash = 42, comma = 43, slash = 44, period = 47;
inline constexpr int returnKey = 36, tab = 48, space = 49, grave = 50, deleteKey = 51, escape = 53;
inline constexpr int keypadEnter = 76;
inline constexpr int home = 115, pageUp = 116, forwardDelete = 117, end = 119, pageDown = 121;
inline constexpr int leftArrow = 123, rightArrow = 124, downArrow = 125, upArrow = 126;
inline constexpr int f1 = 122, f2 = 120, f3 = 99, f4 = 118, f5 = 96, f6 = 97, f7 = 98, f8 = 100, f9 = 101,
                     f10 = 109, f11 = 103, f12 = 111;

// X11 key codes as the evdev driver numbers them (Linux scan code + 8).
std::optional<int> fromX11(int x11Keycode);
std::optional<int> toX11(int code);
// Qt::Key values, for key events that carry no native scan code.
std::optional<int> fromQtKey(int qtKey);
std::optional<int> toQtKey(int code);
// A key event's code: from its X11 key code when it carries one, else from its Qt key.
std::optional<int> of(const QKeyEvent& event);
} // namespace KeyCode

// Modifier keys held with a key, in our own terms.
enum KeyModifier : unsigned {
    NoModifier = 0,
    ShiftModifier = 1u << 0,
    ControlModifier = 1u << 1,
    OptionModifier = 1u << 2,  // Alt
    CommandModifier = 1u << 3, // Super
};

// The KeyModifier flags of Qt's modifiers (the keypad flag and the like left out).
unsigned keyModifiers(Qt::KeyboardModifiers modifiers);
