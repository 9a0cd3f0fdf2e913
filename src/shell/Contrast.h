#pragma once

#include <QColor>

// The WCAG contrast of two colours, and a colour moved just far enough from
// another for text to read on it.
namespace Contrast {

// The least contrast of body text with what is behind it.
constexpr double body = 4.5;

// From 1 (the same) to 21 (black on white); alpha is ignored.
double ratio(const QColor& a, const QColor& b);
// `color` with its lightness moved away from `other` (darker where `other` is
// the lighter of the two, else lighter) until their contrast is `least`;
// `color` itself when it is already.
QColor against(const QColor& color, const QColor& other, double least = body);

} // namespace Contrast
