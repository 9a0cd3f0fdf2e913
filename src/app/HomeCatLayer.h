#pragma once

#include "cat/views/LayerStack.h"

class CatBrain;

// The cat at home, back to front: its sprite, its wardrobe, the front of its
// bed and the sign of its mood.
class HomeCatLayer : public LayerStack {
    Q_OBJECT
public:
    explicit HomeCatLayer(CatBrain& brain, QWidget* parent = nullptr);
};
