#include "tabs/notes/CatNote.h"

#include "tabs/notes/NoteText.h"

QString CatNote::title() const
{
    const auto lines = QStringView(text).tokenize(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const auto first = lines.begin();
    if (first == lines.end() || NoteText::isSpacesOnly(*first))
        return QStringLiteral("Новая заметка");
    return first->toString();
}
