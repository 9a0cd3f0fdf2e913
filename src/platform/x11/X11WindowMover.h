#pragma once

#include "platform/desktop/WindowMover.h"

// Moves windows the EWMH way: the focused window is _NET_ACTIVE_WINDOW, and
// a move is a _NET_MOVERESIZE_WINDOW request to the root window with
// north-west gravity, so the position is the frame's outer corner. The
// manager takes such requests when _NET_SUPPORTED lists them.
class X11WindowMover final : public WindowMover {
public:
    bool trusted() override;
    std::optional<quint32> focusedWindow() override;
    void moveFrame(quint32 window, Point topLeft) override;
};
