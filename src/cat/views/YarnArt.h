#pragma once

#include "cat/pixel/PixelArt.h"

#include <array>

// The yarn ball, 6 × 6 squares; drawn on the tongue, on the desktop and in a game.
namespace YarnArt {

inline constexpr std::array<std::string_view, 6> rows{
    "..KKK.", ".KpPpK", "KPpPpK", "KpPpPK", ".KpPpK", "pKKKK.",
};
inline constexpr std::array<PixelInk, 3> palette{{{'K', 0x222034}, {'p', 0xEC5A82}, {'P', 0xC83260}}};
// Every other turn of the ball swaps its two reds, so it seems to roll.
inline constexpr std::array<PixelInk, 3> turnedPalette{{{'K', 0x222034}, {'p', 0xC83260}, {'P', 0xEC5A82}}};

} // namespace YarnArt
