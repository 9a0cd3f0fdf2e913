#pragma once

#include "tabs/notes/CatNote.h"
#include "tabs/notes/OverwrittenTexts.h"

#include <QList>
#include <QSet>
#include <QUuid>

// The one rule by which the app's notes and another program's notes.json
// (a notes folder kept in step between machines, a hand edit) become one
// list, note by note, by identifier. Each side's change is what it holds
// that differs from the base (the file as the app last read or wrote it).
// A change of theirs is taken where it is newer than what it replaces; a
// text of theirs older than the base's is an older copy (nothing when the
// app had that text, kept beside when it never had it). Where both changed
// a note's text, both are kept: the app's in place, theirs as a copy right
// after it. An edit beats a removal made on a copy that may not have held
// it. The small parts of a note (colour, pin, export, created, keys of a
// newer build) take the side that changed them, the app's when both did.
namespace NotesMerge {

struct Merged {
    QList<CatNote> notes;
    int added = 0;   // their notes the app did not have (or had removed, and they changed since)
    int changed = 0; // the app's notes that took a change of theirs
    int removed = 0; // notes they removed that the app left as they were
    int copies = 0;  // their texts kept as notes of their own beside the app's
    int kept = 0;    // notes they removed that the app changed since it last took in their file
    // The notes the app changed that their file now holds as merged, or
    // lacks (their removal answered): changed since no longer.
    QSet<QUuid> settled;
    // The notes differ from the app's: the list must be taken.
    bool tookTheirs = false;
    // The notes differ from theirs: the file must be written.
    bool keptOurs = false;
};

// What more the app knows.
struct Known {
    // Their file was read whole. What a damaged one still held is no list: a
    // note missing from it was not removed there, and stays.
    bool whole = true;
    // Texts the app's saves wrote over, a note's older texts.
    const OverwrittenTexts* had = nullptr;
    // The notes changed here since the app last took in a file of theirs:
    // their copy may have been made before those changes.
    const QSet<QUuid>* changedHere = nullptr;
};

// `base`: the notes as the file held them when the app last read or wrote it;
// `ours`: the app's notes now; `theirs`: the file now. Identifiers are unique
// within each list. Their notes come in their order; the app's notes they do
// not have follow, in the app's order.
Merged merge(const QList<CatNote>& base, const QList<CatNote>& ours, const QList<CatNote>& theirs,
             const Known& known = {});

} // namespace NotesMerge
