#pragma once

#include "tabs/notes/CatNote.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// notes.json: one compact JSON array with an object per note, in store order.
// Dates are seconds since 2001, identifiers upper-case UUIDs; "appleID" is
// left out while a note has never been exported.
namespace NotesFile {

QByteArray encode(const QList<CatNote>& notes);
// All or nothing: one note with a missing or mistyped field, or an
// identifier that is no UUID, and nothing is read. Unknown keys are ignored.
std::optional<QList<CatNote>> decode(const QByteArray& bytes);

// How every file of the notes is written: the new bytes replace the file
// whole or not at all, each write checked. On failure `error` says why.
bool replace(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace NotesFile
