#include "platform/log/StallMeter.h"

#include "platform/log/DebugLog.h"
#include "platform/time/Clock.h"

#include <cmath>

void StallMeter::measured(double lag, double awake)
{
    if (lag > 0.3 && lag > worstLag_) {
        worstLag_ = lag;
        worstAwake_ = awake;
    }
    // Held back, a stall is written by the first turn once the 5 s are up,
    // however short that turn: a line stands next to what stalled.
    if (worstLag_ == 0)
        return;
    const double now = clock_.uptime();
    if (now - lastLagLog_ < 5)
        return;
    lastLagLog_ = now;
    const auto ms = static_cast<long long>(std::floor(worstLag_ * 1000));
    const bool slept = worstLag_ - worstAwake_ > worstLag_ / 2;
    worstLag_ = 0;
    worstAwake_ = 0;
    if (ms <= 10'000)
        DebugLog::write("lag", QStringLiteral("подвисание главного потока %1 мс").arg(ms));
    else if (slept)
        DebugLog::write("lag", QStringLiteral("пауза %1 с (комп спал)").arg(ms / 1000));
    else
        DebugLog::write("lag",
                        QStringLiteral("главный поток стоял %1 с (завис или был остановлен)").arg(ms / 1000));
}
