#pragma once

#include "platformer/maps/MapFigures.h"
#include "platformer/maps/MapSections.h"

#include <QHash>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

// A map as written: every character's cells (column over the joined
// sections, row within its section) and the composed tile grid, for the
// checks that read a map without setting a level up.
struct MapGrid {
    QHash<char, std::vector<MapCell>> cells;
    QStringList rows;
    int cols = 0;
    std::vector<std::uint8_t> tiles;
    std::vector<std::pair<char, MapCell>> strangers; // characters outside the legend

    static MapGrid read(const MapSections& sections);

    int rowCount() const { return int(rows.size()); }
    int count(char ch) const { return int(cells.value(ch).size()); }
    // The columns of a character's cells, in order.
    std::vector<int> columns(char ch) const;
    // Empty outside the grid.
    std::uint8_t tile(int col, int row) const;
};
