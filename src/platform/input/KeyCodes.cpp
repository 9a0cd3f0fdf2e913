#include "platform/input/KeyCodes.h"

#include <QKeyEvent>

#include <array>

namespace {

struct KeyEntry {
    int code; // the model's virtual key code
    int x11;  // evdev X11 key code
    int qt;   // Qt::Key
};

// clang-format off
constexpr std::array keyTable{
    KeyEntry{KeyCode::a, 38, Qt::Key_A}, KeyEntry{KeyCode::b, 56, Qt::Key_B}, KeyEntry{KeyCode::c, 54, Qt::Key_C},
    KeyEntry{KeyCode::d, 40, Qt::Key_D}, KeyEntry{KeyCode::e, 26, Qt::Key_E}, KeyEntry{KeyCode::f, 41, Qt::Key_F},
    KeyEntry{KeyCode::g, 42, Qt::Key_G}, KeyEntry{KeyCode::h, 43, Qt::Key_H}, KeyEntry{KeyCode::i, 31, Qt::Key_I},
    KeyEntry{KeyCode::j, 44, Qt::Key_J}, KeyEntry{KeyCode::k, 45, Qt::Key_K}, KeyEntry{KeyCode::l, 46, Qt::Key_L},
    KeyEntry{KeyCode::m, 58, Qt::Key_M}, KeyEntry{KeyCode::n, 57, Qt::Key_N}, KeyEntry{KeyCode::o, 32, Qt::Key_O},
    KeyEntry{KeyCode::p, 33, Qt::Key_P}, KeyEntry{KeyCode::q, 24, Qt::Key_Q}, KeyEntry{KeyCode::r, 27, Qt::Key_R},
    KeyEntry{KeyCode::s, 39, Qt::Key_S}, KeyEntry{KeyCode::t, 28, Qt::Key_T}, KeyEntry{KeyCode::u, 30, Qt::Key_U},
    KeyEntry{KeyCode::v, 55, Qt::Key_V}, KeyEntry{KeyCode::w, 25, Qt::Key_W}, KeyEntry{KeyCode::x, 53, Qt::Key_X},
    KeyEntry{KeyCode::y, 29, Qt::Key_Y}, KeyEntry{KeyCode::z, 52, Qt::Key_Z},
    KeyEntry{KeyCode::digit1, 10, Qt::Key_1}, KeyEntry{KeyCode::digit2, 11, Qt::Key_2},
    KeyEntry{KeyCode::digit3, 12, Qt::Key_3}, KeyEntry{KeyCode::digit4, 13, Qt::Key_4},
    KeyEntry{KeyCode::digit5, 14, Qt::Key_5}, KeyEntry{KeyCode::digit6, 15, Qt::Key_6},
    KeyEntry{KeyCode::digit7, 16, Qt::Key_7}, KeyEntry{KeyCode::digit8, 17, Qt::Key_8},
    KeyEntry{KeyCode::digit9, 18, Qt::Key_9}, KeyEntry{KeyCode::digit0, 19, Qt::Key_0},
    KeyEntry{KeyCode::minus, 20, Qt::Key_Minus}, KeyEntry{KeyCode::equal, 21, Qt::Key_Equal},
    KeyEntry{KeyCode::leftBracket, 34, Qt::Key_BracketLeft}, KeyEntry{KeyCode::rightBracket, 35, Qt::Key_BracketRight},
    KeyEntry{KeyCode::semicolon, 47, Qt::Key_Semicolon}, KeyEntry{KeyCode::quote, 48, Qt::Key_Apostrophe},
    KeyEntry{KeyCode::grave, 49, Qt::Key_QuoteLeft}, KeyEntry{KeyCode::backslash, 51, Qt::Key_Backslash},
    KeyEntry{KeyCode::comma, 59, Qt::Key_Comma}, KeyEntry{KeyCode::period, 60, Qt::Key_Period},
    KeyEntry{KeyCode::slash, 61, Qt::Key_Slash},
    KeyEntry{KeyCode::escape, 9, Qt::Key_Escape}, KeyEntry{KeyCode::deleteKey, 22, Qt::Key_Backspace},
    KeyEntry{KeyCode::tab, 23, Qt::Key_Tab}, KeyEntry{KeyCode::returnKey, 36, Qt::Key_Return},
    KeyEntry{KeyCode::space, 65, Qt::Key_Space}, KeyEntry{KeyCode::keypadEnter, 104, Qt::Key_Enter},
    KeyEntry{KeyCode::home, 110, Qt::Key_Home}, KeyEntry{KeyCode::pageUp, 112, Qt::Key_PageUp},
    KeyEntry{KeyCode::end, 115, Qt::Key_End}, KeyEntry{KeyCode::pageDown, 117, Qt::Key_PageDown},
    KeyEntry{KeyCode::forwardDelete, 119, Qt::Key_Delete},
    KeyEntry{KeyCode::upArrow, 111, Qt::Key_Up}, KeyEntry{KeyCode::leftArrow, 113, Qt::Key_Left},
    KeyEntry{KeyCode::rightArrow, 114, Qt::Key_Right}, KeyEntry{KeyCode::downArrow, 116, Qt::Key_Down},
    KeyEntry{KeyCode::f1, 67, Qt::Key_F1}, KeyEntry{KeyCode::f2, 68, Qt::Key_F2}, KeyEntry{KeyCode::f3, 69, Qt::Key_F3},
    KeyEntry{KeyCode::f4, 70, Qt::Key_F4}, KeyEntry{KeyCode::f5, 71, Qt::Key_F5}, KeyEntry{KeyCode::f6, 72, Qt::Key_F6},
    KeyEntry{KeyCode::f7, 73, Qt::Key_F7}, KeyEntry{KeyCode::f8, 74, Qt::Key_F8}, KeyEntry{KeyCode::f9, 75, Qt::Key_F9},
    KeyEntry{KeyCode::f10, 76, Qt::Key_F10}, KeyEntry{KeyCode::f11, 95, Qt::Key_F11},
    KeyEntry{KeyCode::f12, 96, Qt::Key_F12},
};
// clang-format on

template <class Match>
const KeyEntry* find(Match match)
{
    for (const KeyEntry& entry : keyTable)
        if (match(entry))
            return &entry;
    return nullptr;
}

} // namespace

