/*
 * Paints one flame frame from the stored points and colours. Only setFrameNo() asks for a repaint,
 * so callers set the other values before it.
 */
#include "expression/effects/FireBreathView.h"

#include <QPainter>

FireBreathView::FireBreathView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FireBreathView::setFrameNo(int frameNo)
{
    frameNo_ = frameNo;
    update();
}

void FireBreathView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double h = height();
    forEachSquare(from_, to_, frameNo_, colors_, [&](Point at, const QColor& color, int) {
        painter.fillRect(EffectSquares::snapped(at, origin_, h), color);
    });
}
