/*
 * Builds a command's log name from case names, such as "home" or "trick(sit)".
 */
#include "expression/voice/VoiceCommand.h"

QString describe(const VoiceCommand& command)
{
    const QString name = rawValue(command.action);
    if (command.action != VoiceAction::trick)
        return name;
    return name + QLatin1Char('(') + rawValue(command.trick) + QLatin1Char(')');
}
