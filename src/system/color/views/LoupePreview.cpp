/*
 * Paints the loupe alone in a window exactly its size, from pixels handed over once; nothing here
 * changes after construction, so it does not follow the pointer.
 */
#include "system/color/views/LoupePreview.h"

#include "system/color/views/LoupeGlass.h"

#include <QPainter>
#include <QScreen>

// Bypassing the window manager keeps it from placing or decorating the window.
LoupePreview::LoupePreview(QScreen& screen, QPoint pointer, QImage pixels, QPoint centre, ColorFormat format)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint |
                           Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
    , pixels_(std::move(pixels))
    , centre_(centre)
    , format_(format)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(QStringLiteral("Kestrova"));
    setScreen(&screen);
    // The same box() as the overlay uses, here in desktop coordinates.
    setGeometry(LoupeGlass::box(pointer, screen.geometry()));
}

void LoupePreview::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // What lies under the caption is not known here: it is drawn on black.
    painter.fillRect(rect(), Qt::black);
    LoupeGlass::paint(painter, rect(), pixels_, centre_, format_);
}
