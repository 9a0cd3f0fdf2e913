#include "platform/core/Graphemes.h"

#include <QTextBoundaryFinder>

#include <algorithm>

qsizetype Graphemes::count(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString Graphemes::first(const QString& text, qsizetype n)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next <= 0)
            return text;
        end = next;
    }
    return text.left(end);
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
