#pragma once

#include "KeyScript.h"
#include "MapFile.h"

#include "platform/core/Random.h"
#include "platformer/game/CityGame.h"

#include <QSet>

#include <optional>

// One headless play of a level as the tools run it: the game on a fixed seed
// and screen, fed one tick of held keys at a time, watched for what a run
// must prove (the hero inside a solid cell, the exit reached while locked).
class SimRun {
public:
    SimRun(const MapChoice& choice, quint64 seed, const QStringList& opens = {});

    // One 1/60 s tick with these keys held; a key is pressed on the first
    // tick it is held.
    void tick(const QSet<int>& held);
    void play(const KeyScript& script);

    // "finished", "exit" (the hero touched the locked exit) or "playing".
    QString end() const;
    int checkpointsOn() const;
    int iceKittensTouched() const;
    // The score and the summary's rank line finish() gives: the real ones
    // after a finish, else what finishing at this moment would give.
    struct Outcome {
        int score = 0;
        QString rank;
    };
    Outcome outcome() const;

    CityGame game;
    int ticks = 0;
    QSet<int> before;
    bool touchedExit = false;
    std::vector<bool> touchedIce;   // per kitten: frozen and touched (the fire that frees it is not here yet)
    std::optional<int> overlapTick; // the first tick the hero stood inside a solid cell

private:
    SeededRandom random_;
};
