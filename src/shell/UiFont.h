#pragma once

#include <QFont>
#include <QRectF>
#include <QStringList>
#include <QStringView>

class QPainter;

// The faces the panels write in, sized in points (one point is one logical
// pixel, as the design counts them).
namespace UiFont {

// At this size and below a face is hinted onto whole pixels: the lighter
// faces' strokes are thinner than a pixel there, and wherever layout puts
// them between pixels they show a share of their colour, 3 to 4:1 for a
// grey or red that reads at 6:1 as a pen.
constexpr double smallest = 10;

// The desktop's sans face.
QFont system(double size, QFont::Weight weight = QFont::Normal);
// A rounded face with Cyrillic (Comfortaa), the desktop's sans face where it is missing.
QFont rounded(double size, QFont::Weight weight = QFont::Normal);
// The same, its signs first from the colour emoji font: the sans face has
// some emoji (🐱) too, in outline only.
QFont roundedEmoji(double size, QFont::Weight weight = QFont::Normal);

// Counting numbers stand still when every digit takes the room of the
// widest one: the width of `text` written so in `font`.
double tabularWidth(const QFont& font, QStringView text);
// Writes `text` with tabular digits in the painter's font and pen, aligned
// in `box` (left, centre or right; always centred vertically).
void drawTabular(QPainter& painter, const QRectF& box, Qt::Alignment alignment, QStringView text);

// `text` broken into at most `maxLines` lines of `width` in `font`, at word
// boundaries where it can (anywhere in a long word), its own line breaks
// kept; what does not fit is cut from the last line with an ellipsis placed
// as `elide` says. Only what the lines can show is laid out (`shownStart`).
QStringList wrapped(const QFont& font, double width, QStringView text, int maxLines,
                    Qt::TextElideMode elide = Qt::ElideRight);
// `text` on one line of `width`, elided as `mode` says: what
// `QFontMetricsF::elidedText` gives, measuring only what the line can show.
// A user's text is tamed on the way (`tamed`); one that writes right to left
// or overrides the direction is set apart from the line, so the ellipsis
// stands at the line's end (its start for `Qt::ElideLeft`), not inside it.
QString elided(const QFont& font, QStringView text, double width, Qt::TextElideMode mode = Qt::ElideRight);
// `text` elided on one line of `box` in the painter's font and pen, aligned
// as `alignment` says: in the line's own left-to-right order, and never
// drawn outside `box`, however high its marks stack.
void drawLine(QPainter& painter, const QRectF& box, Qt::Alignment alignment, QStringView text,
              Qt::TextElideMode mode = Qt::ElideRight);
// A letter keeps at most this many marks where a text is shown: a heap of
// hundreds stands far above any line. Real writing stacks two or three.
constexpr int marksKept = 4;
// `text` with every mark past `marksKept` on one letter left out.
QString tamed(QStringView text);
// What `elided` measures: the most a line of `width` can show of `text`
// (its start, its end or both, as `mode` says), an ellipsis where the rest
// is left out; no font is asked. Laid out whole, the line shows what the
// whole text would.
QString oneLine(QStringView text, double width, Qt::TextElideMode mode = Qt::ElideRight);
// How wide `text` is in `font`, measured no further than `limit`: a text
// longer than a line of `limit` can hold counts as `limit` at least.
double advance(const QFont& font, QStringView text, double limit);
// `text` as a tooltip shows it, written as it stands (never read as rich
// text), in at most `tipLines` lines of `tipWidth`.
QString tip(QStringView text);

// No line in a panel or a window is wider: a natural width is measured so far.
constexpr double widest = 4096;
constexpr double tipWidth = 400;
constexpr int tipLines = 8;

// A user's text may run to megabytes on one line; laying it out whole
// stalls the panel for seconds. A box takes in only the part it can show:
// every character that shows is a pixel wide at least, so `lines` lines of
// `width` show no more than `width` + 1 of them each, twice that in UTF-16
// units for surrogate pairs and combining marks. These cut at a
// character's edge, never between a letter and its marks.
qsizetype shownLength(double width, int lines = 1);
// The start of `text` that the box can show.
QStringView shownStart(QStringView text, double width, int lines = 1);
// The end of `text` that the box can show (a line elided on the left or in
// the middle shows it).
QStringView shownEnd(QStringView text, double width, int lines = 1);

} // namespace UiFont
