#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <variant>

// A copied picture: its PNG bytes, and the small picture the page shows
// (at most 160 pixels a side, at a device pixel ratio of 2). Two pictures are
// the same when their bytes are.
struct ClipImage {
    QByteArray png;
    QImage thumb;

    // The thumbnail's size in points: half its pixels, rounded down.
    QSize thumbSize() const { return {thumb.width() / 2, thumb.height() / 2}; }
    bool operator==(const ClipImage& other) const { return png == other.png; }
};

// A copied text as kept: exactly as copied, or, when it was longer than the
// history keeps (ClipboardHistory::textLimit), its start, marked cut. Two
// texts are the same when what is kept is.
struct ClipText {
    QString text;
    bool cut = false;

    bool operator==(const ClipText& other) const { return text == other.text; }
};

// One entry of the clipboard history.
struct ClipEntry {
    // A text, a picture, or local files in the order copied (never none).
    using Kind = std::variant<ClipText, ClipImage, QList<QUrl>>;

    QUuid id; // new for every recorded copy
    Kind kind;
    QDateTime date; // when it was recorded
    // Kept through trimming, the age clean-up and clearing; stored even when
    // the rest of the history is not.
    bool pinned = false;
    // The stored row's members this build does not know (a newer build's),
    // written back as they came.
    QJsonObject unread;

    const QString* text() const
    {
        const ClipText* t = std::get_if<ClipText>(&kind);
        return t ? &t->text : nullptr;
    }
    // A text kept only in part.
    bool cut() const
    {
        const ClipText* t = std::get_if<ClipText>(&kind);
        return t && t->cut;
    }
    const ClipImage* image() const { return std::get_if<ClipImage>(&kind); }
    const QList<QUrl>* files() const { return std::get_if<QList<QUrl>>(&kind); }

    bool operator==(const ClipEntry& other) const = default;
};
