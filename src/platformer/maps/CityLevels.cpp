/*
 * Finds a level's map, or the name of the namespace holding it, by the level's number. Both
 * lookups index one constant table, so a level's place in that table is its number. A number
 * outside the table gives an empty result rather than an error.
 */
#include "platformer/maps/CityLevels.h"

#include "platformer/maps/CityLevelData.h"

#include <array>

namespace {
// The map is held as a function to call, so building the table builds no map.
struct StoredLevel {
    const char* name;
    const MapSections& (*sections)();
};

// Order matters: 0 to 6 are the City maps, 7 to 13 Witch, 14 to 20 Guard, 21 to 27 Dragon. An
// entry too few would leave a null function at the end.
constexpr std::array<StoredLevel, CityLevels::count> stored{{
    {"CityLevelData", CityLevelData::sections},     {"CityLevel2Data", CityLevel2Data::sections},
    {"CityLevel3Data", CityLevel3Data::sections},   {"CityLevel4Data", CityLevel4Data::sections},
    {"CityLevel5Data", CityLevel5Data::sections},   {"CityLevel6Data", CityLevel6Data::sections},
    {"CityLevel7Data", CityLevel7Data::sections},   {"WitchLevel1Data", WitchLevel1Data::sections},
    {"WitchLevel2Data", WitchLevel2Data::sections}, {"WitchLevel3Data", WitchLevel3Data::sections},
    {"WitchLevel4Data", WitchLevel4Data::sections}, {"WitchLevel5Data", WitchLevel5Data::sections},
    {"WitchLevel6Data", WitchLevel6Data::sections}, {"WitchLevel7Data", WitchLevel7Data::sections},
    {"GuardLevel1Data", GuardLevel1Data::sections}, {"GuardLevel2Data", GuardLevel2Data::sections},
    {"GuardLevel3Data", GuardLevel3Data::sections}, {"GuardLevel4Data", GuardLevel4Data::sections},
    {"GuardLevel5Data", GuardLevel5Data::sections}, {"GuardLevel6Data", GuardLevel6Data::sections},
    {"GuardLevel7Data", GuardLevel7Data::sections}, {"DragonLevel1Data", DragonLevel1Data::sections},
    {"DragonLevel2Data", DragonLevel2Data::sections}, {"DragonLevel3Data", DragonLevel3Data::sections},
    {"DragonLevel4Data", DragonLevel4Data::sections}, {"DragonLevel5Data", DragonLevel5Data::sections},
    {"DragonLevel6Data", DragonLevel6Data::sections}, {"DragonLevel7Data", DragonLevel7Data::sections},
}};
} // namespace

const MapSections& CityLevels::sections(int level)
{
    // Static, because the caller receives a reference that must outlive this call.
    static const MapSections none;
    return level >= 0 && level < count ? stored[std::size_t(level)].sections() : none;
}

QString CityLevels::namespaceName(int level)
{
    return level >= 0 && level < count ? QString::fromLatin1(stored[std::size_t(level)].name) : QString();
}
