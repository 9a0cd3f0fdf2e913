#pragma once

#include "tabs/notes/CatNote.h"

#include <QString>

// A note saved as a Markdown file in the folder "Кот" of the user's
// documents, where their editor opens it. The first save names a new file
// after the note's title; later saves replace that file while it exists.
namespace NoteExport {

inline constexpr qsizetype longestNameBytes = 100;

// <documents>/Кот
QString folder();
// The file's text: a first line that is not empty becomes a level-one
// heading; every other line stays as written.
QString markdown(const QString& text);
// A file name (without ".md") from a title: no "/", no control characters,
// no leading dot, at most `longestNameBytes` bytes of UTF-8 cut between
// characters; "Заметка" when nothing is left.
QString baseName(const QString& title);
// Whether `path` is a Markdown file this export made and may write again:
// a plain file (no link) right in the folder.
bool isOwnFile(const QString& path);

struct Written {
    QString path; // the file written, or the one that could not be
    bool ok = false;
    QString error; // why not, when not
};

// Writes `note` into its own file (`appleID`) when that still exists, else
// into a new file under a free name from its title (" 2", " 3", … on a clash).
Written write(const CatNote& note);

} // namespace NoteExport
