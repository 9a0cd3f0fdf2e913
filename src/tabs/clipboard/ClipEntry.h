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

// One entry of the clipboard history.
struct ClipEntry {
    // A text exactly as copied, a picture, or local files in the order copied (never none).
    using Kind = std::variant<QString, ClipImage, QList<QUrl>>;

    QUuid id; // new for every recorded copy
    Kind kind;
    QDateTime date; // when it was recorded
    // Kept through trimming, the age clean-up and clearing; stored even when
    // the rest of the history is not.
    bool pinned = false;
    // The stored row's members this build does not know (a newer build's),
    // written back as they came.
    QJsonObject unread;

    const QString* text() const { return std::get_if<QString>(&kind); }
    const ClipImage* image() const { return std::get_if<ClipImage>(&kind); }
    const QList<QUrl>* files() const { return std::get_if<QList<QUrl>>(&kind); }

    bool operator==(const ClipEntry& other) const = default;
};
