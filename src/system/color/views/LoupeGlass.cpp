/*
 * Holds the loupe's geometry and drawing with no state of its own, so separate windows can show
 * the same loupe. box() fixes the place and size, and paint() expects a rectangle of that size.
 */
#include "system/color/views/LoupeGlass.h"

#include "system/color/ColorPick.h"

#include <QFontDatabase>
#include <QPainter>

namespace {

// The loupe keeps this far from the pointer, so the pixel being aimed at stays visible.
constexpr int offset = 24;

} // namespace

QRect LoupeGlass::box(QPoint pointer, const QRect& bounds)
{
    const int side = span * zoom;
    QRect box(pointer + QPoint(offset, offset), QSize(side, side + captionHeight));
    // Each axis flips on its own. With bounds ending at x 1919 and the pointer at 1800, the box
    // would span 1824 to 1933, so its right edge moves to 1776.
    if (box.right() > bounds.right() + 1)
        box.moveRight(pointer.x() - offset);
    if (box.bottom() > bounds.bottom() + 1)
        box.moveBottom(pointer.y() - offset);
    return box;
}

void LoupeGlass::paint(QPainter& painter, const QRect& box, const QImage& picture, QPoint centre, ColorFormat format)
{
    const QRect glass(box.topLeft(), QSize(span * zoom, span * zoom));
    for (int row = 0; row < span; ++row)
        for (int column = 0; column < span; ++column) {
            // span is odd, so span / 2 = 5 cells lie on each side of the centre.
            const QPoint pixel = centre + QPoint(column - span / 2, row - span / 2);
            const QColor color = picture.valid(pixel) ? QColor(picture.pixel(pixel)) : QColor(Qt::black);
            painter.fillRect(glass.x() + column * zoom, glass.y() + row * zoom, zoom, zoom, color);
        }
    const QRect middle(glass.x() + span / 2 * zoom, glass.y() + span / 2 * zoom, zoom, zoom);
    painter.setPen(QPen(Qt::black, 1));
    // A one-pixel pen draws one pixel beyond the rectangle's width and height. These adjustments
    // put black just outside the cell and white just inside it, visible on light and dark colours
    // alike.
    painter.drawRect(middle.adjusted(-1, -1, 0, 0));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(middle.adjusted(0, 0, -1, -1));

    const QRect caption(box.x(), glass.bottom() + 1, glass.width(), captionHeight);
    painter.fillRect(caption, QColor(0, 0, 0, 230));
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (picture.valid(centre)) {
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSizeF(9);
        painter.setFont(mono);
        painter.setPen(Qt::white);
        painter.drawText(caption, Qt::AlignCenter, ColorPick::text(picture.pixel(centre) & 0xFFFFFF, format));
    }
}
