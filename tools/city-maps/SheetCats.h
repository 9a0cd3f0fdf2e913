#pragma once

#include "cat/sprites/CatSpriteSheet.h"
#include "games/engine/GameCat.h"

#include <memory>

// The cat's frames from the real sheet, as the hub serves them to the games.
struct SheetCats {
    std::unique_ptr<CatSpriteSheet> sheet = CatSpriteSheet::load();
    GameCat cats;
    SheetCats()
    {
        cats.sheetFrame = [this](SpriteFrame frame, CatSkin skin, CatHat hat) {
            return sheet ? sheet->image(frame, skin, hat) : QImage();
        };
    }
};
