#include "platform/log/ProcessTimes.h"

#include <QFile>
#include <QList>

#include <ctime>
#include <unistd.h>

namespace {

double seconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

double ProcessTimes::cpuSeconds()
{
    return seconds(CLOCK_PROCESS_CPUTIME_ID);
}

double ProcessTimes::threadCpuSeconds()
{
    return seconds(CLOCK_THREAD_CPUTIME_ID);
}

std::optional<double> ProcessTimes::sinceStart()
{
    QFile file(QStringLiteral("/proc/self/stat"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto ticks = startTicks(file.read(4096));
    const long perSecond = sysconf(_SC_CLK_TCK);
    if (!ticks || perSecond <= 0)
        return std::nullopt;
    // The kernel counts the start on the boot clock, sleep included.
    return seconds(CLOCK_BOOTTIME) - double(*ticks) / double(perSecond);
}

std::optional<long long> ProcessTimes::startTicks(const QByteArray& stat)
{
    // The name in brackets may hold spaces and brackets itself: the fields
    // after it start behind the last closing one. The start is field 22 of
    // the line, the 20th after the name.
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(nameEnd + 1).simplified().split(' ');
    if (fields.size() < 20)
        return std::nullopt;
    bool ok = false;
    const long long ticks = fields[19].toLongLong(&ok);
    return ok && ticks >= 0 ? std::optional<long long>(ticks) : std::nullopt;
}
