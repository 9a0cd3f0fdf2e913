/*
 * Reads uptime from CLOCK_BOOTTIME, which counts suspended time as CLOCK_MONOTONIC does not, and
 * wall time from Qt.
 */
#include "platform/time/Clock.h"

#include <ctime>

double SystemClock::uptime() const
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

QTimeZone SystemClock::timeZone() const
{
    return QTimeZone::systemTimeZone();
}
