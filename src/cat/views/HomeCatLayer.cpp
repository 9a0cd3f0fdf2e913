#include "cat/views/HomeCatLayer.h"

#include "cat/brain/CatBrain.h"
#include "cat/views/BedLayerView.h"
#include "cat/views/CatEffectsView.h"
#include "cat/views/CatSpriteView.h"
#include "cat/views/CatWearView.h"
#include "system/music/MusicState.h"

HomeCatLayer::HomeCatLayer(CatBrain& brain, CatSpriteSheet* sheet, QWidget* parent)
    : LayerStack(parent)
    , brain_(brain)
    , sprite_(new CatSpriteView(brain, sheet, this))
    , wear_(new CatWearView(brain, this))
{
    new BedLayerView(brain, true, this);
    effects_ = new CatEffectsView(brain, this);
}

void HomeCatLayer::follow(const MusicState& music)
{
    music_ = &music;
    connect(&music, &MusicState::changed, this, &HomeCatLayer::applyMusic);
    connect(&music, &MusicState::beatChanged, this, &HomeCatLayer::applyMusic);
    connect(&brain_, &CatBrain::changed, this, &HomeCatLayer::applyMusic);
    applyMusic();
}

void HomeCatLayer::applyMusic()
{
    const bool dancing = music_ && music_->playing() && brain_.isCalmAtHome();
    const double bob = dancing && music_->beat() ? 1 : 0;
    sprite_->setBob(bob);
    wear_->setBob(bob);
    effects_->setBeat(dancing ? std::optional<bool>(music_->beat()) : std::nullopt);
}
