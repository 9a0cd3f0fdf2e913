#pragma once

#include "tabs/notes/CatNote.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QUuid>

#include <optional>

// notes.json: one compact JSON array with an object per note, in store order.
// Dates are seconds since 2001, identifiers upper-case UUIDs; "appleID" is
// left out while a note has never been exported.
namespace NotesFile {

QByteArray encode(const QList<CatNote>& notes);

// The same bytes, a note at a time, in parts to be written one after the
// other (never joined: a huge file is not copied once more): each note's are
// kept, and the next list encodes again only the notes that changed since,
// so a save after a small edit costs that note, not a 60 MB note beside it.
// A text is put into JSON in one pass over it, as Qt's writer would put it,
// so the file is the one compact document it would make (older builds read
// it, and read it back the same).
class Encoder {
public:
    QByteArrayList encode(const QList<CatNote>& notes);

private:
    struct Kept {
        CatNote note;
        QByteArray bytes;
    };
    QHash<QUuid, Kept> kept_;
};

struct Decoded {
    QList<CatNote> notes;
    // Notes with a missing or mistyped field, or an identifier that is no UUID.
    int skipped = 0;
    // Notes read only once mended: bytes in them that are no UTF-8 became
    // U+FFFD, or a quote in their text was taken as text.
    int mended = 0;
    // The bytes were no JSON and were read note by note: the file as it
    // stands is damaged, whatever came of it.
    bool damaged = false;
};
// Nothing for bytes that are no JSON array. A note that cannot be read is
// skipped and counted, the others read; damage between notes (a stray byte, a
// lost comma) loses none. Keys this build does not know stay in the note
// (`unread`). A note under an identifier an earlier one had (a sync conflict,
// a hand edit) gets one of its own, the same at every read, so that each is
// opened, edited and removed alone.
std::optional<Decoded> decode(const QByteArray& bytes);
// The same for an array already parsed.
Decoded decode(const QJsonArray& array);

// The bytes stop before their JSON ends (nothing but white space, or the
// reader ran out of text in a note), as a file another program is still
// writing in place leaves them; not so bytes whose JSON is whole, or damaged
// in its middle.
bool cutShort(const QByteArray& bytes);

} // namespace NotesFile
