#pragma once

#include "platform/storage/AtomicFile.h"
#include "platform/storage/StoreNotices.h"
#include "shelf/store/ShelfItem.h"

#include <QList>
#include <QString>

class Clock;

// "shelf.json" in the data folder: one JSON array of every entry in shelf
// order, no wrapper and no version.
namespace ShelfFile {

// The file's path; the data folder is made (with its parents) at each call.
QString path();

// At most this many entries are read, in file order (pinned ones come first):
// the shelf holds 50 unless all are pinned, and a file of thousands (written
// by hand or by another program) must not hold up the start with a card each.
constexpr int loadLimit = 200;

struct Loaded {
    QList<ShelfItem> items;
    // False when the file holds what was not read and could not be kept
    // aside: the store must not save over it in this run.
    bool mayWrite = true;
    // What a person must be told: entries that went aside, and where; no
    // words when none did.
    StoreNotices::Notice notice;
};

// Every readable entry, in file order. A missing file is an empty shelf; a
// file that is not a JSON array, or a link to a file outside the data folder,
// is set aside beside itself as "shelf.json.unreadable-<yyyyMMdd-HHmmss>"
// (the link, not its target) and logged, so the next save does not replace
// the only copy; an entry that cannot be read is skipped and
// counted in the log, the others load, a copy of the file is kept there and,
// once it is, the readable entries are written in the file's place; so are
// the entries past `loadLimit`. A file
// that cannot be told, set aside nor copied is left as it was, and unsaved over.
Loaded load(const Clock& clock);

// Writes the whole list (`AtomicFile`); on failure the file stays as it was.
AtomicFile::Written save(const QList<ShelfItem>& items);

} // namespace ShelfFile
