#include "tabs/notes/NotesMerge.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace {

using NotesMerge::Known;

class Index {
public:
    explicit Index(const QList<CatNote>& notes)
        : notes_(notes)
    {
        at_.reserve(notes.size());
        for (qsizetype i = 0; i < notes.size(); ++i)
            at_.insert(notes[i].id, i);
    }
    const CatNote* find(const QUuid& id) const
    {
        const auto it = at_.constFind(id);
        return it == at_.cend() ? nullptr : &notes_[*it];
    }

private:
    const QList<CatNote>& notes_;
    QHash<QUuid, qsizetype> at_;
};

// Their note was written before `than` was: a copy older than it.
bool older(const CatNote& theirs, const CatNote& than)
{
    return theirs.updated < than.updated;
}

// Their text is one the app itself had of that note (and wrote over).
bool had(const CatNote& theirs, const Known& known)
{
    return known.had && known.had->contains(theirs.id, theirs.text);
}

// Their text differs from the base's and is no older copy of the app's own.
bool theirEdit(const CatNote& base, const CatNote& theirs, const Known& known)
{
    return theirs.text != base.text && !(older(theirs, base) && had(theirs, known));
}

// A small part of a note: theirs where only they changed it, else the app's.
template <typename T>
void mergePart(const CatNote* base, const CatNote& theirs, CatNote& merged, T CatNote::*part)
{
    if (merged.*part != theirs.*part && base && base->*part == merged.*part)
        merged.*part = theirs.*part;
}

// The note both sides have. Their text, where it is to stay beside the app's, in `copy`.
CatNote mergeNote(const CatNote* base, const CatNote& theirs, const CatNote& ours, const Known& known,
                  std::optional<CatNote>& copy)
{
    CatNote merged = ours;
    // The time of the last change goes with the text; for the same text, the later one.
    if (theirs.text == ours.text) {
        merged.updated = std::max(ours.updated, theirs.updated);
    } else if (base ? theirEdit(*base, theirs, known) : !(older(theirs, ours) && had(theirs, known))) {
        // Taken where it replaces the base's text unchanged here and is no
        // older than it; else both stay, an older text of theirs too: the app never had it.
        if (base && ours.text == base->text && !older(theirs, *base)) {
            merged.text = theirs.text;
            merged.updated = theirs.updated;
        } else {
            copy = theirs;
            copy->id = QUuid::createUuid();
            return merged;
        }
    }
    // An older copy of the note says nothing of its small parts either.
    if (base && older(theirs, *base))
        return merged;
    mergePart(base, theirs, merged, &CatNote::color);
    mergePart(base, theirs, merged, &CatNote::pinned);
    mergePart(base, theirs, merged, &CatNote::appleID);
    mergePart(base, theirs, merged, &CatNote::created);
    mergePart(base, theirs, merged, &CatNote::unread);
    return merged;
}

} // namespace

NotesMerge::Merged NotesMerge::merge(const QList<CatNote>& base, const QList<CatNote>& ours,
                                     const QList<CatNote>& theirs, const Known& known)
{
    Merged result;
    if (base.isEmpty() && ours.isEmpty()) {
        // The first read: nothing of the app's to keep.
        result.notes = theirs;
        result.added = int(theirs.size());
        result.tookTheirs = !theirs.isEmpty();
        return result;
    }
    const auto changedHere = [&](const QUuid& id) {
        return known.changedHere && known.changedHere->contains(id);
    };
    const Index was(base);
    const Index mine(ours);
    const Index their(theirs);
    result.notes.reserve(theirs.size() + ours.size());
    for (const CatNote& note : theirs) {
        const CatNote* before = was.find(note.id);
        const CatNote* ourNote = mine.find(note.id);
        if (!ourNote) {
            // Removed here: it stays removed unless they edited its text
            // since (an edit beats a removal made without it). Not in the
            // base: new there, unless it is a note the app had and removed.
            if (before ? !theirEdit(*before, note, known) : had(note, known))
                continue;
            result.notes.append(note);
            ++result.added;
            continue;
        }
        std::optional<CatNote> copy;
        CatNote merged = mergeNote(before, note, *ourNote, known, copy);
        result.changed += merged == *ourNote ? 0 : 1;
        if (merged == note && changedHere(note.id))
            result.settled.insert(note.id);
        result.notes.append(std::move(merged));
        if (copy) {
            result.notes.append(std::move(*copy));
            ++result.copies;
        }
    }
    for (const CatNote& note : ours) {
        if (their.find(note.id))
            continue;
        // Removed there: it goes when it is as it was, and unchanged here since
        // their file was last taken in; else their copy may never have held
        // what the app has, and the app's note stays. New here: it stays. A
        // damaged file says nothing of what it does not hold.
        const CatNote* before = was.find(note.id);
        if (before && known.whole) {
            if (*before == note && !changedHere(note.id)) {
                ++result.removed;
                continue;
            }
            ++result.kept;
            result.settled.insert(note.id);
        }
        result.notes.append(note);
    }
    // Notes that share their texts compare at once.
    result.tookTheirs = result.notes != ours;
    result.keptOurs = result.notes != theirs;
    return result;
}
