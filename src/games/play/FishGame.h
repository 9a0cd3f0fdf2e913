#pragma once

#include "games/engine/CatAnimator.h"
#include "games/engine/GameBase.h"

#include <QPointF>
#include <QString>

#include <vector>

// Things tossed out of the notch fall in arcs down the whole screen; the cat
// walks the bottom edge after the pointer and catches them. A fish scores
// one, a bone three; a caught sock costs a life, and so does a fish or a
// bone that falls past the bottom. Three lives; the more points, the faster
// things come and the harder they fall.
class FishGame final : public GameBase {
public:
    enum class Kind { fish, bone, sock };

    struct Item {
        Kind kind = Kind::fish;
        QPointF p;
        QPointF v; // points per second
    };
    struct Pop {
        QString text;
        QPointF at;
        double seconds = 0;
    };

    std::vector<Item> items;
    CatAnimator cat;
    double x = 0;       // the cat's middle
    double spawn = 0.8; // until the next toss
    double scared = 0;  // the flinch after catching a sock
    std::vector<Pop> pops;
    double scale = 3;

    void setup() override;
    void update(double dt, const GameInput& input) override;
    void render() override;

    // The cat's paws reach this far either side of its middle, between
    // these heights (y down).
    bool inReach(QPointF at) const;

private:
    void toss();
};
