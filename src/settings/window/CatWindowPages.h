#pragma once

#include "settings/window/CatPage.h"
#include "settings/window/SettingsActions.h"
#include "settings/window/SettingsWindow.h"

class AlertSounds;
class CatCalendar;
class CatSpriteSheet;
class CatTimer;
class ClipboardHistory;
class HotKeys;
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
class Scheduler;

// The pages this build can show in the cat window, and how each is built:
// all but the guide and about pages so far. The other rows stay greyed.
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
        HotKeys& hotKeys;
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
