#pragma once

#include "platformer/game/CityRecords.h"

#include <cstdint>
#include <vector>

namespace MapGates {
// The frozen gates of a tile grid: adjacent columns holding gate cells make
// one gate, and each gate is melted by the braziers (sorted by x) between the
// previous gate and itself, indexes lo ... hi.
std::vector<Gate> build(const std::vector<std::uint8_t>& tiles, int colsN, int rowsN,
                        const std::vector<Brazier>& sortedBraziers);
} // namespace MapGates
