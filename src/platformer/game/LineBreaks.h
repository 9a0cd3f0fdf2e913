#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// How a text is broken into lines over the play: evenly, so that no line
// reads as left over. A dash stays at the end of the line before it, a
// one-letter word («и», «в», «с» …) goes with the word after it, a key (X,
// ↓) with the word before it and a bracket's words together; no word
// stands alone under longer lines where another break avoids it; the widest
// line is as narrow as the count of lines allows.
namespace LineBreaks {

// The pieces a text may break between (words, with their dashes, keys,
// brackets and one-letter words attached).
QStringList pieces(const QString& text);

// The pieces joined by `joint` into the fewest lines, at most `most`, no
// line wider than `width` as `wide` measures it (widths add up: a line is
// its pieces and joints); empty when they do not fit.
QStringList lay(const QStringList& pieces, const QString& joint, double width, int most,
                const std::function<double(const QString&)>& wide);

} // namespace LineBreaks
