#pragma once

#include "shell/WardrobeCases.h"

#include <cstdint>
#include <span>

// The colours the cat sheet is drawn in (0xRRGGBB). Every coat but the
// dragons is made from that one sheet by swapping these colours exactly.
namespace SheetColor {
inline constexpr std::uint32_t coat = 0xCF651D;
inline constexpr std::uint32_t shade = 0xBE5D1B;
inline constexpr std::uint32_t light = 0xDF7126;
inline constexpr std::uint32_t belly = 0xD8BBA7;
// Also the pupils the costumes find inside the glasses' lenses.
inline constexpr std::uint32_t outline = 0x222034;

// Costumes are painted only over fur.
constexpr bool isFur(std::uint32_t color)
{
    return color == coat || color == shade || color == light || color == belly;
}
} // namespace SheetColor

struct ColorSwap {
    std::uint32_t from;
    std::uint32_t to;
};

// The coat's colour swaps over the sheet colours; empty for ginger (the
// sheet's own colours) and the dragons (sheets of their own).
std::span<const ColorSwap> palette(CatSkin skin);

// What a sheet colour becomes in the coat: its swap, or the colour itself.
std::uint32_t coatColor(CatSkin skin, std::uint32_t sheetColor);
