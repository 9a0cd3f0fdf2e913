#pragma once

#include <QColor>
#include <QPalette>

// The cat window's colours, from the desktop's palette: it is an ordinary
// window and follows the desktop's light or dark look.
namespace WindowInk {

inline QColor primary(const QPalette& palette) { return palette.color(QPalette::WindowText); }
inline QColor secondary(const QPalette& palette)
{
    QColor color = primary(palette);
    color.setAlphaF(0.55f);
    return color;
}
inline QColor accent(const QPalette& palette) { return palette.color(QPalette::Highlight); }
inline QColor orange() { return QColor(0xF0, 0x8A, 0x24); }
// The primary colour at `opacity`, for the cards' fills.
inline QColor wash(const QPalette& palette, double opacity)
{
    QColor color = primary(palette);
    color.setAlphaF(float(opacity));
    return color;
}

} // namespace WindowInk
