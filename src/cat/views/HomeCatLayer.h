#pragma once

#include "cat/views/LayerStack.h"

#include <QPointer>

class CatBrain;
class CatEffectsView;
class CatSpriteSheet;
class CatSpriteView;
class CatWearView;
class MusicState;

// The cat at home, back to front: its sprite, its wardrobe, the front of its
// bed and the sign of its mood.
class HomeCatLayer : public LayerStack {
    Q_OBJECT
public:
    HomeCatLayer(CatBrain& brain, CatSpriteSheet* sheet, QWidget* parent = nullptr);

    // While a track plays and the cat is calm at home, the cat bobs a point
    // down on each beat and a note swings beside it.
    void follow(const MusicState& music);

private:
    void applyMusic();

    CatBrain& brain_;
    CatSpriteView* sprite_;
    CatWearView* wear_;
    CatEffectsView* effects_;
    QPointer<const MusicState> music_;
};
