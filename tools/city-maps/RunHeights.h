#pragma once

#include "platformer/maps/MapHeights.h"

#include <optional>

class CityGame;

// Where a run stands, column by column, in cells over the level's own floor:
// the terrain a run never reaches does not count towards a climb.
class RunHeights {
public:
    RunHeights(int floorRow, int cols);

    // After every tick: notes the footing under a living hero standing on it
    // (ground, bridge or platform), in the column of his middle.
    void watch(const CityGame& game);

    ColumnHeights stood; // the highest footing stood on, per column
    // How far the run rises over its first footing.
    int rise() const { return first ? stood.top() - *first : 0; }
    // Whether it stood `height` or more cells up within `reach` columns of `col`.
    bool stoodNear(int col, int reach, int height) const;

private:
    int floorRow_;
    std::optional<int> first;
};
