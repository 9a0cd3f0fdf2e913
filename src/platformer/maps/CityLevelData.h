#pragma once

#include "platformer/maps/MapSections.h"

#include <QStringList>

namespace CityLevelData {
// The 15 map rows of the sections joined in order. A section of fewer rows
// repeats its last row downward, so its bottom terrain and pits reach the
// map's floor; a short row is padded with '.' to its section's first row.
QStringList rows(const MapSections& sections);
const MapSections& sections();
} // namespace CityLevelData
