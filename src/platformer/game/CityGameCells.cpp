#include "platformer/game/CityGame.h"

#include <algorithm>

void CityGame::clearCell(int col, int row)
{
    const std::size_t cell = std::size_t(row) * std::size_t(colsN) + std::size_t(col);
    tiles[cell] = 0;
    tileArt[cell] = -1;
    const int x0 = std::max(0, 16 * col);
    const int y0 = std::max(0, 16 * row);
    const int x1 = std::min(levelArt.w, 16 * col + 16);
    const int y1 = std::min(levelArt.h, 16 * row + 16);
    for (int y = y0; y < y1; ++y)
        std::fill_n(levelArt.data.begin() + std::ptrdiff_t(y) * levelArt.w + x0, std::max(0, x1 - x0), 0);
    refreshRows(row);
}

void CityGame::refreshRows(int row)
{
    const int y1 = std::min({levelArt.h, int(levelSpans.size()), 16 * row + 16});
    for (int y = std::max(0, 16 * row); y < y1; ++y)
        levelSpans[std::size_t(y)] = levelArt.rowSpans(y);
}
