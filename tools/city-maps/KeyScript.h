#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A level's key script for the headless runs: run-length coded ticks of held
// keys, one run a line ("60 right", "12 right+jump", "30 -"), '#' starting a
// comment. A directive line rides along:
//   expect exit fish 40 kittens 3 checkpoints 2
//                          how the run must end ("finished", "exit": at the
//                          locked exit, or "playing": short of the exit, where
//                          the search that wrote it gave up) and what it must
//                          have collected
struct KeyScript {
    struct Run {
        int ticks = 0;
        QSet<int> held;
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
    // The runs spelled out: the keys held at each tick.
    std::vector<QSet<int>> heldTicks() const;
    // The script as read() takes it, adjacent equal runs merged.
    QString text() const;

    static QString keysText(const QSet<int>& held);
};
