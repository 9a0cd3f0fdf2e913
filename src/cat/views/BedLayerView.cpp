/*
 * Draws one layer of the brain's current bed; look() and paintEvent() take rows and place from the
 * same helpers, so both work from the same picture.
 */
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

double BedLayerView::bottom() const
{
    // In a layer 100 points high the box stands at 100 - 3 + 2 = 99.
    return height() - CatBox::bottomInset + CatBox::pixel * lowering(brain().bed());
}

PixelRows BedLayerView::rows() const
{
    const CatBed bed = brain().bed();
    if (front_ && !brain().inBed())
        return {};
    return front_ ? frontRows(bed) : backRows(bed);
}

CatLayer::Look BedLayerView::look() const
{
    return {PixelArt::bounds(rows(), brain().bedX(), bottom(), CatBox::pixel),
            {double(int(brain().bed())), brain().bedX()}};
}

void BedLayerView::paintEvent(QPaintEvent* event)
{
    if (!reaches(*event))
        return;
    QPainter painter(this);
    // The :: reaches the bed's colours; a plain palette() would find QWidget's.
    PixelArt::draw(painter, rows(), ::palette(brain().bed()), brain().bedX(), bottom(), CatBox::pixel);
}
