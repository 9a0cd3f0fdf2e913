#pragma once

#include "games/pixel/PixelSprite.h"

#include <QImage>

// Small pictures from character rows, one pixel per character, drawn by
// their users scaled up without smoothing.
namespace PixelImage {
// Null when there are no rows or no characters in them.
QImage make(const QStringList& rows, const PixelPalette& palette);
} // namespace PixelImage
