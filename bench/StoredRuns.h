#pragma once

#include "KeyScript.h"
#include "SimRun.h"

#include <QSet>
#include <QString>

#include <vector>

// A level's stored run (tools/city-maps/runs) as the keys held at each tick
// when it plays with seed 1; a run that cannot be read, or holds no tick,
// stops the benchmark.
inline std::vector<QSet<int>> storedTicks(int level)
{
    QString error;
    const auto script =
        KeyScript::read(QStringLiteral(CITY_RUNS_DIR "/%1.keys").arg(level, 2, 10, QLatin1Char('0')), error);
    if (!script)
        qFatal("%s", qPrintable(error));
    MapChoice choice;
    choice.level = level;
    std::vector<QSet<int>> ticks = SimRun(choice, 1).play(*script);
    if (ticks.empty())
        qFatal("level %d: the stored run holds no tick", level);
    return ticks;
}
