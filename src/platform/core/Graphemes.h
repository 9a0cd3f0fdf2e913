#pragma once

#include <QString>

// Text measured in characters as a reader counts them (grapheme clusters: an
// accented letter, a flag or an emoji with its modifiers is one), not in
// UTF-16 units, so a cut never splits a character.
namespace Graphemes {

qsizetype count(QStringView text);
// The first `n` characters of `text`; all of it when it has no more.
QString first(const QString& text, qsizetype n);
// The first `n` characters of `text` and an ellipsis when it has more.
QString shortened(const QString& text, qsizetype n);
// The last place at or before UTF-16 position `position` where a character
// ends, looking no further into `text` than the character that starts
// there: a cut of a huge text that costs only what it keeps.
qsizetype cutAt(QStringView text, qsizetype position);
// The first place at or after `position` where a character starts, looking
// back a few characters (over a run of flags, to its start): the start of a
// huge text's end that costs only what it keeps.
qsizetype startAt(QStringView text, qsizetype position);

} // namespace Graphemes
