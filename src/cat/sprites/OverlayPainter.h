#pragma once

#include "cat/sprites/OverlayPixel.h"

#include <QImage>

#include <cstdint>
#include <span>

// The one way overlay pixels are written into a frame: each grid pixel is a
// square of width / 32 image pixels (at least one), moved down by `dy` rows
// (up when negative); squares that leave the 32 × 32 grid are dropped and
// the rest are clipped to the image. Frames of 32 bits a pixel only.
namespace OverlayPainter {

// Each pixel in its palette colour (0xRRGGBB, opaque); index 0 and indices
// beyond the palette leave the frame alone.
void paint(QImage& frame, std::span<const OverlayPixel> pixels, std::span<const std::uint32_t> palette,
           int dy = 0);

// Each pixel cleared to transparent, whatever its index: what a hat hides.
void clear(QImage& frame, std::span<const OverlayPixel> pixels, int dy = 0);

} // namespace OverlayPainter
