#pragma once

#include "platform/core/Geometry.h"

#include <QtGlobal>

#include <optional>

// Moving another application's window, through the window manager: the
// window is the manager's to place, so a request may be ignored.
class WindowMover {
public:
    virtual ~WindowMover() = default;

    // Whether the window manager takes move requests at all.
    virtual bool trusted() = 0;
    // The window with the focus; none when there is none or no manager says.
    virtual std::optional<quint32> focusedWindow() = 0;
    // Asks for `window`'s frame (the manager's decoration included) to have
    // its top-left corner at `topLeft`, in model coordinates.
    virtual void moveFrame(quint32 window, Point topLeft) = 0;
};
