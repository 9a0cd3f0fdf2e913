#pragma once

#include "platformer/maps/MapSections.h"

#include <QString>

// Each level's map lives in a namespace of its own, one source file each.
// A level whose rows are not written yet has no sections.
namespace CityLevel2Data { const MapSections& sections(); }
namespace CityLevel3Data { const MapSections& sections(); }
namespace CityLevel4Data { const MapSections& sections(); }
namespace CityLevel5Data { const MapSections& sections(); }
namespace CityLevel6Data { const MapSections& sections(); }
namespace CityLevel7Data { const MapSections& sections(); }
namespace WitchLevel1Data { const MapSections& sections(); }
namespace WitchLevel2Data { const MapSections& sections(); }
namespace WitchLevel3Data { const MapSections& sections(); }
namespace WitchLevel4Data { const MapSections& sections(); }
namespace WitchLevel5Data { const MapSections& sections(); }
namespace WitchLevel6Data { const MapSections& sections(); }
namespace WitchLevel7Data { const MapSections& sections(); }
namespace GuardLevel1Data { const MapSections& sections(); }
namespace GuardLevel2Data { const MapSections& sections(); }
namespace GuardLevel3Data { const MapSections& sections(); }
namespace GuardLevel4Data { const MapSections& sections(); }
namespace GuardLevel5Data { const MapSections& sections(); }
namespace GuardLevel6Data { const MapSections& sections(); }
namespace GuardLevel7Data { const MapSections& sections(); }
namespace DragonLevel1Data { const MapSections& sections(); }
namespace DragonLevel2Data { const MapSections& sections(); }
namespace DragonLevel3Data { const MapSections& sections(); }
namespace DragonLevel4Data { const MapSections& sections(); }
namespace DragonLevel5Data { const MapSections& sections(); }
namespace DragonLevel6Data { const MapSections& sections(); }
namespace DragonLevel7Data { const MapSections& sections(); }

namespace CityLevels {
inline constexpr int count = 28;
// The stored sections of level 0 ... 27; none for another number.
const MapSections& sections(int level);
// The namespace that holds the level's map.
QString namespaceName(int level);
} // namespace CityLevels
