#pragma once

#include "platform/input/Haptics.h"

// Linux desktops give applications no tactile feedback through the pointing
// device: the first request says so in the log, and every request does nothing.
class LinuxHaptics final : public Haptics {
public:
    void perform(HapticPattern pattern) override;

private:
    bool told_ = false;
};
