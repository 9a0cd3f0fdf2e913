#pragma once

#include "tabs/notes/CatNote.h"

#include <QHash>
#include <QList>
#include <QUuid>

// The texts of notes the store's own saves wrote over, a few a note, kept as
// marks (length and hash), never as texts. Another program that read the
// file before a save and writes its copy back after it brings such a text
// again, older than the file's: the app's own older text, nothing of theirs.
// An older text the app never had is theirs, and is kept (NotesMerge).
class OverwrittenTexts {
public:
    // Texts remembered a note; older ones are forgotten.
    static constexpr qsizetype kept = 16;

    // A save wrote `after` where the file held `before`: the texts it
    // replaced, and those of the notes it removed, are remembered.
    void wroteOver(const QList<CatNote>& before, const QList<CatNote>& after);
    // Whether a save of the app's wrote over `text` of the note `id`.
    bool contains(const QUuid& id, const QString& text) const;

private:
    struct Mark {
        qsizetype length = 0;
        size_t hash = 0;
        bool operator==(const Mark&) const = default;
    };
    static Mark mark(const QString& text);
    QHash<QUuid, QList<Mark>> marks_;
};
