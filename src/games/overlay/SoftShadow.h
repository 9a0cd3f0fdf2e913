#pragma once

#include <QColor>
#include <QImage>
#include <QSizeF>

// Soft shadows for the games' cards: the shape's coverage blurred and
// tinted, made once per size and kept by its user.
namespace SoftShadow {

// A rounded rectangle's shadow: the picture is the shape grown by `blur` on
// every side, so it is drawn at the shape's top-left minus `blur` (plus the
// shadow's offset).
QImage roundedRect(QSizeF size, double cornerRadius, double blur, const QColor& color);
// The coverage of `mask` (its alpha) blurred over `radius` pixels and tinted;
// the picture keeps the mask's size, so the mask needs room round its shape.
QImage blurred(const QImage& mask, int radius, const QColor& color);

} // namespace SoftShadow
