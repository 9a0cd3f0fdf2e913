#pragma once

#include <QString>

#include <utility>
#include <vector>

// What each level's map must hold: the figures its authoring is held to,
// cell by cell, and that the map checker compares with the stored rows.
struct MapCell {
    int col = 0;
    int row = 0;
    friend bool operator==(const MapCell&, const MapCell&) = default;
};

struct MapFigures {
    enum class Goal { exitOnly, trap, boss };

    int level = 0;
    std::vector<int> widths; // the sections', in order
    std::vector<int> heights; // rows per section, 12 or 15
    int cols = 0;
    MapCell start;
    MapCell exit;
    Goal goal = Goal::exitOnly;
    char bossChar = 0;
    MapCell goalCell; // the trap's column (any row), or the boss's cell
    int fish = 0;     // 'f'
    int iceFish = 0;  // '$'
    int kittens = 0;
    std::vector<int> checkpoints; // 'C' columns
    std::vector<std::pair<char, int>> enemies;
    std::vector<std::pair<char, int>> features;
    std::vector<std::pair<int, int>> trains; // 'R' and 'r' columns
    int trainRow = 0;
    std::vector<int> gates; // first columns
    int gateCells = 0;      // '@'
    std::vector<int> braziers; // '&' columns
    int gaps = 0;   // runs of open cells in the bottom row
    int widest = 0; // the widest run
    bool flying = false;
    // Held to the height bars (MapHeights): every walked level but the
    // ridge, whose floor already lies high.
    bool heightBars = false;
    bool climbs = false;        // its name promises a climb

    int sectionCount() const { return int(widths.size()); }
};

namespace MapFiguresTable {
// Levels 0 to 27.
const std::vector<MapFigures>& all();
const MapFigures* of(int level);
} // namespace MapFiguresTable
