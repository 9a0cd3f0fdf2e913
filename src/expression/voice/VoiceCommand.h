#pragma once

#include "cat/brain/Trick.h"
#include "platform/core/NamedEnum.h"

#include <QString>

NAMED_ENUM(VoiceAction, trick, home, sleep, wake, meow, photo, walk)

// What one push-to-talk asked of the cat; `trick` counts only for the trick action.
struct VoiceCommand {
    VoiceAction action = VoiceAction::home;
    Trick trick = Trick::sit;

    bool operator==(const VoiceCommand& other) const
    {
        return action == other.action && (action != VoiceAction::trick || trick == other.trick);
    }
};

// The command as the log names it: its case name, a trick with the trick's.
QString describe(const VoiceCommand& command);
