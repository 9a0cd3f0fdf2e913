#pragma once

#include "platform/core/NamedEnum.h"

#include <array>
#include <string_view>

// When the tongue tucks itself away into the notch: never, only while the
// cat sleeps, or whenever the cat sits idle at home. Stored under
// "tongueMode" by raw value, in this order on the settings page. The last
// raw value is "auto", a C++ keyword, so its case is `automatic`; the case
// names are given by hand and every NAMED_ENUM helper works on them.
enum class TongueMode { always, whenAsleep, automatic };

inline constexpr std::array<std::string_view, 3> TongueMode_caseNames{"always", "whenAsleep", "auto"};
constexpr const auto& enumCaseNames(TongueMode)
{
    return TongueMode_caseNames;
}
