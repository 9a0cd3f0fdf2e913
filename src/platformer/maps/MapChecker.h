#pragma once

#include "platformer/maps/MapFigures.h"
#include "platformer/maps/MapHeights.h"
#include "platformer/maps/MapSections.h"

#include <QStringList>

// Holds a map to its figures and to the rules every map keeps: sections and
// widths, start and exit, goal, counts per character, columns of checkpoints,
// rails and braziers, the bottom row's gaps, legend characters only, objects
// standing on floor, bosses over floor inside the map, gates with braziers,
// and ground to stand on off the floor line in at least a quarter of the
// columns (a ledge, block top, bridge or moving platform with its top in rows
// 2-9; a flown level's perches and obstacles count the same), and nothing
// the player goes for under the heads-up display (CityHud::bands). A walked
// level is held to the height bars as well (HeightBars): footing `high`
// cells over its own floor, footing `lifted` cells up in an eighth of its
// columns, and no stretch of two frames without anything raised.
struct MapShare {
    int raised = 0; // columns with ground off the floor line
    int cols = 0;

    double fraction() const { return cols > 0 ? double(raised) / cols : 0; }
};

struct MapReport {
    int level = 0;
    bool missing = false; // no rows written yet
    QStringList faults;   // one line each, with where
    MapShare share;
    MapHeights heights;

    bool passed() const { return !missing && faults.isEmpty(); }
};

namespace MapChecker {
QStringList check(const MapFigures& figures, const MapSections& sections);
MapShare share(const MapSections& sections);
// The stored map of level 0 ... 27 against its figures.
MapReport checkLevel(int level);
// Every chapter whose walked levels are all held to the height bars has a
// level with an upper route (MapHeights::upperPrizes); one fault a chapter
// without.
QStringList checkSecondWays(const std::vector<MapReport>& levels);
} // namespace MapChecker
