#include "platform/input/PasteKeys.h"

#include <gtest/gtest.h>

namespace {

TEST(PasteKeys, TerminalsPasteWithTheirOwnKeysAndEveryOtherWindowWithControlV)
{
    struct Case {
        const char* instance;
        const char* windowClass;
        PasteKeys keys;
    };
    // As the programs name their windows.
    const Case cases[] = {
        {"xterm", "XTerm", PasteKeys::shiftInsert},
        {"uxterm", "UXTerm", PasteKeys::shiftInsert},
        {"urxvt", "URxvt", PasteKeys::shiftInsert},
        {"gnome-terminal-server", "Gnome-terminal", PasteKeys::controlShiftV},
        {"konsole", "konsole", PasteKeys::controlShiftV},
        {"xfce4-terminal", "Xfce4-terminal", PasteKeys::controlShiftV},
        {"Alacritty", "Alacritty", PasteKeys::controlShiftV},
        {"kitty", "kitty", PasteKeys::controlShiftV},
        {"st-256color", "st-256color", PasteKeys::controlShiftV},
        // Matched by the class when the instance was renamed (xterm -name).
        {"build-log", "XTerm", PasteKeys::shiftInsert},
        {"Navigator", "firefox", PasteKeys::controlV},
        {"gedit", "Gedit", PasteKeys::controlV},
        // A name that only starts like a terminal's is not one.
        {"stellarium", "Stellarium", PasteKeys::controlV},
        {"", "", PasteKeys::controlV},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pasteKeysFor(QString::fromUtf8(c.instance), QString::fromUtf8(c.windowClass)), c.keys)
            << c.instance << " / " << c.windowClass;
}

} // namespace
