#pragma once

#include "system/color/ColorFormat.h"

#include <QImage>
#include <QPoint>
#include <QRect>

class QPainter;

// The loupe as it is drawn: 11 × 11 device pixels of a screen's picture
// round a centre pixel, 10 points each, the centre one framed, its code
// below in the current format; beside the pointer on whichever side has room.
namespace LoupeGlass {

constexpr int span = 11;    // pixels across the loupe
constexpr int zoom = 10;    // points per magnified pixel
constexpr int captionHeight = 18;

// Where the loupe lies for a pointer at `pointer`, within `bounds` (both in
// the same coordinates): 24 points right of and below it, or on the other
// side where there is no room, so the pixel aimed at stays in sight.
QRect box(QPoint pointer, const QRect& bounds);
// Draws the loupe into `box` for the pixel `centre` of `picture`; pixels
// beyond the picture are black.
void paint(QPainter& painter, const QRect& box, const QImage& picture, QPoint centre, ColorFormat format);

} // namespace LoupeGlass
