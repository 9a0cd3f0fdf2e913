#pragma once

#include "KeyScript.h"

#include <QSet>
#include <QString>

#include <vector>

// A level's stored run (tools/city-maps/runs) as the keys held at each tick;
// a run that cannot be read, or holds no tick, stops the benchmark.
inline std::vector<QSet<int>> storedTicks(int level)
{
    QString error;
    const auto script =
        KeyScript::read(QStringLiteral(CITY_RUNS_DIR "/%1.keys").arg(level, 2, 10, QLatin1Char('0')), error);
    if (!script)
        qFatal("%s", qPrintable(error));
    std::vector<QSet<int>> ticks = script->heldTicks();
    if (ticks.empty())
        qFatal("level %d: the stored run holds no tick", level);
    return ticks;
}
