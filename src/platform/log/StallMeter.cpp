#include "platform/log/StallMeter.h"

#include "platform/log/DebugLog.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <cmath>

void StallMeter::measured(double lag)
{
    if (lag <= 0.3)
        return;
    worstLag_ = std::max(worstLag_, lag);
    const double now = clock_.uptime();
    if (now - lastLagLog_ < 5)
        return;
    lastLagLog_ = now;
    const auto ms = static_cast<long long>(std::floor(worstLag_ * 1000));
    worstLag_ = 0;
    if (ms <= 10'000)
        DebugLog::write("lag", QStringLiteral("подвисание главного потока %1 мс").arg(ms));
    else
        DebugLog::write("lag",
                        QStringLiteral("пауза %1 с (комп спал или приложение было усыплено)").arg(ms / 1000));
}
