#pragma once

#include "settings/window/CatWindowView.h"
#include "settings/window/SettingsActions.h"

class CatSpriteSheet;
class Clock;
class Coins;
class Defaults;
class GameStats;
class Scheduler;

// The pages this build can show in the cat window, and how each is built:
// the wardrobe shop and the games page so far. The other rows stay greyed.
class CatWindowPages {
public:
    struct Services {
        Clock& clock;
        Scheduler& scheduler;
        Defaults& defaults;
        Coins& coins;
        GameStats& games;
        CatSpriteSheet* sprites;
    };

    CatWindowPages(Services services, SettingsActions actions);

    static bool available(CatPage page);
    // A new view of the page, with fresh view state.
    QWidget* make(CatPage page, QWidget* parent) const;

private:
    Services services_;
    SettingsActions actions_;
};
