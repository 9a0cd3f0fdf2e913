#pragma once

#include "tabs/notes/NoteSpans.h"

#include <QList>

// The undo and redo of one note's edits, in the note's own positions, so
// they hold wherever the editor's window over a huge note stands and
// however it was filled since. An edit is where it was made, what it took
// away and what it put there, both in spans: a paste of megabytes, and the
// whole note it replaced, are kept without a copy. Typing goes on the step
// under way while it goes on from where that one ended (letters, and
// Backspace or Delete beside them, as a text editor takes them back); a
// line break ends the step. A paste, a cut, a drop or anything else is a
// step of its own.
class NoteHistory {
public:
    struct Edit {
        qsizetype at = 0;
        NoteSpans removed;
        NoteSpans inserted;
    };

    // What the history keeps at most; past either the oldest steps go, but
    // never the last one, however large.
    static constexpr qsizetype keptSteps = 1000;
    static constexpr qsizetype keptUnits = 32 * 1024 * 1024;

    // An edit made; the steps undone before it can no longer be redone.
    void record(const Edit& edit, bool typing);
    // What is typed next begins a step of its own.
    void close() { open_ = false; }
    void clear();
    // The note changed elsewhere (`change`, made where the last step left
    // it): the steps that lie clear of it stay, moved with it; the first it
    // touches goes, with every step before. Nothing can be redone.
    void changedElsewhere(const Edit& change);

    bool canUndo() const { return !undo_.isEmpty(); }
    bool canRedo() const { return !redo_.isEmpty(); }
    // The edit that takes the last step back, or makes the last one undone
    // again: what the note is to get in place of `removed` at `at`.
    Edit undo();
    Edit redo();

    // The characters the steps keep, both ways.
    qsizetype units() const { return units_; }
    qsizetype steps() const { return undo_.size() + redo_.size(); }

private:
    static qsizetype unitsOf(const Edit& edit) { return edit.removed.size() + edit.inserted.size(); }
    // Whether `edit`, typed, goes on the last step (and puts it there).
    bool joinTyping(const Edit& edit);

    QList<Edit> undo_;
    QList<Edit> redo_;
    qsizetype units_ = 0;
    // The last step takes what is typed next.
    bool open_ = false;
};
