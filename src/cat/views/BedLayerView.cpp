#include "cat/views/BedLayerView.h"

#include "cat/brain/CatBrain.h"
#include "cat/views/BedArt.h"
#include "cat/views/CatBox.h"

#include <QPainter>

BedLayerView::BedLayerView(CatBrain& brain, bool front, QWidget* parent)
    : CatLayer(brain, parent)
    , front_(front)
{
}

void BedLayerView::paintEvent(QPaintEvent*)
{
    const CatBed bed = brain().bed();
    if (front_ && !brain().inBed())
        return;
    QPainter painter(this);
    const double bottom = height() - CatBox::bottomInset + CatBox::pixel * lowering(bed);
    PixelArt::draw(painter, front_ ? frontRows(bed) : backRows(bed), ::palette(bed), brain().bedX(), bottom,
                   CatBox::pixel);
}
