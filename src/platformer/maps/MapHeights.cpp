/*
 * Measures how high a map lets the player stand. measure() first finds the floor row, then lists
 * each column's footings, solid or one-way tops and platforms, and keeps the highest per column as
 * cells above the floor. From the same footings it picks the fish and kittens that can only be had
 * by an upper route. Rows count downwards, so a height is the floor row minus the footing's row.
 */
#include "platformer/maps/MapHeights.h"

#include "platformer/maps/MapLegend.h"

#include <algorithm>
#include <cmath>
#include <map>

int ColumnHeights::top() const
{
    return cells.empty() ? 0 : std::ranges::max(cells);
}

int ColumnHeights::columnsAtLeast(int height) const
{
    return int(std::ranges::count_if(cells, [height](int h) { return h >= height; }));
}

ColumnHeights::Stretch ColumnHeights::longestBelow(int height) const
{
    Stretch best;
    int from = 0;
    // Runs one step past the last column so that a stretch reaching the edge is closed too.
    // Heights 0, 0, 3, 0 against 3 give stretches of 2 and 1, and the first is returned; on a tie
    // the earlier one stays.
    for (int c = 0; c <= int(cells.size()); ++c) {
        if (c < int(cells.size()) && cells[std::size_t(c)] < height)
            continue;
        if (c - from > best.length)
            best = {from, c - from};
        from = c + 1;
    }
    return best;
}

namespace {
bool carries(std::uint8_t tile)
{
    return MapLegend::isSolid(tile) || MapLegend::isOneWay(tile);
}

int floorRowOf(const MapGrid& grid, bool flying)
{
    const std::vector<MapCell> starts = grid.cells.value('S');
    if (!flying && starts.size() == 1) {
        const MapCell s = starts.front();
        for (int r = s.row + 1; r < grid.rowCount(); ++r)
            if (carries(grid.tile(s.col, r)))
                return r;
    }
    // The row most columns' ground from the bottom up ends in (the lower on a tie).
    std::map<int, int> tops;
    for (int c = 0; c < grid.cols; ++c) {
        int r = grid.rowCount() - 1;
        if (!MapLegend::isSolid(grid.tile(c, r)))
            continue;
        while (r > 0 && MapLegend::isSolid(grid.tile(c, r - 1)))
            --r;
        ++tops[r];
    }
    int floor = grid.rowCount() - 1;
    int most = 0;
    // The map is walked by rising row number, so >= lets the lower of two equal rows win.
    for (const auto& [row, n] : tops)
        if (n >= most)
            most = n, floor = row;
    return floor;
}

// The rows of every footing, column by column.
std::vector<std::vector<int>> footingRows(const MapGrid& grid)
{
    std::vector<std::vector<int>> rows(std::size_t(grid.cols));
    for (int c = 0; c < grid.cols; ++c)
        for (int r = 1; r < grid.rowCount(); ++r)
            if (carries(grid.tile(c, r)) && !MapLegend::isSolid(grid.tile(c, r - 1)))
                rows[std::size_t(c)].push_back(r);
    for (const auto& spawn : MapLegend::platforms())
        for (const MapCell& cell : grid.cells.value(spawn.ch)) {
            // A platform 48 wide covers 3 columns; the loop cuts it off at the grid's right edge.
            const int span = int(std::ceil(spawn.w / 16));
            for (int c = cell.col; c < std::min(cell.col + span, grid.cols); ++c)
                rows[std::size_t(c)].push_back(cell.row);
        }
    return rows;
}
} // namespace

MapHeights MapHeights::measure(const MapGrid& grid, bool flying)
{
    MapHeights out;
    out.floorRow = floorRowOf(grid, flying);
    const std::vector<std::vector<int>> footings = footingRows(grid);
    // Starting from 0 keeps footings below the floor row from giving negative heights.
    out.highest.cells.assign(std::size_t(grid.cols), 0);
    for (int c = 0; c < grid.cols; ++c)
        for (const int r : footings[std::size_t(c)])
            out.highest.cells[std::size_t(c)] = std::max(out.highest.cells[std::size_t(c)], out.floorRow - r);

    using namespace HeightBars;
    // With the floor in row 10, a fish in row 1 over a footing in row 4 qualifies: 3 rows apart, 6
    // cells up. A second footing in row 10 is the way beneath, 9 rows off. One in row 6 within
    // three columns would be 5 rows off and rule the fish out.
    for (const char ch : {'f', 'k'}) {
        for (const MapCell& prize : grid.cells.value(ch)) {
            const auto& own = footings[std::size_t(prize.col)];
            // The upper footing it is taken from: the nearest under it.
            int upper = -1;
            for (const int r : own)
                if (r - prize.row >= 1 && r - prize.row <= prizeOverFooting && out.floorRow - r >= high &&
                    (upper < 0 || r < upper))
                    upper = r;
            if (upper < 0)
                continue;
            const bool wayBeneath = std::ranges::any_of(own, [upper](int r) { return r >= upper + 2; });
            bool outOfJump = wayBeneath;
            for (int c = std::max(prize.col - 3, 0); c <= std::min(prize.col + 3, grid.cols - 1) && outOfJump;
                 ++c)
                for (const int r : footings[std::size_t(c)])
                    if (r >= upper + 2 && r - prize.row < outOfReach)
                        outOfJump = false;
            if (outOfJump)
                out.upperPrizes.push_back({ch, prize, out.floorRow - upper});
        }
    }
    return out;
}
