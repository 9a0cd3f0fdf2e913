#pragma once

#include "platformer/game/CityGame.h"
#include "platformer/maps/MapGrid.h"

#include <vector>

// Heights in cells above a level's own floor line, one a column: what a
// level designer reads off a map (or off a run's trace) to see whether it
// climbs: how high it goes, how much of it stands three cells up, and how
// long it stays flat.
struct ColumnHeights {
    std::vector<int> cells; // per column; 0: nothing above the floor, or a pit

    struct Stretch {
        int from = 0;
        int length = 0;
    };

    int top() const;
    int columnsAtLeast(int height) const;
    // The longest run of columns with nothing `height` or more cells up.
    Stretch longestBelow(int height) const;
};

// What a walked level's map and its stored run are held to.
namespace HeightBars {
inline constexpr int raised = 2; // off the floor: a one-cell step is no footing of its own
inline constexpr int high = 5;   // a way up leads to footing this high
inline constexpr int lifted = 3; // footing this high in one column of `liftedShare`
inline constexpr int liftedShare = 8;
inline constexpr int flatColumns = 2 * CityGame::frameW / 16; // two frames: nothing raised for longer is flat
inline constexpr int climb = 9;                               // what a climbing level's run rises
// An ordinary jump lifts the hero's middle 63 px and picks a fish up 12 px
// off it; it reaches a kitten's box within 5 rows. A prize this many rows
// over a footing is out of its reach.
inline constexpr int outOfReach = 6;
inline constexpr int prizeOverFooting = 4; // rows a prize may float over the footing it is taken from
} // namespace HeightBars

struct MapHeights {
    int floorRow = 0; // the row the floor's top cells are in
    ColumnHeights highest;

    // A fish or kitten of an upper route: taken from a footing `high` or more
    // cells up, out of an ordinary jump's reach from every footing under that
    // route within three columns, over a lower way on (a footing beneath it)
    // that a player may keep to instead.
    struct Prize {
        char ch = 0;
        MapCell cell;
        int footing = 0; // the upper footing's height
    };
    std::vector<Prize> upperPrizes;

    // The floor is the ground under the start, or on a flown level the top
    // most columns' ground reaches from the map's bottom. Footing is a solid
    // or one-way cell in rows 1 and lower under a cell that is not solid, or
    // a platform's cells where the map puts it.
    static MapHeights measure(const MapGrid& grid, bool flying);
};
