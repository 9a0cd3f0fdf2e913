#include "cat/views/CatLayer.h"

#include "cat/brain/CatBrain.h"

CatLayer::CatLayer(CatBrain& brain, QWidget* parent)
    : QWidget(parent)
    , brain_(brain)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&brain, &CatBrain::changed, this, qOverload<>(&QWidget::update));
}
