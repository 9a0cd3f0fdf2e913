/*
 * Reads a map's sections in two passes. The first records each character's cells under joined
 * columns, the second takes the composed rows and turns them into a flat, row-by-row tile grid,
 * which tile() then reads with bounds checks.
 */
#include "platformer/maps/MapGrid.h"

#include "platformer/maps/CityLevelData.h"
#include "platformer/maps/MapLegend.h"

#include <algorithm>

MapGrid MapGrid::read(const MapSections& sections)
{
    MapGrid map;
    int offset = 0;
    for (const MapSection& section : sections) {
        const int width = section.empty() ? 0 : int(section.front().size());
        for (int r = 0; r < int(section.size()); ++r) {
            const std::string_view row = section[std::size_t(r)];
            for (int c = 0; c < int(row.size()); ++c) {
                const char ch = row[std::size_t(c)];
                // '.' has no legend entry, so it is excepted by hand. A stranger is still added to
                // `cells` below.
                if (ch != '.' && !MapLegend::find(ch))
                    map.strangers.emplace_back(ch, MapCell{offset + c, r});
                map.cells[ch].push_back({offset + c, r});
            }
        }
        // Sections of 24 and 30 columns put the third one's first cell at column 54.
        offset += width;
    }
    map.rows = CityLevelData::rows(sections);
    map.cols = map.rows.isEmpty() ? 0 : int(map.rows.front().size());
    map.tiles.assign(std::size_t(map.cols) * std::size_t(map.rows.size()), 0);
    for (int r = 0; r < int(map.rows.size()); ++r)
        for (int c = 0; c < map.cols && c < map.rows[r].size(); ++c)
            if (const auto* entry = MapLegend::find(map.rows[r][c].toLatin1()))
                map.tiles[std::size_t(r * map.cols + c)] = entry->tile;
    return map;
}

std::vector<int> MapGrid::columns(char ch) const
{
    // A column appears once per cell, so two cells above each other give it twice.
    std::vector<int> out;
    for (const MapCell& cell : cells.value(ch))
        out.push_back(cell.col);
    std::ranges::sort(out);
    return out;
}

std::uint8_t MapGrid::tile(int col, int row) const
{
    if (col < 0 || col >= cols || row < 0 || row >= rowCount())
        return MapLegend::Tile::empty;
    return tiles[std::size_t(row * cols + col)];
}
