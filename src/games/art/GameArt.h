#pragma once

#include "cat/pixel/PixelArt.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <string_view>

// The mini-games' pixel drawings: character rows with their palettes, made
// into images on first use. Every palette outlines in 0x222034. A null image
// means it could not be made; its users then skip drawing it.
namespace GameArt {

inline constexpr std::uint32_t outline = 0x222034;

// One row a line, so each drawing reads as the picture it is.
// clang-format off
// The first five rows are a character short: the image's last column is
// transparent there.
inline constexpr std::array<std::string_view, 10> mouseRows{
    "...........KK...",
    "..........KppK..",
    "......KKKKKpgK..",
    "....KKggggggggK.",
    "...KgggggggggKgK",
    "..KgggggggggggggK",
    "KKKggwwggggggggpK",
    "K..KgwwwgggggKKK.",
    "....KKKKKKKKK....",
    ".....KgK..KgK....",
};
inline constexpr std::array<PixelInk, 4> mousePalette{
    {{'K', outline}, {'g', 0xAAACBE}, {'w', 0xDCDEE8}, {'p', 0xF096AA}}};

inline constexpr std::array<std::string_view, 11> cucumberRows{
    "..KKKK..",
    ".KgGgGK.",
    "KgGgGgGK",
    "KGgGgGgK",
    "KgGgGgGK",
    "KGgGgGgK",
    "KgGgGgGK",
    "KGgGgGgK",
    "KgGgGgGK",
    ".KGgGgK.",
    "..KKKK..",
};
inline constexpr std::array<PixelInk, 3> cucumberPalette{{{'K', outline}, {'g', 0x5AAA50}, {'G', 0x3C823C}}};

// Facing left, tail on the right.
inline constexpr std::array<std::string_view, 6> fishRows{
    "..KKKKK...",
    ".KbbbbbK.K",
    "KbwKbbbbKb",
    "KbbbbbbbbK",
    ".KbbbbbK.b",
    "..KKKKK..K",
};
inline constexpr std::array<PixelInk, 3> fishPalette{{{'K', outline}, {'b', 0x5AB4F0}, {'w', 0xFAFAFA}}};

// A cat's head from the front; its users give the palette ('K' and 'o', 'w').
inline constexpr std::array<std::string_view, 9> headRows{
    "K......K",
    "KK....KK",
    "KoK..KoK",
    "KooKKooK",
    "KooooooK",
    "KoKooKoK",
    "KooooooK",
    ".KoowoK.",
    "..KKKK..",
};

// A trophy cup; its users map 'K' to the outline and 'y' to an entry of cupColors.
inline constexpr std::array<std::string_view, 12> cupRows{
    "KKKKKKKKKKK",
    "KyKyyyyyKyK",
    "KyKyyyyyKyK",
    ".KKyyyyyKK.",
    "..KyyyyyK..",
    "...KyyyK...",
    "....KyK....",
    "....KyK....",
    "...KyyyK...",
    "..KKKKKKK..",
    ".KyyyyyyyK.",
    ".KKKKKKKKK.",
};
// clang-format on

// The cup's metal for medal 1, 2, 3: bronze, silver, gold.
inline constexpr std::array<std::uint32_t, 3> cupColors{0xCD8040, 0xC8CCD4, 0xFAC832};

const QImage& mouse();     // 17 × 10, facing right
const QImage& cucumber();  // 8 × 11
const QImage& vacuum();    // 12 × 10
const QImage& box();       // 10 × 7
const QImage& butterfly(); // 7 × 6
const QImage& fish();      // 10 × 6, facing left
const QImage& bone();      // 10 × 6
const QImage& sock();      // 6 × 8
const QImage& paw();       // 7 × 10
const QImage& yarn();      // 6 × 6, the cat's own yarn ball
// The trophy in the metal of medal 1, 2 or 3 (11 × 12); null for any other number.
const QImage& cup(int medal);

} // namespace GameArt
