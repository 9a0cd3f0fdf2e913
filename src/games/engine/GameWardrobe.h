#pragma once

#include "shell/WardrobeCases.h"

#include <QDate>

// What the cat wears, read from its settings: the hat a coat imposes wins,
// else the chosen hat while it is in season on `today`, else none.
struct GameWardrobe {
    CatSkin skin = CatSkin::ginger;
    CatHat hat = CatHat::none;
    CatNeck neck = CatNeck::none;

    // The cat as the user dressed it.
    static GameWardrobe chosen(QDate today);
    // The cat a game draws: games use only the plain cat sheet, so a dragon
    // plays in the first coat.
    static GameWardrobe forGame(QDate today);
};
