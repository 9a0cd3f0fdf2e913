#pragma once

#include "cat/sprites/OverlayTables.h"
#include "cat/sprites/Wardrobe.h"

#include <functional>
#include <span>

// The wardrobe tables a coat's frames are made with: the glasses place the
// costumes' eyes and masks, the collar their capes, and a hat's erase list
// clears what the hat hides. The program uses the built-in tables; tests hand
// in their own.
struct SpriteTables {
    const OverlayTable* glasses = &NeckTable::glasses;
    const OverlayTable* collar = &NeckTable::collar;
    std::function<std::span<const OverlayPixel>(CatHat hat, int key)> erase = [](CatHat hat, int key) {
        return ::erase(hat, key);
    };
};
