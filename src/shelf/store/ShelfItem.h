#pragma once

#include "platform/core/NamedEnum.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>

NAMED_ENUM(ShelfItemKind, file, text)

// One entry of the shelf: a file where it lies (the shelf never copies a
// dropped file) or a text. A value, compared field by field.
struct ShelfItem {
    using Kind = ShelfItemKind;

    QUuid id;
    Kind kind = Kind::text;
    // Files: the file's name when the entry was made or last found; texts: empty.
    QString name;
    // Files: the absolute path as plain text.
    std::optional<QString> path;
    // Files: a `FileBookmark`, when one could be made.
    std::optional<QByteArray> bookmark;
    // Texts: trimmed at both ends.
    std::optional<QString> text;
    QDateTime added;
    // The store only sets true or clears it; false may come from the file.
    std::optional<bool> pinned;
    // A file the app wrote into one of the shelf's own folders.
    std::optional<bool> owned;
    // The stored entry's members this build does not know (a newer build's),
    // written back as they came.
    QJsonObject unread;

    // A new random identity, made now; the maker fills in the rest.
    static ShelfItem made(Kind kind, const QDateTime& now);

    bool isPinned() const { return pinned.value_or(false); }
    bool isOwned() const { return owned.value_or(false); }

    // The stored form: "pinned" and "owned" appear only when true, the
    // other optional keys only when present, the unread ones as they came.
    QJsonObject toJson() const;
    // Nothing for an entry with a required key missing or of the wrong type.
    static std::optional<ShelfItem> fromJson(const QJsonObject& json);

    bool operator==(const ShelfItem&) const = default;
};
