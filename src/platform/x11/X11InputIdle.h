#pragma once

#include "platform/desktop/InputIdle.h"

// The X server's own count of the time since the last input of any device
// (the MIT screen-saver extension). Without it (no X server, or a server
// without the extension) the user never counts as idle, and the log says so once.
class X11InputIdle final : public InputIdle {
public:
    double secondsSinceInput() override;

private:
    bool reported_ = false;
};
