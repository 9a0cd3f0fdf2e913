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
// as `elide` says.
QStringList wrapped(const QFont& font, double width, QStringView text, int maxLines,
                    Qt::TextElideMode elide = Qt::ElideRight);

} // namespace UiFont
