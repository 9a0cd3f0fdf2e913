#pragma once

#include <benchmark/benchmark.h>

// A benchmark program's main(): the benchmarks run inside a Qt application of
// type App (QCoreApplication, QGuiApplication or QApplication, as much as
// their event loop, images or widgets need), which takes its own arguments
// before Google Benchmark reads the rest.
template <class App>
int runBenchmarks(int argc, char** argv)
{
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
