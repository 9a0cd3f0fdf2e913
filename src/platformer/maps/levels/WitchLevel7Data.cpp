#include "platformer/maps/CityLevels.h"

// The rows are not written yet: the figures checker lists the level as missing.
const MapSections& WitchLevel7Data::sections()
{
    static const MapSections stored;
    return stored;
}
