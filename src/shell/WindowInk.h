#pragma once

#include "shell/Contrast.h"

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
    // Dim enough to tell from the primary, bright enough to keep 4.5:1 on the
    // window and on the cards' washes in light and dark palettes alike.
    color.setAlphaF(0.7f);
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
// The palette's link colour, moved from the window's colour until it reads
// on it: a colour scheme that names none leaves Qt's pure blue, 1.6:1 on a
// dark window.
inline QColor link(const QPalette& palette)
{
    return Contrast::against(palette.color(QPalette::Link), palette.color(QPalette::Window));
}
// The coins' orange, moved from the window's colour until prices and counts
// read on it, with a margin for the cards' washes over it (4.5:1 there).
inline QColor orange(const QPalette& palette)
{
    return Contrast::against(QColor(0xF0, 0x8A, 0x24), palette.color(QPalette::Window), 6.5);
}
// One of the panels' signal colours (SystemColors' green for what went
// well, red for what went wrong), made for their dark face: moved from the
// window's colour until it reads on it, with the same margin for the cards'
// washes over it (4.5:1 there).
inline QColor signal(const QColor& color, const QPalette& palette)
{
    return Contrast::against(color, palette.color(QPalette::Window), 6);
}
// A greyed hint in a field (Qt's own placeholder grey is 4:1 on white).
inline void makePlaceholderReadable(QWidget& field)
{
    QPalette colors = field.palette();
    colors.setColor(QPalette::PlaceholderText, secondary(colors));
    field.setPalette(colors);
}
// The primary colour at `opacity`, for the cards' fills.
inline QColor wash(const QPalette& palette, double opacity)
{
    QColor color = primary(palette);
    color.setAlphaF(float(opacity));
    return color;
}

} // namespace WindowInk
