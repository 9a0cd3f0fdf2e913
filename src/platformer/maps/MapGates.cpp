/*
 * Scans the tile grid from left to right, gathers touching gate columns into one gate and gives
 * each gate the index range of the braziers since the gate before it.
 */
#include "platformer/maps/MapGates.h"

#include "platformer/maps/MapLegend.h"

#include <algorithm>
#include <optional>

std::vector<Gate> MapGates::build(const std::vector<std::uint8_t>& tiles, int colsN, int rowsN,
                                  const std::vector<Brazier>& sortedBraziers)
{
    std::vector<Gate> gates;
    std::optional<int> previousColumn;
    for (int i = 0; i < colsN; ++i) {
        std::vector<int> cells;
        for (int r = 0; r < rowsN; ++r)
            if (tiles[std::size_t(r * colsN + i)] == MapLegend::Tile::gate)
                cells.push_back(r * colsN + i);
        if (cells.empty())
            continue;
        if (previousColumn == i - 1 && !gates.empty()) {
            gates.back().tiles.insert(gates.back().tiles.end(), cells.begin(), cells.end());
        } else {
            const double previousX = gates.empty() ? -1 : gates.back().x;
            const double x = 16.0 * i;
            // Counting works as an index only because the braziers are sorted: with two at or
            // before the previous gate's left edge, lo is 2. If none lie between the gates, hi
            // ends at lo - 1, an empty range.
            const auto lo = std::ranges::count_if(sortedBraziers,
                                                  [previousX](const Brazier& b) { return b.x <= previousX; });
            int hi = -1;
            for (int b = 0; b < int(sortedBraziers.size()); ++b)
                if (sortedBraziers[std::size_t(b)].x < x)
                    hi = b;
            gates.push_back({std::move(cells), x, int(lo), hi, false});
        }
        // Set only for columns with gate cells, so one empty column starts a new gate.
        previousColumn = i;
    }
    return gates;
}
