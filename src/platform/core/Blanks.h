#pragma once

#include <QString>

// Blanks and tabs: what a typed title or link may carry at its ends by
// accident. Line breaks are not blanks here.
namespace Blanks {

inline bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// `text` without the blanks and tabs at its ends.
inline QString trimmed(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text.at(first)))
        ++first;
    while (last > first && isBlank(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

} // namespace Blanks
