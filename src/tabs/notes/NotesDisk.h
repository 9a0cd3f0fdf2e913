#pragma once

#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileStamp.h"
#include "platform/storage/StoredFile.h"
#include "tabs/notes/CatNote.h"
#include "tabs/notes/NotesFile.h"
#include "tabs/notes/OverwrittenTexts.h"
#include "tabs/notes/UnsavedNotes.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class Clock;

// notes.json as the notes store's thread knows it, and all that thread does
// to it: reads it, writes it, keeps a damaged one aside, and keeps the notes
// it may not write yet in notes.json.unsaved. Only that thread's jobs touch it.
//
// Nothing is written over a file another program may be writing: a save
// writes only over the file as it was last read or written (looked at again
// just before the rename), and a file that ends before its JSON does is
// waited for while it changes, nothing of it taken, the store's notes kept
// in notes.json.unsaved meanwhile; only one that stands so for
// `damagedAfter` is damaged, and a copy of it is kept before anything is
// written over it.
class NotesDisk {
public:
    // Long enough for a writer stalled on a network disk, a busy disk or
    // between the pieces it writes.
    static constexpr double damagedAfter = 30;

    // What a read found.
    struct Read {
        StoredFile::Contents::State state = StoredFile::Contents::State::missing;
        QString why;
        QList<CatNote> notes;
        int skipped = 0;
        int mended = 0;
        // Damaged (notes skipped or mended, bytes between them, cut short):
        // a copy is kept and what was read takes its place.
        bool damaged = false;
        // Cut short and changed within `damagedAfter`: another program is
        // writing it. Nothing of it is taken; at the start, what it holds so
        // far shows (and no note goes on its word).
        bool unsettled = false;
        // Where something unreadable was moved, or the copy of a file.
        StoredFile::Aside aside;
        // The aside is a copy (of a regular file), already logged.
        bool copied = false;
        // The notes the file held when last read or written, what the
        // app's saves wrote over, and which read this is.
        QList<CatNote> base;
        OverwrittenTexts overwritten;
        int generation = 0;
        // At the start: what a run before could not write.
        std::optional<UnsavedNotes> unsaved;

        // What became of the notes, for a person ("пропустил") or the log ("пропущено").
        QString told(bool log) const;
    };

    // How a save went: a write (a copy that could not be kept fails it), or
    // the file as it is now, to be merged first.
    struct Saved {
        std::optional<AtomicFile::Written> written;
        std::optional<Read> read;
    };

    explicit NotesDisk(QString path);

    // `first`: the read at the start, which also takes notes.json.unsaved.
    Read read(const Clock& clock, bool first);
    // Reads the file if it is not as last read or written (`force`: whatever its stamp says).
    std::optional<Read> look(const Clock& clock, bool force);
    // Writes `notes` unless a read the store has not merged yet came since
    // (`generation`). `changed`: the notes changed since their file was
    // last taken in, for notes.json.unsaved; `last`: the quit, after which
    // nothing is tried again.
    Saved save(const QList<CatNote>& notes, const QList<QUuid>& changed, int generation, bool last,
               const Clock& clock);

private:
    struct Found;
    Found readFile() const;
    bool waiting(const Clock& clock) const;
    void putAside(Found& found, const Clock& clock);
    Saved changedMeanwhile(const QByteArrayList& parts, const QList<QUuid>& changed, bool last,
                           const Clock& clock);
    std::optional<UnsavedNotes> readUnsaved(const Clock& clock) const;
    void keepUnsaved(const QByteArrayList& parts, const QList<QUuid>& changed);

    QString path_;
    // The file as last read or written, and the notes it held then; nothing while there was none.
    std::optional<FileStamp> stamp_;
    QList<CatNote> notes_;
    int generation_ = 0;
    // The file as first met cut short, and when.
    std::optional<FileStamp> unsettled_;
    double unsettledSince_ = 0;
    // A damaged file taken in whose copy could not be kept: its bytes, and
    // what it cost; it is written over only once the copy is made.
    struct Owed {
        QByteArray bytes;
        QString what;
    };
    std::optional<Owed> owed_;
    NotesFile::Encoder encoder_;
    NotesFile::Encoder baseEncoder_;
    OverwrittenTexts overwritten_;
};