std::optional<int> KeyCode::fromX11(int x11Keycode)
{
    if (auto e = find([&](const KeyEntry& k) { return k.x11 == x11Keycode; }))
        return e->code;
    return std::nullopt;
}

std::optional<int> KeyCode::toX11(int code)
{
    if (auto e = find([&](const KeyEntry& k) { return k.code == code; }))
        return e->x11;
    return std::nullopt;
}

std::optional<int> KeyCode::fromQtKey(int qtKey)
{
    if (auto e = find([&](const KeyEntry& k) { return k.qt == qtKey; }))
        return e->code;
    return std::nullopt;
}

std::optional<int> KeyCode::toQtKey(int code)
{
    if (auto e = find([&](const KeyEntry& k) { return k.code == code; }))
        return e->qt;
    return std::nullopt;
}

std::optional<int> KeyCode::of(const QKeyEvent& event)
{
    if (event.nativeScanCode() != 0)
        if (auto code = fromX11(int(event.nativeScanCode())))
            return code;
    return fromQtKey(event.key());
}

unsigned keyModifiers(Qt::KeyboardModifiers modifiers)
{
    unsigned flags = NoModifier;
    if (modifiers & Qt::ShiftModifier)
        flags |= ShiftModifier;
    if (modifiers & Qt::ControlModifier)
        flags |= ControlModifier;
    if (modifiers & Qt::AltModifier)
        flags |= OptionModifier;
    if (modifiers & Qt::MetaModifier)
        flags |= CommandModifier;
    return flags;
}
