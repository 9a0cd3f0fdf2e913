#include "platform/input/PasteKeys.h"

#include <QLatin1String>

#include <array>
#include <utility>

namespace {

// Terminals by WM_CLASS (instance or class), lower case. Every other window
// takes Ctrl+V.
constexpr std::array terminals = {
    std::pair{"xterm", PasteKeys::shiftInsert},
    std::pair{"uxterm", PasteKeys::shiftInsert},
    std::pair{"rxvt", PasteKeys::shiftInsert},
    std::pair{"urxvt", PasteKeys::shiftInsert},
    std::pair{"rxvt-unicode", PasteKeys::shiftInsert},
    std::pair{"mrxvt", PasteKeys::shiftInsert},
    std::pair{"aterm", PasteKeys::shiftInsert},
    std::pair{"eterm", PasteKeys::shiftInsert},
    std::pair{"gnome-terminal", PasteKeys::controlShiftV},
    std::pair{"gnome-terminal-server", PasteKeys::controlShiftV},
    std::pair{"org.gnome.terminal", PasteKeys::controlShiftV},
    std::pair{"kgx", PasteKeys::controlShiftV},
    std::pair{"org.gnome.console", PasteKeys::controlShiftV},
    std::pair{"org.gnome.ptyxis", PasteKeys::controlShiftV},
    std::pair{"ptyxis", PasteKeys::controlShiftV},
    std::pair{"konsole", PasteKeys::controlShiftV},
    std::pair{"org.kde.konsole", PasteKeys::controlShiftV},
    std::pair{"yakuake", PasteKeys::controlShiftV},
    std::pair{"xfce4-terminal", PasteKeys::controlShiftV},
    std::pair{"mate-terminal", PasteKeys::controlShiftV},
    std::pair{"lxterminal", PasteKeys::controlShiftV},
    std::pair{"qterminal", PasteKeys::controlShiftV},
    std::pair{"deepin-terminal", PasteKeys::controlShiftV},
    std::pair{"io.elementary.terminal", PasteKeys::controlShiftV},
    std::pair{"terminator", PasteKeys::controlShiftV},
    std::pair{"tilix", PasteKeys::controlShiftV},
    std::pair{"com.gexperts.tilix", PasteKeys::controlShiftV},
    std::pair{"guake", PasteKeys::controlShiftV},
    std::pair{"tilda", PasteKeys::controlShiftV},
    std::pair{"sakura", PasteKeys::controlShiftV},
    std::pair{"roxterm", PasteKeys::controlShiftV},
    std::pair{"terminology", PasteKeys::controlShiftV},
    std::pair{"cool-retro-term", PasteKeys::controlShiftV},
    std::pair{"alacritty", PasteKeys::controlShiftV},
    std::pair{"kitty", PasteKeys::controlShiftV},
    std::pair{"st", PasteKeys::controlShiftV},
    std::pair{"st-256color", PasteKeys::controlShiftV},
    std::pair{"wezterm", PasteKeys::controlShiftV},
    std::pair{"org.wezfurlong.wezterm", PasteKeys::controlShiftV},
    std::pair{"ghostty", PasteKeys::controlShiftV},
    std::pair{"com.mitchellh.ghostty", PasteKeys::controlShiftV},
    std::pair{"zutty", PasteKeys::controlShiftV},
    std::pair{"hyper", PasteKeys::controlShiftV},
};

} // namespace

PasteKeys pasteKeysFor(const QString& instance, const QString& windowClass)
{
    for (const auto& [name, keys] : terminals)
        if (instance.compare(QLatin1String(name), Qt::CaseInsensitive) == 0 ||
            windowClass.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return keys;
    return PasteKeys::controlV;
}
