#pragma once

#include "platform/desktop/ShareServices.h"
#include "shelf/panel/ShelfPageViews.h"
#include "shell/MenuModel.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

// The now-playing music as the panel's frame, music row and swipes use it.
// `hasTrack`, `showRow` and `lyrics` read the music's state; the others
// drive its player and are left unset while there is no player to drive.
struct ShelfMusic {
    std::function<bool()> hasTrack;
    // A track is known and the user has not hidden its row.
    std::function<bool()> showRow;
    // The row is taller while it shows the lyrics.
    std::function<bool()> lyrics;
    // The playback position now, in seconds.
    std::function<double()> position;
    std::function<void(double seconds)> seek;
    std::function<void()> previous;
    std::function<void()> playPause;
    std::function<void()> next;
    // Hides the row for the current track (and lets the panel refit).
    std::function<void()> hideRow;
    std::function<void()> toggleLyrics;
    // Brings a hidden row back.
    std::function<void()> restore;
    // Makes the music row (the subsystem above draws it) in `parent`; the
    // panel places it in its room while `showRow`, and drops it after.
    std::function<QWidget*(QWidget* parent)> row;
};

// What the panel uses of the subsystems above the shelf, handed in by the
// hub: the pages' views, and what the panel's keys do with notes, the
// clipboard history, the colour picker and the day's rewards. A hook left
// unset is a subsystem not there yet: its keys do nothing.
struct ShelfHooks {
    ShelfPageViews pages;
    // The header's action of each page above the shelf, made with the page.
    std::map<ShelfPage, std::function<QWidget*(const ShelfPageContext& context)>> headerActions;

    // --- The card menu
    // "Открыть с помощью" for these files; nothing when no application opens them.
    std::function<std::optional<MenuEntry>(const QList<QUrl>& files)> openWith;
    // "Поделиться" with the desktop's ways to send these.
    std::function<MenuEntry(const ShareItems& items)> share;

    // --- Notes
    // A new note with no text (an existing blank note when there is one).
    std::function<QUuid()> newNote;
    // The text of a note; nothing for a note that is gone.
    std::function<std::optional<QString>(const QUuid& id)> noteText;
    // Removes the notes with no text.
    std::function<void()> dropEmptyNotes;
    std::function<void()> saveNotes;
    // A note was finished: the day's rewards, training and the note quest.
    std::function<void()> noteWritten;

    // --- Clipboard history, by index in its shown order (pinned first)
    std::function<int()> clipCount;
    // Copies the entry back onto the clipboard.
    std::function<void(int index)> copyClip;
    std::function<void(int index)> removeClip;

    // --- Colour picker
    // Picks a colour from the screen (the panel is closed first); while
    // unset, the picker's hot key is not taken at all.
    std::function<void()> sampleColor;
    // Removes the history colour under the pointer; false when none is.
    std::function<bool()> removeHoveredColor;

    // --- Timers: whether the timer engine holds any timer.
    std::function<bool()> hasTimers;
};
