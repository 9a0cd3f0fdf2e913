#pragma once

#include "settings/window/CatPage.h"
#include "settings/window/SettingsActions.h"
#include "settings/window/SettingsWindow.h"

class AlertSounds;
class CatCalendar;
class CatSpriteSheet;
class CatTimer;
class ClipboardHistory;
class Lyrics;
class MusicWatcher;
class Permissions;
class SoundPlayer;
class Training;
class QWidget;
class Clock;
class Coins;
class Defaults;
class GameStats;
class HotKeys;
class Scheduler;
class Workspace;

// The pages this build can show in the cat window, and how each is built.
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
        Training& training;
        // The guide's and the pages' note key; the about page's log and licence notices.
        HotKeys& hotKeys;
        Workspace& workspace;
        Permissions& permissions;
        ClipboardHistory& clipboard;
        CatCalendar& calendar;
        Lyrics& lyrics;
        MusicWatcher& music;
        // Null where the hub has none: the sound page then only writes its keys.
        SoundPlayer* sounds = nullptr;
        CatTimer* timers = nullptr;
        AlertSounds* alerts = nullptr;
    };

    explicit CatWindowPages(Services services);

    static bool available(CatPage page);
    // A new view of the page, with fresh view state.
    QWidget* make(CatPage page, const SettingsActions& actions, const SettingsWindow::PageSwitch& openPage,
                  QWidget* parent) const;

private:
    Services services_;
};
