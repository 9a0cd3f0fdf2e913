#include "cat/views/YarnView.h"

#include "cat/brain/CatBrain.h"
#include "cat/views/CatBox.h"
#include "cat/views/YarnArt.h"

#include <QPainter>

YarnView::YarnView(CatBrain& brain, QWidget* parent)
    : CatLayer(brain, parent)
{
}

void YarnView::paintEvent(QPaintEvent*)
{
    const std::optional<double> ballX = brain().ballX();
    if (!ballX)
        return;
    QPainter painter(this);
    const bool turned = brain().ballSpin() % 2 != 0;
    PixelArt::draw(painter, YarnArt::rows, turned ? PixelInks(YarnArt::turnedPalette) : YarnArt::palette,
                   *ballX, height() - CatBox::bottomInset, CatBox::pixel);
}
