#pragma once

#include "cat/views/LayerStack.h"

#include <optional>

class CatBrain;
class CatEffectsView;
class CatSpriteSheet;
class CatSpriteView;
class CatWearView;

// The cat at home, back to front: its sprite, its wardrobe, the front of its
// bed and the sign of its mood.
class HomeCatLayer : public LayerStack {
    Q_OBJECT
public:
    HomeCatLayer(CatBrain& brain, CatSpriteSheet* sheet, QWidget* parent = nullptr);

    // The music heard: nothing, or a track playing and whether this is its
    // beat. While a track plays and the cat is calm at home, the cat bobs a
    // point down on each beat and a note swings beside it.
    void setMusic(std::optional<bool> beat);

private:
    void applyMusic();

    CatBrain& brain_;
    CatSpriteView* sprite_;
    CatWearView* wear_;
    CatEffectsView* effects_;
    std::optional<bool> music_;
};
