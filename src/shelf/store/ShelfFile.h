#pragma once

#include "shelf/store/ShelfItem.h"

#include <QList>
#include <QString>

// "shelf.json" in the data folder: one JSON array of every entry in shelf
// order, no wrapper and no version.
namespace ShelfFile {

// The file's path; the data folder is made (with its parents) at each call.
QString path();

// Every readable entry, in file order. A missing file is an empty shelf; a
// file that is not a JSON array is set aside beside itself as
// "shelf.json.unreadable-<yyyyMMdd-HHmmss>" and logged, so the next save does
// not replace the only copy; an entry that cannot be read is skipped and
// counted in the log, the others load.
QList<ShelfItem> load(const QDateTime& localNow);

// Writes the whole list atomically; false (and the file as it was) on failure.
bool save(const QList<ShelfItem>& items);

// Every file the shelf writes goes through here: each write and the commit
// are checked, a failure leaves what was there whole and logs one line
// naming `label` ("•••" for a user's file).
bool writeAtomically(const QString& file, const QByteArray& bytes, const QString& label);

} // namespace ShelfFile
