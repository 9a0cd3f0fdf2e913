/*
 * Represents a text as ranges of strings it shares, which lets NoteHistory hold large edits
 * cheaply. Slicing rebuilds a list through append, so the result follows the same joining rule as
 * one built by hand. run slices first and then decides between a view and a copy, while joined
 * decides from the whole list.
 */
#include "tabs/notes/NoteSpans.h"

#include <algorithm>

NoteSpans::NoteSpans(const QString& text)
{
    append(text);
}

void NoteSpans::append(const QString& text, qsizetype from, qsizetype to)
{
    if (to <= from)
        return;
    // Counted before the join below, since both ways out add the range.
    size_ += to - from;
    if (!spans_.isEmpty()) {
        Span& last = spans_.last();
        if (last.to == from && last.text.isSharedWith(text)) {
            last.to = to;
            return;
        }
    }
    spans_.append({text, from, to});
}

void NoteSpans::append(const NoteSpans& other)
{
    for (const Span& span : other.spans_)
        append(span.text, span.from, span.to);
}

NoteSpans NoteSpans::sliced(qsizetype from, qsizetype to) const
{
    NoteSpans part;
    qsizetype at = 0;
    for (const Span& span : spans_) {
        const qsizetype length = span.to - span.from;
        const qsizetype start = std::max(from, at);
        const qsizetype end = std::min(to, at + length);
        // Clamping to the span drops whatever lies outside the text, so a range past the end
        // yields only what exists.
        if (start < end)
            part.append(span.text, span.from + start - at, span.from + end - at);
        at += length;
        if (at >= to)
            break;
    }
    return part;
}

NoteSpans::Run NoteSpans::run(qsizetype from, qsizetype to) const
{
    const NoteSpans part = sliced(from, to);
    // Several spans, or none for an empty range, fall through to the copy.
    if (part.spans_.size() == 1) {
        const Span& only = part.spans_.front();
        return {only.text, QStringView(only.text).sliced(only.from, only.to - only.from)};
    }
    Run copied{part.joined(), {}};
    copied.text = copied.owner;
    return copied;
}

QString NoteSpans::joined() const
{
    // A single span over part of its string is still copied, as the result must be exactly the
    // spanned units.
    if (spans_.size() == 1 && spans_.front().from == 0 && spans_.front().to == spans_.front().text.size())
        return spans_.front().text;
    QString whole;
    whole.reserve(size_);
    for (const Span& span : spans_)
        whole.append(QStringView(span.text).sliced(span.from, span.to - span.from));
    return whole;
}

NoteText::Counts NoteSpans::counts() const
{
    NoteText::Counts counts;
    // The sum needs text order: a word split as "no" and "te" gives 1 + 1 - 1 = 1.
    for (const Span& span : spans_)
        counts = counts + NoteText::counts(QStringView(span.text).sliced(span.from, span.to - span.from));
    return counts;
}

bool operator==(const NoteSpans& a, const NoteSpans& b)
{
    // Equal characters in separate buffers, or split differently, compare unequal; no characters
    // are read.
    return a.size_ == b.size_ &&
           std::equal(a.spans_.cbegin(), a.spans_.cend(), b.spans_.cbegin(), b.spans_.cend(),
                      [](const NoteSpans::Span& x, const NoteSpans::Span& y) {
                          return x.from == y.from && x.to == y.to && x.text.isSharedWith(y.text);
                      });
}
