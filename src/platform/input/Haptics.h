#pragma once

#include "platform/core/NamedEnum.h"

// The patterns a tactile tick can take, as the pointing device knows them.
NAMED_ENUM(HapticPattern, generic, alignment, levelChange)

// Tactile feedback through the pointing device, performed at once.
class Haptics {
public:
    virtual ~Haptics() = default;

    virtual void perform(HapticPattern pattern) = 0;
};
