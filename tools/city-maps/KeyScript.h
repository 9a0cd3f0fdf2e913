#pragma once

#include "platformer/game/CityGame.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A level's key script for the headless runs: run-length coded ticks of held
// keys, one run a line ("60 right", "12 right+jump", "30 -"), '#' starting a
// comment. A run may wait for a boss's pattern instead of counting ticks
// ("until boss 3 right": right held until the boss is in state 3, at most
// 10 s), so a fight replays the same whatever the bosses' chance drew. A
// directive line rides along:
//   expect exit fish 40 kittens 3 checkpoints 2
//                          how the run must end ("finished", "exit": at the
//                          locked exit, or "playing": short of the exit, where
//                          the search that wrote it gave up) and what it must
//                          have collected
struct KeyScript {
    struct Run {
        int ticks = 0; // for a wait, the most it waits
        QSet<int> held;
        std::optional<int> untilBoss; // a wait: until the boss is in this state

        static Run of(int ticks, const QSet<int>& held)
        {
            Run run;
            run.ticks = ticks;
            run.held = held;
            return run;
        }
    };
    struct Expect {
        QString end;
        int fish = 0;
        int kittens = 0;
        int checkpoints = 0;
    };

    std::vector<Run> runs;
    std::optional<Expect> expect;
    QStringList comments; // whole-line comments, written first, each after "# "

    static std::optional<KeyScript> read(const QString& path, QString& error);
    // The script as read() takes it, adjacent equal runs merged.
    QString text() const;

    static QString keysText(const QSet<int>& held);

    // The keys a run holds tick by tick, its waits watching the game.
    class Player {
    public:
        explicit Player(const KeyScript& script)
            : runs_(script.runs)
        {
        }
        // The keys of the next tick; none once the script is done.
        std::optional<QSet<int>> next(const CityGame& game);
        // The runs played so far, the current one cut where it stands (a
        // wait kept as a wait once it has seen its state).
        std::vector<Run> played(const CityGame& game) const;

    private:
        const std::vector<Run>& runs_;
        std::size_t index_ = 0;
        int played_ = 0;
    };
};
