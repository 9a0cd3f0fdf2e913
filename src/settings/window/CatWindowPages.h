#pragma once

#include "settings/window/CatPage.h"
#include "settings/window/SettingsActions.h"
#include "settings/window/SettingsWindow.h"

class CatSpriteSheet;
class QWidget;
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

    explicit CatWindowPages(Services services);

    static bool available(CatPage page);
    // A new view of the page, with fresh view state.
    QWidget* make(CatPage page, const SettingsActions& actions, const SettingsWindow::PageSwitch& openPage,
                  QWidget* parent) const;

private:
    Services services_;
};
