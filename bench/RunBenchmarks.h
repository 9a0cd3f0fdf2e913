#pragma once

#include "support/PrivateHome.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// Every benchmark program starts with HOME and the XDG folders in a fresh
// temporary folder, as every test program does, set before main() so that a
// program's own folders still take their place: nothing reaches the user's
// settings, stores or log (a log started here left its running marker, and
// the user's next start reported a crash).
struct BenchHome {
    QTemporaryDir root;
    BenchHome() { PrivateHome::pointInto(root.path()); }
};
inline BenchHome benchHome;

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
