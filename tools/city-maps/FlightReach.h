#pragma once

#include "platformer/game/CityGame.h"

// What the broom can reach on a flying level while the frame scrolls at
// 60 px/s, without the flight in the engine: every place the hero's box can
// be at each tenth of a second, grown by the broom's reach (130 px/s each way
// on top of the scroll, a little less for the turn), kept inside the frame's
// flying band and out of solid cells. A check of the map's corridor, not a
// run: enemies and the storm's pull are not in it.
struct FlightReach {
    int fish = 0;
    int kittens = 0;
    int checkpoints = 0;
    bool exit = false;
    double lostAt = -1; // the camera x where no place was left, or -1

    static FlightReach of(const CityGame& game);
};
