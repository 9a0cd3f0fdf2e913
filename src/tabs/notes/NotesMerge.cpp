#include "tabs/notes/NotesMerge.h"

#include <QHash>
#include <QSet>

namespace {

// Where the first note with each identifier is.
class Index {
public:
    explicit Index(const QList<CatNote>& notes)
        : notes_(notes)
    {
        at_.reserve(notes.size());
        for (qsizetype i = notes.size() - 1; i >= 0; --i)
            at_.insert(notes[i].id, i);
    }
    const CatNote* find(const QUuid& id) const
    {
        const auto it = at_.constFind(id);
        return it == at_.cend() ? nullptr : &notes_[*it];
    }
    bool isFirst(qsizetype i) const { return at_.value(notes_[i].id) == i; }

private:
    const QList<CatNote>& notes_;
    QHash<QUuid, qsizetype> at_;
};

enum class Side { same, theirs, ours };

// One part of a note both sides have: theirs where only they changed it,
// else the app's. A part both changed differently clashes.
template <typename T>
Side mergePart(const CatNote* base, const CatNote& theirs, CatNote& merged, bool& clashed, T CatNote::*part)
{
    if (merged.*part == theirs.*part)
        return Side::same;
    if (base && base->*part == merged.*part) {
        merged.*part = theirs.*part;
        return Side::theirs;
    }
    clashed = clashed || !base || base->*part != theirs.*part;
    return Side::ours;
}

// Their note as a change of theirs: a text the app wrote over is the app's,
// older, and reads as the base's.
CatNote theirChange(const CatNote* base, const CatNote& theirs, const CatNote& ours,
                    const NotesMerge::Their& their)
{
    if (!their.overwritten || theirs.text == ours.text || (base && theirs.text == base->text) ||
        !their.overwritten->contains(theirs.id, theirs.text))
        return theirs;
    const CatNote& was = base ? *base : ours;
    CatNote unchanged = theirs;
    unchanged.text = was.text;
    unchanged.updated = was.updated;
    return unchanged;
}

// The note both sides have, merged; tells whether a part clashed.
bool mergeNote(const CatNote* base, const CatNote& theirs, CatNote& merged)
{
    bool clashed = false;
    // The time of the last change goes with the text; for the same text, the later one.
    if (mergePart(base, theirs, merged, clashed, &CatNote::text) == Side::theirs)
        merged.updated = theirs.updated;
    else if (merged.text == theirs.text)
        merged.updated = std::max(merged.updated, theirs.updated);
    mergePart(base, theirs, merged, clashed, &CatNote::color);
    mergePart(base, theirs, merged, clashed, &CatNote::pinned);
    mergePart(base, theirs, merged, clashed, &CatNote::appleID);
    mergePart(base, theirs, merged, clashed, &CatNote::created);
    mergePart(base, theirs, merged, clashed, &CatNote::unread);
    return clashed;
}

} // namespace

NotesMerge::Merged NotesMerge::merge(const QList<CatNote>& base, const QList<CatNote>& ours,
                                     const QList<CatNote>& theirs, const Their& theirFile)
{
    Merged result;
    if (base.isEmpty() && ours.isEmpty()) {
        // The first read: nothing of the app's to keep.
        result.notes = theirs;
        result.added = int(theirs.size());
        result.tookTheirs = !theirs.isEmpty();
        return result;
    }
    const Index was(base);
    const Index mine(ours);
    const Index their(theirs);
    result.notes.reserve(theirs.size() + ours.size());
    for (qsizetype i = 0; i < theirs.size(); ++i) {
        const CatNote& note = theirs[i];
        // A second note with an identifier in their file goes on as it is.
        if (!their.isFirst(i)) {
            result.notes.append(note);
            continue;
        }
        const CatNote* before = was.find(note.id);
        const CatNote* ourNote = mine.find(note.id);
        if (!ourNote) {
            // Removed here and left alone there: removed (also when their copy
            // is older than the save that removed it). New there, or changed
            // there after it was removed here: nothing of theirs is lost.
            if (before ? *before == note
                       : theirFile.overwritten && theirFile.overwritten->contains(note.id, note.text))
                continue;
            result.notes.append(note);
            ++result.added;
            continue;
        }
        CatNote merged = *ourNote;
        result.clashed += mergeNote(before, theirChange(before, note, *ourNote, theirFile), merged) ? 1 : 0;
        result.changed += merged == *ourNote ? 0 : 1;
        result.notes.append(std::move(merged));
    }
    for (qsizetype i = 0; i < ours.size(); ++i) {
        const CatNote& note = ours[i];
        if (their.find(note.id)) {
            // A second note with an identifier here stays unless theirs holds it as it is.
            if (!mine.isFirst(i) && !theirs.contains(note))
                result.notes.append(note);
            continue;
        }
        // Removed there and left alone here: removed. New here, or changed
        // here since: the app's edit stays. A damaged file says nothing of
        // what it does not hold.
        const CatNote* before = was.find(note.id);
        if (theirFile.whole && before && *before == note) {
            ++result.removed;
            continue;
        }
        result.notes.append(note);
    }
    // Notes that share their texts compare at once.
    result.tookTheirs = result.notes != ours;
    result.keptOurs = result.notes != theirs;
    return result;
}
