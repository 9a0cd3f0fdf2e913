// The cost of one log line on the caller's thread: every subsystem logs, so
// a line must stay one formatted time, one join and one hand-over.

#include "platform/log/LogFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

static void logLine(benchmark::State& state)
{
    QTemporaryDir dir;
    LogFile::Config config;
    config.folder = dir.path();
    config.rotationLimit = 1ull << 40;
    LogFile log(config);
    log.start();
    for (auto _ : state)
        log.append(QStringLiteral("roam"), QStringLiteral("прогулка: окно 1234 x 567.5 шаг 3"));
    log.flush();
}
BENCHMARK(logLine);

BENCHMARK_MAIN();
