/*
 * Builds the home scene as a window onto a full-width strip: the strip is a child wider than the
 * widget, shifted left, and the widget's edges clip it. The layers are created from back to front,
 * bed, yarn, cat, because later siblings are stacked above earlier ones.
 */
#include "expression/photo/HomeShot.h"

#include "cat/views/BedLayerView.h"
#include "cat/views/HomeCatLayer.h"
#include "cat/views/LayerStack.h"
#include "cat/views/YarnView.h"
#include "expression/photo/CatPhoto.h"

#include <QPainter>

#include <cmath>

HomeShot::HomeShot(CatBrain& brain, CatSpriteSheet* sheet, double stripWidth, double cropX, QWidget* parent)
    : QWidget(parent)
{
    resize(int(CatPhoto::sceneSize.width), int(CatPhoto::sceneSize.height));
    auto* strip = new LayerStack(this);
    // A cropX of 70 puts the strip at x = -70, so its point 70 meets the scene's left edge.
    strip->setGeometry(int(std::lround(-cropX)), 0, int(std::ceil(stripWidth)), height());
    new BedLayerView(brain, false, strip);
    new YarnView(brain, strip);
    new HomeCatLayer(brain, sheet, strip);
}

void HomeShot::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Qt::black);
}
