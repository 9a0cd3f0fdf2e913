/*
 * Keeps the two ends of a thread and repaints it whenever setLine() replaces them.
 */
#include "cat/views/WebLineView.h"

#include <QPainter>

WebLineView::WebLineView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WebLineView::setLine(Point from, Point to)
{
    from_ = from;
    to_ = to;
    update();
}

void WebLineView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A thin thread drawn without smoothing would break into steps.
    painter.setRenderHint(QPainter::Antialiasing);
    // The painter's y grows downward, so y is flipped: in a view 100 high, a point at 30 is
    // painted at 70.
    const QLineF line(from_.x, height() - from_.y, to_.x, height() - to_.y);
    QColor halo(34, 32, 52);
    halo.setAlphaF(0.85f);
    painter.setPen(QPen(halo, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(line);
    // Drawn second, over the 3-wide halo, leaving 0.75 of it on each side.
    painter.setPen(QPen(QColor::fromRgbF(0.93f, 0.93f, 0.96f), 1.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(line);
}
