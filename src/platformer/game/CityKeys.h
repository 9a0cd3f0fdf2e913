#pragma once

#include "platform/input/KeyCodes.h"

#include <QSet>

#include <algorithm>
#include <array>

// The platformer's keys, shared by its levels and its map: arrows or WASD to
// move, Space or Z (or up) to jump, X, J or C to act.
namespace CityKeys {

inline constexpr std::array left{KeyCode::leftArrow, KeyCode::a};
inline constexpr std::array right{KeyCode::rightArrow, KeyCode::d};
inline constexpr std::array down{KeyCode::downArrow, KeyCode::s};
inline constexpr std::array up{KeyCode::upArrow, KeyCode::w};
inline constexpr std::array jump{KeyCode::space, KeyCode::z, KeyCode::upArrow, KeyCode::w};
inline constexpr std::array action{KeyCode::x, KeyCode::j, KeyCode::c};
// What enters a level on the map: a jump or an action key, but not up, which changes the chapter.
inline constexpr std::array enter{KeyCode::z, KeyCode::x, KeyCode::c, KeyCode::j, KeyCode::space};

template <std::size_t N>
bool any(const QSet<int>& keys, const std::array<int, N>& group)
{
    return std::ranges::any_of(group, [&keys](int code) { return keys.contains(code); });
}

} // namespace CityKeys
