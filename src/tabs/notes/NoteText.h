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
Counts counts(QStringView text);
// The counts of two texts one after the other: a word across the joint counts once.
Counts operator+(const Counts& first, const Counts& second);

// Where a text longer than `longest` UTF-16 units is cut to show its start:
// before the last line break among the `near` units before the limit, else
// before the last space among them, so what is typed at the end of the start
// follows a whole line or word; else between characters. The whole text
// when it is no longer.
qsizetype cutPlace(QStringView text, qsizetype longest, qsizetype near);

// The line breaks of the note editor: each ends a paragraph, which Qt lays
// out whole (a carriage return and a line feed make two).
bool isLineBreak(QChar c);

// How much of a note the editor lays out at once: it lays a paragraph out
// whole, and a document paragraph by paragraph.
struct Hold {
    qsizetype units = 0;     // UTF-16 units in all
    qsizetype lines = 0;     // lines in all
    qsizetype lineUnits = 0; // units of one line
};
// A stretch of a text, [from, to) in UTF-16 units.
struct Stretch {
    qsizetype from = 0;
    qsizetype to = 0;
    friend bool operator==(const Stretch&, const Stretch&) = default;
};
// The stretch of `text` within `hold` that holds `at` (0 to the text's size):
// whole lines from the one `at` is in, taken first after it (`forward`) or
// before it, then on the other side as far as the hold goes. A line longer
// than `hold.lineUnits` shows a span of at most that many units, from or
// up to a space among the `near` units by its ends where there is one
// (else between characters): the span around `at`, or at the window's edge
// the line's start or end. The whole text when it fits. Looks at no more of
// the text than the stretch and the lines beside it.
Stretch window(QStringView text, qsizetype at, const Hold& hold, qsizetype near, bool forward);

// Whether some run of characters that are not white space is longer than `length`.
bool hasRunLongerThan(QStringView text, qsizetype length);

} // namespace NoteText
