#include "platform/core/Graphemes.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// A flag's half (a regional indicator) starts at `at`.
bool regionalIndicator(QStringView text, qsizetype at)
{
    return at >= 0 && at + 1 < text.size() && text[at].unicode() == 0xD83C &&
           text[at + 1].unicode() >= 0xDDE6 && text[at + 1].unicode() <= 0xDDFF;
}

} // namespace

qsizetype Graphemes::count(QStringView text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString Graphemes::first(const QString& text, qsizetype n)
{
    // Only as much of the text is looked at as its first characters need:
    // a window that doubles until they end inside it, where what follows
    // the window cannot change them.
    for (qsizetype window = 4 * n + 2;; window *= 2) {
        const QStringView part = QStringView(text).first(std::min(window, text.size()));
        const bool whole = part.size() == text.size();
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, part);
        qsizetype end = 0;
        qsizetype counted = 0;
        for (; counted < n; ++counted) {
            const qsizetype next = finder.toNextBoundary();
            if (next <= 0)
                break;
            end = next;
        }
        if (whole)
            return counted < n ? text : text.left(end);
        if (counted == n && end + 2 <= part.size())
            return text.left(end);
    }
}

QString Graphemes::shortened(const QString& text, qsizetype n)
{
    const QString kept = first(text, n);
    return kept.size() < text.size() ? kept + QChar(0x2026) : text;
}

qsizetype Graphemes::cutAt(QStringView text, qsizetype position)
{
    if (position >= text.size())
        return text.size();
    if (position <= 0)
        return 0;
    // Whether a character ends at `position` depends on what comes before
    // it and on the one that starts there, which may be two units long.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme,
                               text.first(std::min(position + 2, text.size())));
    finder.setPosition(position);
    if (finder.isAtBoundary())
        return position;
    return std::max<qsizetype>(finder.toPreviousBoundary(), 0);
}

qsizetype Graphemes::startAt(QStringView text, qsizetype position)
{
    if (position >= text.size())
        return text.size();
    if (position <= 0)
        return 0;
    // Whether a character starts at `position` depends on the few before it
    // (an emoji joined to it, a mark on it), and a flag's halves pair from
    // the start of their run: the reading starts a few back, on a pair.
    constexpr qsizetype lookBack = 32;
    qsizetype from = std::max<qsizetype>(position - lookBack, 0);
    if (from > 0 && text[from].isLowSurrogate())
        --from;
    if (regionalIndicator(text, from)) {
        qsizetype before = 0;
        for (qsizetype at = from - 2; at >= 0 && regionalIndicator(text, at); at -= 2)
            ++before;
        from -= 2 * (before % 2);
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.sliced(from));
    finder.setPosition(position - from);
    if (finder.isAtBoundary())
        return position;
    const qsizetype next = finder.toNextBoundary();
    return next < 0 ? text.size() : from + next;
}
