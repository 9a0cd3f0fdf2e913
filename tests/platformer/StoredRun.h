#pragma once

#include "KeyScript.h"
#include "SimRun.h"

#include <optional>

// A level's stored run (tools/city-maps/runs/NN.keys) on seed 1, its game
// set up on `screen` and ready to play; `script` is empty, with `error`
// saying why, when the run cannot be read.
struct StoredRun {
    explicit StoredRun(int level, QSizeF screen = {1512, 982})
        : script(KeyScript::read(QStringLiteral(CITY_RUNS_DIR "/%1.keys").arg(level, 2, 10, QLatin1Char('0')),
                                 error))
        , run(stored(level), 1, screen)
    {
    }

    QString error;
    std::optional<KeyScript> script;
    SimRun run;

private:
    static MapChoice stored(int level)
    {
        MapChoice choice;
        choice.level = level;
        return choice;
    }
};
