#include "games/engine/PixelFrameView.h"

#include <QPainter>

PixelFrameView::PixelFrameView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PixelFrameView::setFrame(const QImage& frame)
{
    frame_ = frame;
    update();
}

void PixelFrameView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!frame_.isNull())
        painter.drawImage(QRectF(rect()), frame_); // no smooth transform: nearest neighbour
    // The border lies inside the bounds, over the frame's edge.
    painter.setPen(QPen(QColor::fromRgbF(0.3f, 0.3f, 0.3f), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}
