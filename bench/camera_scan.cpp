// The camera watcher's look at every process's open files, half a second
// after a camera is opened or closed: the whole of /proc as this machine has
// it, reported with the number of processes and descriptors looked through.

#include "platform/linux/ProcessFiles.h"

#include <QDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

static void cameraProcScan(benchmark::State& state)
{
    const QStringList cameras = {QStringLiteral("/dev/video0"), QStringLiteral("/dev/video1")};
    const qint64 self = ::getpid();
    for (auto _ : state)
        benchmark::DoNotOptimize(ProcessFiles::anyHolds(QStringLiteral("/proc"), cameras, self));
    int processes = 0;
    int descriptors = 0;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        pid.toLongLong(&number);
        if (!number)
            continue;
        ++processes;
        descriptors += int(QDir(QStringLiteral("/proc/") + pid + QStringLiteral("/fd")).entryList(QDir::System).size());
    }
    state.counters["processes"] = processes;
    state.counters["descriptors"] = descriptors;
}
BENCHMARK(cameraProcScan)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
