#pragma once

#include "settings/window/CatPage.h"
#include "settings/window/SettingsActions.h"

class CatSpriteSheet;
class QWidget;
class Clock;
class Coins;
class Defaults;
class GameStats;
class HotKeys;
class Scheduler;
class Workspace;

// The pages this build can show in the cat window, and how each is built:
// the wardrobe shop, the games page, the guide and the about page so far.
// The other rows stay greyed.
class CatWindowPages {
public:
    struct Services {
        Clock& clock;
        Scheduler& scheduler;
        Defaults& defaults;
        Coins& coins;
        GameStats& games;
        CatSpriteSheet* sprites;
        // The guide's note key; the about page's log and licence notices.
        HotKeys& hotKeys;
        Workspace& workspace;
    };

    explicit CatWindowPages(Services services);

    static bool available(CatPage page);
    // A new view of the page, with fresh view state.
    QWidget* make(CatPage page, const SettingsActions& actions, QWidget* parent) const;

private:
    Services services_;
};
