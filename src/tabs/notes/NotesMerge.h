#pragma once

#include "tabs/notes/CatNote.h"
#include "tabs/notes/OverwrittenTexts.h"

#include <QList>

// Notes changed in two places since they were last alike: in the app, and in
// notes.json by another program (a notes folder kept in step between
// machines, a hand edit). Merged note by note, by identifier, and within a
// note part by part (text, colour, pin, export, created, keys of a newer
// build): a part only one side changed takes that side's change, so an edit
// here and another elsewhere both stay. A part both changed, differently, keeps
// the app's: what the user is typing is never undone, and only that note's
// part is; their version is then only in their file, which the store keeps.
namespace NotesMerge {

struct Merged {
    QList<CatNote> notes;
    int added = 0;   // their notes the app did not have (or had removed, and they changed since)
    int changed = 0; // the app's notes that took a change of theirs
    int removed = 0; // notes they removed that the app left as they were
    int clashed = 0; // notes both changed in the same part, differently: the app's part kept
    // The notes differ from the app's: the list must be taken.
    bool tookTheirs = false;
    // The notes differ from theirs: the file must be written.
    bool keptOurs = false;
};

// What more is known of their file.
struct Their {
    // It was read whole. What a damaged one still held is no list: a note
    // missing from it was not removed there, and stays.
    bool whole = true;
    // Texts the app's saves wrote over: their note with one is a copy made
    // before that save, so its text is no change of theirs (nor a note the
    // app removed, come back).
    const OverwrittenTexts* overwritten = nullptr;
};

// `base`: the notes as the file held them when the app last read or wrote it;
// `ours`: the app's notes now; `theirs`: the file now. Their notes come in
// their order; the app's notes they do not have follow, in the app's order.
Merged merge(const QList<CatNote>& base, const QList<CatNote>& ours, const QList<CatNote>& theirs,
             const Their& theirFile = {});

} // namespace NotesMerge
