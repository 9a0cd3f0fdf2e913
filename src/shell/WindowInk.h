#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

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
// Greys a widget's text as the window's secondary lines are.
inline void makeSecondary(QWidget& widget)
{
    QPalette colors = widget.palette();
    colors.setColor(QPalette::WindowText, secondary(colors));
    widget.setPalette(colors);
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
