#pragma once

#include "KeyScript.h"
#include "MapFile.h"

#include <QString>
#include <QStringList>

class GameCat;
class RunHeights;

// One seed's replay of a stored run, held to what every stored run proves:
// it ends as its expect line says, leaves no fish, kitten or checkpoint
// behind that its script does not name, never puts the hero inside a solid
// cell, and a run that finishes finishes with gold. Given the cat's frames,
// the hero is also held to being drawn: a sprite for his state on every
// tick, and his pixels in the frame drawn every `drawEvery` ticks.
struct RunCheck {
    QString end; // SimRun::end()
    double time = 0;
    int fishGot = 0;
    int totalFish = 0; // with the fish machine's five
    int kittensGot = 0;
    int kittens = 0;
    int checkpointsOn = 0;
    int checkpoints = 0;
    int deaths = 0;
    int score = 0;  // the finish's, or what finishing now would give
    QString rank;   // the summary's rank line
    int medals = 0; // reached by the score
    bool finished = false;
    QStringList faults;

    static constexpr int drawEvery = 30;

    // With `heights`, notes where the run stands on every tick; with `cats`,
    // checks the hero is drawn.
    static RunCheck replay(const MapChoice& choice, const KeyScript& script, quint64 seed,
                           RunHeights* heights = nullptr, GameCat* cats = nullptr);
};
