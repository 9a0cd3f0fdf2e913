/*
 * Combines the saved coat, hat and neckwear into one outfit.
 */
#include "games/engine/GameWardrobe.h"

#include "cat/sprites/Wardrobe.h"
#include "shell/CatSettings.h"

GameWardrobe GameWardrobe::chosen(QDate today)
{
    const CatSkin skin = CatSettings::skin();
    const CatHat pick = CatSettings::hat();
    const CatHat hat = forcedHat(skin).value_or(isAvailable(pick, today) ? pick : CatHat::none);
    return {skin, hat, CatSettings::neck()};
}

GameWardrobe GameWardrobe::forGame(QDate today)
{
    GameWardrobe wardrobe = chosen(today);
    // Swapped only after the hat is settled, so a hat imposed by the original coat stays on.
    if (isDragon(wardrobe.skin))
        wardrobe.skin = CatSkin::ginger;
    return wardrobe;
}
