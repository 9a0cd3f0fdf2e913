/*
 * Creates the bed view first, so the later effects view stacks above it.
 */
#include "app/HomeCatLayer.h"

#include "cat/views/BedLayerView.h"
#include "cat/views/CatEffectsView.h"

HomeCatLayer::HomeCatLayer(CatBrain& brain, QWidget* parent)
    : LayerStack(parent)
{
    new BedLayerView(brain, true, this);
    new CatEffectsView(brain, this);
}
