#pragma once

#include "platformer/game/CityGame.h"

#include <memory>

// A level built from a fixture map on a 1512 × 982 screen whose notch ends
// 32 points down, its intro page already dismissed.
inline std::unique_ptr<CityGame> cityLevel(int level, MapSections map, bool dismissIntro = true)
{
    auto game = std::make_unique<CityGame>(level, std::move(map));
    game->screen = QSizeF(1512, 982);
    game->notch = QRectF(656, 0, 200, 32);
    game->setup();
    if (dismissIntro)
        game->introOn = false;
    return game;
}

// Floor along row 11 of a 12-row section 40 cells wide, the start at the
// left and the exit at the right; no objects.
inline MapSection plainSection()
{
    return {
        "........................................", "........................................",
        "........................................", "........................................",
        "........................................", "........................................",
        "........................................", "........................................",
        "........................................", "........................................",
        ".S....................................E.", "########################################",
    };
}

// The hero alone, standing with his feet at `bottom` (the floor of row 11 by
// default).
inline void standAt(CityGame& game, double x, double bottom = 176, double facing = 1)
{
    game.hero = Hero{};
    game.hero.x = x;
    game.hero.y = bottom - 13;
    game.hero.onGround = true;
    game.hero.facing = facing;
}

// The popups shown and then the messages waiting their turn, in order.
inline std::vector<Popup> popupsInTurn(const CityGame& game)
{
    std::vector<Popup> all = game.popups;
    all.insert(all.end(), game.waitingMessages.begin(), game.waitingMessages.end());
    return all;
}
