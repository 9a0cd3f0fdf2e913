/*
 * Takes a note's title from its text, whole or shortened, with one shared rule for both and the
 * same fallback.
 */
#include "tabs/notes/CatNote.h"

#include "platform/core/Graphemes.h"
#include "tabs/notes/NoteText.h"

#include <optional>

namespace {

// The line that titles the note; nothing when no line can.
std::optional<QStringView> titleLine(const QString& text)
{
    const auto lines = QStringView(text).tokenize(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const auto first = lines.begin();
    // Only the first non-empty line is tried: a first line of spaces means no title, even if words
    // follow below.
    if (first == lines.end() || NoteText::isSpacesOnly(*first))
        return std::nullopt;
    return *first;
}

} // namespace

QString CatNote::title() const
{
    const std::optional<QStringView> line = titleLine(text);
    return line ? line->toString() : QStringLiteral("Новая заметка");
}

QString CatNote::titleStart(qsizetype longest) const
{
    const std::optional<QStringView> line = titleLine(text);
    return line ? line->first(Graphemes::cutAt(*line, longest)).toString() : QStringLiteral("Новая заметка");
}
