/*
 * Paints the yarn ball in one of two palettes, chosen by a flag that setSpin() flips.
 */
#include "cat/yarn/BallView.h"

#include "cat/views/CatBox.h"
#include "cat/views/YarnArt.h"

#include <QPainter>

BallView::BallView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void BallView::setSpin(bool spin)
{
    // Setting the same value again costs no repaint.
    if (spin_ == spin)
        return;
    spin_ = spin;
    update();
}

void BallView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PixelArt::draw(painter, YarnArt::rows, spin_ ? PixelInks(YarnArt::turnedPalette) : YarnArt::palette,
                   width() / 2.0, height(), CatBox::pixel);
}
