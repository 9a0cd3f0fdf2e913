/*
 * Keeps a text as an ordered list of ranges [from, to) into shared QStrings, so building and
 * slicing pass ranges along and leave the characters where they are. Ranges enter the list only
 * through the three-argument append, which also keeps size_ equal to the sum of their lengths.
 * Reading goes the other way: run and joined give contiguous text, copying when no single string
 * can serve.
 */
#include "tabs/notes/NotePieces.h"

#include <algorithm>

NotePieces::NotePieces(const QString& text)
{
    append(text);
}

void NotePieces::append(const QString& text, qsizetype from, qsizetype to)
{
    // Empty and reversed ranges add nothing, so no piece is ever empty.
    if (to <= from)
        return;
    size_ += to - from;
    if (!pieces_.isEmpty()) {
        Piece& last = pieces_.last();
        // Sharing means the same buffer, not equal characters. Units [0, 5) and then [5, 9) of one
        // string become one piece [0, 9).
        if (last.to == from && last.text.isSharedWith(text)) {
            last.to = to;
            return;
        }
    }
    pieces_.append({text, from, to});
}

void NotePieces::append(const NotePieces& other)
{
    for (const Piece& piece : other.pieces_)
        append(piece.text, piece.from, piece.to);
}

NotePieces NotePieces::sliced(qsizetype from, qsizetype to) const
{
    NotePieces part;
    qsizetype at = 0;
    for (const Piece& piece : pieces_) {
        const qsizetype length = piece.to - piece.from;
        const qsizetype start = std::max(from, at);
        const qsizetype end = std::min(to, at + length);
        // With pieces of 4 and 6 units, sliced(3, 7) takes the last unit of the first and the
        // first three of the second.
        if (start < end)
            part.append(piece.text, piece.from + start - at, piece.from + end - at);
        at += length;
        if (at >= to)
            break;
    }
    return part;
}

NotePieces::Run NotePieces::run(qsizetype from, qsizetype to) const
{
    const NotePieces part = sliced(from, to);
    if (part.pieces_.size() == 1) {
        const Piece& only = part.pieces_.front();
        return {only.text, QStringView(only.text).sliced(only.from, only.to - only.from)};
    }
    Run copied{part.joined(), {}};
    // The view is taken from owner's own buffer, so it lasts as long as owner does.
    copied.text = copied.owner;
    return copied;
}

QString NotePieces::joined() const
{
    if (pieces_.size() == 1 && pieces_.front().from == 0 && pieces_.front().to == pieces_.front().text.size())
        return pieces_.front().text;
    QString whole;
    whole.reserve(size_);
    for (const Piece& piece : pieces_)
        whole.append(QStringView(piece.text).sliced(piece.from, piece.to - piece.from));
    return whole;
}

NoteText::Counts NotePieces::counts() const
{
    NoteText::Counts counts;
    for (const Piece& piece : pieces_)
        counts = counts + NoteText::counts(QStringView(piece.text).sliced(piece.from, piece.to - piece.from));
    return counts;
}

bool operator==(const NotePieces& a, const NotePieces& b)
{
    return a.size_ == b.size_ &&
           std::equal(a.pieces_.cbegin(), a.pieces_.cend(), b.pieces_.cbegin(), b.pieces_.cend(),
                      [](const NotePieces::Piece& x, const NotePieces::Piece& y) {
                          return x.from == y.from && x.to == y.to && x.text.isSharedWith(y.text);
                      });
}
