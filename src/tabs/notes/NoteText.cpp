#include "tabs/notes/NoteText.h"

#include "platform/core/Graphemes.h"

#include <algorithm>
#include <optional>

namespace {

// A character's boundaries depend on the few characters around it: no more
// of a huge text is read to find one.
constexpr qsizetype characterReach = 256;

// The last place at or before `position` where a character ends.
qsizetype characterEnd(QStringView text, qsizetype position)
{
    const qsizetype from = std::max<qsizetype>(0, position - characterReach);
    const qsizetype to = std::min(text.size(), position + 2);
    return from + Graphemes::cutAt(text.sliced(from, to - from), position - from);
}

// The first place at or after `position` where a character starts.
qsizetype characterStart(QStringView text, qsizetype position)
{
    const qsizetype from = std::max<qsizetype>(0, position - characterReach);
    const qsizetype to = std::min(text.size(), position + characterReach);
    return from + Graphemes::startAt(text.sliced(from, to - from), position - from);
}

// The start of the line that holds `at`, looked for at most `reach` units
// back; nothing when it lies further.
std::optional<qsizetype> lineStart(QStringView text, qsizetype at, qsizetype reach)
{
    const qsizetype stop = std::max<qsizetype>(0, at - reach);
    for (qsizetype i = at; i > 0 && i >= stop; --i)
        if (NoteText::isLineBreak(text[i - 1]))
            return i;
    return stop == 0 ? std::optional<qsizetype>(0) : std::nullopt;
}

// The end of the line that holds `at` (its line break, or the text's end),
// looked for at most `reach` units on; nothing when it lies further.
std::optional<qsizetype> lineEnd(QStringView text, qsizetype at, qsizetype reach)
{
    const qsizetype stop = std::min(text.size(), at + reach);
    for (qsizetype i = at; i < text.size() && i <= stop; ++i)
        if (NoteText::isLineBreak(text[i]))
            return i;
    return stop == text.size() ? std::optional<qsizetype>(text.size()) : std::nullopt;
}

// The end of a line's span that starts at `start`: the line's end within
// `longest` units, else before a space near there if any.
qsizetype spanEnd(QStringView text, qsizetype start, qsizetype longest, qsizetype near)
{
    if (const std::optional<qsizetype> end = lineEnd(text, start, longest))
        return *end;
    const qsizetype look = std::min(text.size(), start + longest + 2);
    return start + NoteText::cutPlace(text.sliced(start, look - start), longest, near);
}

// The start of a line's span that ends at `end`: the line's start within
// `longest` units, else just after a space near there if any.
qsizetype spanStart(QStringView text, qsizetype end, qsizetype longest, qsizetype near)
{
    if (const std::optional<qsizetype> start = lineStart(text, end, longest))
        return *start;
    const qsizetype start = std::max<qsizetype>(0, end - longest);
    const qsizetype last = std::min(end, start + near);
    for (qsizetype at = start; at < last; ++at)
        if (NoteText::isSpace(text[at]))
            return at + 1;
    return characterStart(text, start);
}

} // namespace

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

NoteText::Counts NoteText::counts(QStringView text)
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

bool NoteText::isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
}

NoteText::Stretch NoteText::window(QStringView text, qsizetype at, const Hold& hold, qsizetype near,
                                   bool forward)
{
    at = std::clamp<qsizetype>(at, 0, text.size());
    const qsizetype reach = hold.lineUnits;
    Stretch shown;
    const std::optional<qsizetype> start = lineStart(text, at, reach);
    const std::optional<qsizetype> end = lineEnd(text, at, reach);
    const bool longLine = !start || !end || *end - *start > reach;
    if (!longLine) {
        shown = {*start, *end};
    } else if (forward) {
        // A span of a long line from the word `at` is in.
        qsizetype from = characterEnd(text, at);
        for (qsizetype i = at; i > 0 && i > at - near; --i)
            if (isSpace(text[i - 1]) || isLineBreak(text[i - 1])) {
                from = i;
                break;
            }
        shown = {from, spanEnd(text, from, reach, near)};
    } else {
        // A span of a long line up to the end of the word `at` is in.
        qsizetype to = characterStart(text, at);
        for (qsizetype i = at; i < text.size() && i < at + near; ++i)
            if (isSpace(text[i]) || isLineBreak(text[i])) {
                to = i;
                break;
            }
        shown = {spanStart(text, to, reach, near), to};
    }
    // A span cut short by its line's end or start takes the other side.
    if (longLine && shown.to - shown.from < reach - near) {
        if (forward)
            shown.from = std::min(shown.from, spanStart(text, shown.to, reach, near));
        else
            shown.to = std::max(shown.to, spanEnd(text, shown.from, reach, near));
    }
    // Whole lines beside it while they fit; of a long one, the span at the
    // window's edge, which ends the window there.
    qsizetype lines = 1;
    const auto grow = [&](bool after) {
        while (lines < hold.lines) {
            const qsizetype edge = after ? shown.to : shown.from - 1;
            if (edge < 0 || edge >= text.size() || !isLineBreak(text[edge]))
                return;
            const qsizetype room = hold.units - (shown.to - shown.from) - 1;
            const std::optional<qsizetype> next =
                after ? lineEnd(text, edge + 1, reach) : lineStart(text, edge, reach);
            if (next) {
                if (std::abs(*next - (after ? edge + 1 : edge)) > room)
                    return;
                (after ? shown.to : shown.from) = *next;
                ++lines;
                continue;
            }
            if (room < near)
                return;
            if (after)
                shown.to = spanEnd(text, edge + 1, std::min(reach, room), near);
            else
                shown.from = spanStart(text, edge, std::min(reach, room), near);
            ++lines;
            return;
        }
    };
    grow(forward);
    grow(!forward);
    return shown;
}
