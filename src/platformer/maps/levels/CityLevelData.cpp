#include "platformer/maps/CityLevelData.h"

// The rows are not written yet: the figures checker lists the level as missing.
const MapSections& CityLevelData::sections()
{
    static const MapSections stored;
    return stored;
}
