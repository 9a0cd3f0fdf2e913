#include "platform/linux/LinuxHaptics.h"

#include "platform/log/DebugLog.h"

void LinuxHaptics::perform(HapticPattern)
{
    if (told_)
        return;
    told_ = true;
    DebugLog::write("haptics", "тактильный отклик здесь недоступен — отклики пропускаются");
}
