#pragma once

#include "tabs/notes/CatNote.h"

#include <QByteArray>
#include <QList>

#include <optional>

// notes.json: one compact JSON array with an object per note, in store order.
// Dates are seconds since 2001, identifiers upper-case UUIDs; "appleID" is
// left out while a note has never been exported.
namespace NotesFile {

QByteArray encode(const QList<CatNote>& notes);
// All or nothing: one note with a missing or mistyped field, or an
// identifier that is no UUID, and nothing is read. Unknown keys are ignored.
std::optional<QList<CatNote>> decode(const QByteArray& bytes);

} // namespace NotesFile
