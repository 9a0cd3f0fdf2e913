/*
 * Keeps the highest footing the hero stood on in each column, gathered tick by tick in watch() and
 * searched by stoodNear() over a span cut to the map's edges.
 */
#include "RunHeights.h"

#include "platformer/game/CityGame.h"

#include <algorithm>
#include <cmath>

RunHeights::RunHeights(int floorRow, int cols)
    : floorRow_(floorRow)
{
    stood.cells.assign(std::size_t(std::max(cols, 0)), 0);
}

void RunHeights::watch(const CityGame& game)
{
    const Hero& h = game.hero;
    if (game.introOn || game.outroOn || h.dead > 0 || !h.onGround)
        return;
    const int col = int(std::floor(h.cx() / 16));
    if (col < 0 || col >= int(stood.cells.size()))
        return;
    // With floorRow 12 the floor lies at 192, so feet at 144 give 48 / 16 = 3 cells; footing under
    // the floor counts as 0.
    const int height = std::max(int(std::lround((16.0 * floorRow_ - h.bottom()) / 16)), 0);
    if (!first)
        first = height;
    int& cell = stood.cells[std::size_t(col)];
    cell = std::max(cell, height);
}

bool RunHeights::stoodNear(int col, int reach, int height) const
{
    for (int c = std::max(col - reach, 0); c <= std::min(col + reach, int(stood.cells.size()) - 1); ++c)
        if (stood.cells[std::size_t(c)] >= height)
            return true;
    return false;
}
