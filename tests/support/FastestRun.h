#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <limits>

// The fastest of `runs` runs of `work`, in nanoseconds: what a test sets
// beside the same work on a baseline, as a ratio, never against a fixed
// time (the machine may be busy with other work).
template <class Work> qint64 fastestRun(Work&& work, int runs = 5)
{
    qint64 fastest = std::numeric_limits<qint64>::max();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        fastest = std::min(fastest, timer.nsecsElapsed());
    }
    return fastest;
}
