/*
 * Turns the cat sheet's drawing colours into those of a chosen coat. Each coat has a constant,
 * possibly empty, list of swaps; one table leads from the coat's enum value to its list, and
 * single-colour look-ups scan that list for an exact match. A colour with no swap passes through
 * unchanged.
 */
#include "cat/sprites/CoatPalette.h"

#include <array>

namespace {

using namespace SheetColor;

constexpr ColorSwap gray[] = {{coat, 0x848692}, {shade, 0x6E707E}, {light, 0x9C9EAA}, {belly, 0xDEDEE4}};
constexpr ColorSwap cream[] = {{coat, 0xE8BA80}, {shade, 0xD6A66C}, {light, 0xF4CA92}, {belly, 0xFAECD6}};
constexpr ColorSwap white[] = {{coat, 0xECEAE8}, {shade, 0xCECCD4}, {light, 0xFAFAF8}, {belly, 0xFFECEC}};
constexpr ColorSwap chocolate[] = {{coat, 0x7A4A30}, {shade, 0x663C28}, {light, 0x8E5A3C}, {belly, 0xD6BAA0}};
constexpr ColorSwap blue[] = {{coat, 0x6E809E}, {shade, 0x5C6C8C}, {light, 0x8496B4}, {belly, 0xD2DAE8}};
constexpr ColorSwap gingerWhite[] = {{belly, 0xFAF8F5}};
constexpr ColorSwap grayWhite[] = {{coat, 0x848692}, {shade, 0x6E707E}, {light, 0x9C9EAA}, {belly, 0xFAF8F5}};
constexpr ColorSwap hero[] = {{coat, 0x7A1E2E}, {shade, 0x5E1522}, {light, 0x96303E}, {belly, 0x9EA0AC}};
constexpr ColorSwap witch[] = {{coat, 0x4A3E5E}, {shade, 0x3C3250}, {light, 0x5E5076}, {belly, 0x8A7AA8}};
constexpr ColorSwap guardian[] = {
    {coat, 0x2E2E3C}, {shade, 0x242432}, {light, 0x3E3E50}, {belly, 0x5A5A6E}, {outline, 0xE6E8F0}};

// Ginger and the dragons keep the colours of their sheets.
constexpr std::span<const ColorSwap> none;

// By coat, in case order.
constexpr std::array<std::span<const ColorSwap>, caseCount<CatSkin>()> palettes{
    none,      gray, cream, white,    chocolate, blue, gingerWhite,
    grayWhite, hero, witch, guardian, none,      none, none};

} // namespace

std::span<const ColorSwap> palette(CatSkin skin)
{
    // The index is not checked: `skin` must be a real case, and its number must match its place in
    // the table.
    return palettes[static_cast<std::size_t>(skin)];
}

std::uint32_t coatColor(CatSkin skin, std::uint32_t sheetColor)
{
    // For gingerWhite the belly 0xD8BBA7 becomes 0xFAF8F5, while the coat 0xCF651D has no entry
    // and comes back as it is.
    for (const ColorSwap& swap : palette(skin)) {
        if (swap.from == sheetColor)
            return swap.to;
    }
    return sheetColor;
}
