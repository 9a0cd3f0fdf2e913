#pragma once

#include "cat/views/LayerStack.h"

class CatBrain;
class CatSpriteSheet;

// The cat at home, back to front: its sprite, its wardrobe, the front of its
// bed and the sign of its mood.
class HomeCatLayer : public LayerStack {
    Q_OBJECT
public:
    HomeCatLayer(CatBrain& brain, CatSpriteSheet* sheet, QWidget* parent = nullptr);
};
