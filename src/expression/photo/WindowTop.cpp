/*
 * Paints a plain window top in layers: the light body over the whole widget, then the darker title
 * bar, its top edge and the buttons, each covering what was drawn before.
 */
#include "expression/photo/WindowTop.h"

#include <QPainter>

#include <array>

WindowTop::WindowTop(QWidget* parent)
    : QWidget(parent)
{
}

void WindowTop::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double w = width();
    painter.fillRect(rect(), QColor::fromRgbF(0.93f, 0.93f, 0.93f));
    painter.fillRect(QRectF(0, 0, w, 14), QColor::fromRgbF(0.85f, 0.85f, 0.85f));
    // Half a point becomes 2 whole pixels at the photo's scale of 4.
    painter.fillRect(QRectF(0, 0, w, 0.5), QColor::fromRgbF(0.6f, 0.6f, 0.6f));
    // Close, minimise and zoom.
    const std::array<QColor, 3> buttons{QColor::fromRgbF(1.0f, 0.37f, 0.34f), QColor::fromRgbF(1.0f, 0.74f, 0.18f),
                                        QColor::fromRgbF(0.16f, 0.79f, 0.25f)};
    // Turned on only now, for the circles; the rectangles before it are drawn without it.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        painter.setBrush(buttons[i]);
        // The circles start at x 8, 18 and 28; 4 points above and below their 6 centre them in the
        // 14-point bar.
        painter.drawEllipse(QRectF(8 + 10.0 * double(i), 4, 6, 6));
    }
}
