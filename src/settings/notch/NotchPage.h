#pragma once

#include "settings/pages/FormPage.h"
#include "settings/window/SettingsActions.h"

class BoundRow;
class CatCalendar;
class ClipboardHistory;
class Defaults;
class HotKeys;
class Lyrics;
class MusicWatcher;
class ShelfPageToggles;

// The cat window's "Шторка" page: the shelf's tabs, when the tongue hides,
// what comes onto the shelf and when it is cleared, the clipboard history,
// the meeting warning, and the music row's swipe and lyrics. Each control
// is bound to its stored key; where a feature keeps the value in memory, the
// page hands it the change at once.
class NotchPage final : public FormPage {
    Q_OBJECT
public:
    struct Sources {
        Defaults& defaults;
        HotKeys& hotKeys;
        ClipboardHistory& clipboard;
        CatCalendar& calendar;
        Lyrics& lyrics;
        MusicWatcher& music;
    };

    NotchPage(Sources sources, SettingsActions actions, QWidget* parent = nullptr);

    // The bound row of a key, null for a key the page has no row for.
    BoundRow* row(const QString& key) const;
    ShelfPageToggles* tabs() const { return tabs_; }

private:
    ShelfPageToggles* tabs_;
};
