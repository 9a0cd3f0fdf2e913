#pragma once

#include "tabs/notes/CatNote.h"

#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// The notes the store could not yet write into notes.json (another program
// was writing it, or a damaged file's copy could not be kept), kept beside
// it with what the next start needs to merge them into the file as it will
// be then. One JSON object: "notes" and "base" as notes.json's arrays,
// "changed" an array of identifiers.
struct UnsavedNotes {
    // The app's notes.
    QList<CatNote> notes;
    // notes.json as the store last read or wrote it.
    QList<CatNote> base;
    // The notes changed here since another program's file was last taken in.
    QList<QUuid> changed;

    // `<notes path>.unsaved`
    static QString path(const QString& notesPath);
    // The arrays come encoded (NotesFile::Encoder), and go out unjoined.
    static QByteArrayList encode(const QByteArrayList& notes, const QByteArrayList& base,
                                 const QList<QUuid>& changed);
    // Nothing for bytes that are not such an object; a note that cannot be read is left out.
    static std::optional<UnsavedNotes> decode(const QByteArray& bytes);
};
