#pragma once

#include "tabs/notes/NoteText.h"

#include <QList>
#include <QString>
#include <QStringView>

// A text made of stretches of other texts, which it shares: a note of
// megabytes is cut, spliced and passed on without its characters being
// copied. Copying one of 16M characters took 0.2-0.3 s (most of it the
// fresh memory's first touch), so a paste, a keystroke or a move in a huge
// note copies only what the editor shows, and the whole is put together on
// the notes store's thread.
class NoteSpans {
public:
    NoteSpans() = default;
    // All of `text`.
    explicit NoteSpans(const QString& text);

    // Adds `text`'s units [from, to); with the span before it when it goes on where that one ended.
    void append(const QString& text, qsizetype from, qsizetype to);
    void append(const QString& text) { append(text, 0, text.size()); }
    void append(const NoteSpans& other);

    qsizetype size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }

    // The units [from, to), shared.
    NoteSpans sliced(qsizetype from, qsizetype to) const;

    // The units [from, to) together: a view into the one text they lie in,
    // or into a copy of them when they lie in several (`owner` keeps it).
    struct Run {
        QString owner;
        QStringView text;
    };
    Run run(qsizetype from, qsizetype to) const;
    // The whole text: shared when it is one text whole, else copied together.
    QString joined() const;
    // The counts of the whole text, span by span.
    NoteText::Counts counts() const;

    // The same stretches of the same texts.
    friend bool operator==(const NoteSpans& a, const NoteSpans& b);

private:
    struct Span {
        QString text;
        qsizetype from = 0;
        qsizetype to = 0;
    };
    QList<Span> spans_;
    qsizetype size_ = 0;
};
