#pragma once

#include "settings/window/CatPage.h"

#include <QColor>
#include <QImage>
#include <QPoint>

// A sidebar icon drawn from character rows on a canvas of 12 × 12 cells. A
// cell is a whole number of device pixels (the design's 1.5 points: 2 pixels
// at scale 1, 3 at scale 2), so every cell is sharp; the picture is centred
// in whole cells.
namespace PixelIcon {

constexpr int canvasCells = 12;

// Device pixels per cell at this device-pixel ratio.
int cellPixels(qreal dpr);
// The icon's side in points at this ratio: 24 at scale 1, 18 at scale 2.
qreal side(qreal dpr);
// Where the picture's top-left cell sits on the canvas, in cells: centred,
// halves rounded away from zero; the first row's length sets the width.
QPoint origin(const PixelPicture& picture);
// The icon: body cells in `foreground`; accent cells in `foreground` too when
// selected, else in the accent colour (`foreground` without one). Transparent
// elsewhere; carries `dpr`.
QImage image(const PixelPicture& picture, bool selected, const QColor& foreground, qreal dpr);

} // namespace PixelIcon
