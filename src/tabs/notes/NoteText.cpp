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

NoteText::Counts NoteText::counts(const QString& text)
{
    Counts counts;
    counts.characters = Graphemes::count(text);
    bool inWord = false;
    for (const QChar c : text) {
        const bool word = !isWhiteSpace(c);
        if (word && !inWord)
            ++counts.words;
        inWord = word;
    }
    counts.startsInWord = !text.isEmpty() && !isWhiteSpace(text.front());
    counts.endsInWord = inWord;
    return counts;
}

NoteText::Counts NoteText::operator+(const Counts& first, const Counts& second)
{
    if (first.characters == 0)
        return second;
    if (second.characters == 0)
        return first;
    const bool across = first.endsInWord && second.startsInWord;
    return {first.characters + second.characters, first.words + second.words - (across ? 1 : 0),
            first.startsInWord, second.endsInWord};
}

qsizetype NoteText::cutPlace(QStringView text, qsizetype longest, qsizetype near)
{
    const qsizetype cut = Graphemes::cutAt(text, longest);
    if (cut >= text.size())
        return cut;
    const qsizetype first = std::max<qsizetype>(1, cut - near);
    // A carriage return and the line feed after it are one character.
    for (qsizetype at = cut; at >= first; --at)
        if (text[at] == u'\r' || (text[at] == u'\n' && text[at - 1] != u'\r'))
            return at;
    for (qsizetype at = cut; at >= first; --at)
        if (isSpace(text[at]))
            return at;
    return cut;
}

bool NoteText::hasRunLongerThan(QStringView text, qsizetype length)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        run = isWhiteSpace(c) ? 0 : run + 1;
        if (run > length)
            return true;
    }
    return false;
}
