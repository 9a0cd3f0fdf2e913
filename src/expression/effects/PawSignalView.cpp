#include "expression/effects/PawSignalView.h"

#include <QPainter>

PawSignalView::PawSignalView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PawSignalView::setPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void PawSignalView::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QRectF(rect()), picture_); // no smooth transform: nearest neighbour
}
