#include "cat/views/HomeCatLayer.h"

#include "cat/views/BedLayerView.h"
#include "cat/views/CatEffectsView.h"
#include "cat/views/CatSpriteView.h"
#include "cat/views/CatWearView.h"

HomeCatLayer::HomeCatLayer(CatBrain& brain, CatSpriteSheet* sheet, QWidget* parent)
    : LayerStack(parent)
{
    new CatSpriteView(brain, sheet, this);
    new CatWearView(brain, this);
    new BedLayerView(brain, true, this);
    new CatEffectsView(brain, this);
}
