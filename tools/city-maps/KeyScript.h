#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class CityGame;

// A level's key script for the headless runs: run-length coded ticks of held
// keys, one run a line ("60 right", "12 right+jump", "30 -"), '#' starting a
// comment. A run may end early, when something a player sees happens, so one
// script plays a boss whatever its chance draws:
//   400 - until boss-open     at most 400 ticks, fewer once the boss can be hit
//   90 left until boss-near 24     ... once the boss is 24 px from the hero
//   300 right until boss-tell or zap-near 60     ... at the first of the two
//   40 up until no zap-up 100     while the way out of the zaps coming at him is up
// A directive line rides along:
//   expect exit fish 40 kittens 3 checkpoints 2
//                          how the run must end ("finished", "exit": at the
//                          locked exit, or "playing": short of the exit, where
//                          the search that wrote it gave up) and what it must
//                          have collected
struct KeyScript {
    // One condition a run waits for.
    struct Until {
        int condition = 0; // a row of KeyScript.cpp's table
        double value = 0;
        bool negated = false; // waits for it to stop holding
        bool operator==(const Until&) const = default;
    };
    struct Run {
        int ticks = 0;
        QSet<int> held;
        std::vector<Until> until; // the run ends once one holds (checked before each tick)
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
    static std::optional<KeyScript> parse(const QByteArray& text, const QString& path, QString& error);
    // The script as read() takes it, adjacent equal runs merged.
    QString text() const;

    static QString keysText(const QSet<int>& held);
    // Whether the run is over before its next tick: one of its conditions
    // holds, or the boss they wait for is beaten.
    static bool ends(const Run& run, const CityGame& game);
};
