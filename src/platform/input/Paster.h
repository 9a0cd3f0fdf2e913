#pragma once

#include <functional>

// Pastes what the app just copied into the window the user was typing in,
// by typing the paste keys there the way the user would.
class Paster {
public:
    // How long after the focus went back the key is typed: the window needs
    // the moment to take the keyboard again.
    static constexpr double pasteDelay = 0.15;
    // A busy window manager may take longer to give the window the keyboard:
    // until this long after `pasteSoon` it is looked for again every tenth of
    // a second.
    static constexpr double focusPatience = 1.0;

    virtual ~Paster() = default;

    // Whether the desktop lets the app type into other windows.
    virtual bool trusted() const = 0;
    // Notes the window the user is typing in; called as the app takes the keyboard.
    virtual void rememberTarget() = 0;
    // Gives the keyboard back to that window; called as the app lets it go.
    virtual void restoreFocus() = 0;
    // Types the window's paste keys into that window `pasteDelay` from now,
    // if it is the active window by then (or within `focusPatience`), and
    // runs `pasted` once the paste is seen to land (where it can be seen: the
    // window's program asked for the copy); otherwise one log line, and what
    // was copied stays on the clipboard for the user to paste.
    virtual void pasteSoon(std::function<void()> pasted = {}) = 0;
};
