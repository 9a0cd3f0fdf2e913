#pragma once

#include <QString>
#include <QStringView>

// The character classes the notes go by. "Spaces" are the horizontal ones:
// tab and every Unicode space separator. "White space" adds the line breaks
// (line feed to carriage return, next line, line and paragraph separators).
namespace NoteText {

bool isSpace(QChar c);
bool isWhiteSpace(QChar c);

// Nothing but white space, or nothing at all: a note nobody has written in.
bool isBlank(QStringView text);
// Nothing but spaces (line breaks count as text): a line that cannot title a note.
bool isSpacesOnly(QStringView text);
// Without the spaces at either end; line breaks stay.
QStringView trimmingSpaces(QStringView text);

// What the counter counts: user-perceived characters (a letter with its
// accents, or an emoji, counts once) and words, maximal runs of characters
// that are not white space.
struct Counts {
    qsizetype characters = 0;
    qsizetype words = 0;
    bool startsInWord = false;
    bool endsInWord = false;
};
Counts counts(const QString& text);
// The counts of two texts one after the other: a word across the joint counts once.
Counts operator+(const Counts& first, const Counts& second);

// Where a text longer than `longest` UTF-16 units is cut to show its start:
// before the last line break among the `near` units before the limit, else
// before the last space among them, so what is typed at the end of the start
// follows a whole line or word; else between characters. The whole text
// when it is no longer.
qsizetype cutPlace(QStringView text, qsizetype longest, qsizetype near);

// Whether some run of characters that are not white space is longer than `length`.
bool hasRunLongerThan(QStringView text, qsizetype length);

} // namespace NoteText
