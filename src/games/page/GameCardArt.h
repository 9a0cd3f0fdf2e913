#pragma once

#include "cat/pixel/PixelArt.h"
#include "games/kinds/GameKind.h"

#include <QColor>

#include <array>

// What the games page draws for a kind: its pixel icon and the two ends of
// its card's gradient.
namespace GameCardArt {

struct Icon {
    PixelRows rows;
    PixelInks palette;
};

Icon icon(GameKind kind);
// The light end (top-left) and the dark end (bottom-right) of the card.
std::array<QColor, 2> colors(GameKind kind);

} // namespace GameCardArt
