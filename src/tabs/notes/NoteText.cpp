#include "tabs/notes/NoteText.h"

#include "platform/core/Graphemes.h"

#include <algorithm>

bool NoteText::isSpace(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

bool NoteText::isWhiteSpace(QChar c)
{
    const char16_t u = c.unicode();
    return isSpace(c) || (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

bool NoteText::isBlank(QStringView text)
{
    return std::all_of(text.begin(), text.end(), isWhiteSpace);
}

bool NoteText::isSpacesOnly(QStringView text)
{
    return std::all_of(text.begin(), text.end(), isSpace);
}

QStringView NoteText::trimmingSpaces(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

qsizetype NoteText::characterCount(const QString& text)
{
    return Graphemes::count(text);
}

qsizetype NoteText::wordCount(QStringView text)
{
    qsizetype count = 0;
    bool inWord = false;
    for (const QChar c : text) {
        const bool word = !isWhiteSpace(c);
        if (word && !inWord)
            ++count;
        inWord = word;
    }
    return count;
}
