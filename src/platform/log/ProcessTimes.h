#pragma once

#include <QByteArray>

#include <optional>

// How long this process has run and how much processor time it has used, for
// the start-up figures the log keeps.
namespace ProcessTimes {
// Processor seconds of every thread so far.
double cpuSeconds();
// Processor seconds of the calling thread so far.
double threadCpuSeconds();
// Seconds since the process was started, loading its libraries included;
// nothing when the system does not say.
std::optional<double> sinceStart();
// The start time of a /proc/<pid>/stat text, in clock ticks after boot.
std::optional<long long> startTicks(const QByteArray& stat);
} // namespace ProcessTimes
