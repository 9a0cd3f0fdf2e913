#pragma once

#include "games/pixel/PixelSprite.h"

#include <QImage>
#include <QStringList>

#include <array>
#include <cstdint>

// The mini-games' pixel drawings: character rows with their palettes, made
// into images on first use. Every palette outlines in 0x222034. A null image
// means it could not be made; its users then skip drawing it.
namespace GameArt {

const QStringList& mouseRows();
const PixelPalette& mousePalette();
const QStringList& cucumberRows();
const PixelPalette& cucumberPalette();
// A cat's head from the front; its users give the palette ('K' and 'o', 'w').
const QStringList& headRows();
// A trophy cup; its users map 'K' to the outline and 'y' to an entry of cupColors.
const QStringList& cupRows();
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

} // namespace GameArt
