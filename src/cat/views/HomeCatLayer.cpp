/*
 * Stacks the layers of the cat at home and passes the music on to them, so sprite and wardrobe bob
 * together while the note follows the same beat.
 */
#include "cat/views/HomeCatLayer.h"

#include "cat/brain/CatBrain.h"
#include "cat/views/BedLayerView.h"
#include "cat/views/CatEffectsView.h"
#include "cat/views/CatSpriteView.h"
#include "cat/views/CatWearView.h"

HomeCatLayer::HomeCatLayer(CatBrain& brain, CatSpriteSheet* sheet, QWidget* parent)
    : LayerStack(parent)
    , brain_(brain)
    , sprite_(new CatSpriteView(brain, sheet, this))
    , wear_(new CatWearView(brain, this))
{
    // Creation order is stacking order, so the bed's front covers the sprite and wardrobe, and the
    // mood sign lies above it.
    new BedLayerView(brain, true, this);
    effects_ = new CatEffectsView(brain, this);
    connect(&brain_, &CatBrain::changed, this, &HomeCatLayer::applyMusic);
}

void HomeCatLayer::setMusic(std::optional<bool> beat)
{
    music_ = beat;
    applyMusic();
}

// Also runs on brain changes, so a cat no longer calm at home loses its bob and note without
// waiting for a beat.
void HomeCatLayer::applyMusic()
{
    const bool dancing = music_ && brain_.isCalmAtHome();
    const double bob = dancing && *music_ ? 1 : 0;
    sprite_->setBob(bob);
    wear_->setBob(bob);
    effects_->setBeat(dancing ? music_ : std::nullopt);
}
