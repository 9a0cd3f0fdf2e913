/*
 * Turns a shelf entry into JSON and back. fromJson() checks the required keys, then the optional
 * ones through readOptional(), and refuses the whole entry at the first wrong value. Keys it does
 * not know are kept in `unread`, from which toJson() starts, so they survive a load and a save.
 */
#include "shelf/store/ShelfItem.h"

#include "platform/storage/JsonDates.h"

#include <QJsonValue>

namespace {

// Absent and null both mean none; any other type fails the entry.
template <class T>
bool readOptional(const QJsonObject& json, QLatin1StringView key, std::optional<T>& out,
                  bool (QJsonValue::*is)() const, T (*get)(const QJsonValue&))
{
    const QJsonValue v = json.value(key);
    if (v.isUndefined() || v.isNull())
        return true;
    // `is` points to the QJsonValue test for the wanted type. `out` is set only after it passes,
    // so it stays empty for an absent, null or wrong value.
    if (!(v.*is)())
        return false;
    out = get(v);
    return true;
}

// Plain functions, because readOptional() takes a function pointer and a member function of
// QJsonValue does not convert to one.
QString asText(const QJsonValue& v) { return v.toString(); }
bool asBool(const QJsonValue& v) { return v.toBool(); }

} // namespace

ShelfItem ShelfItem::made(Kind kind, const QDateTime& now)
{
    ShelfItem item;
    item.id = QUuid::createUuid();
    item.kind = kind;
    item.added = now;
    return item;
}

QJsonObject ShelfItem::toJson() const
{
    // The known keys go in on top, so a field's value wins over an unread key of the same name.
    QJsonObject json = unread;
    json.insert(QStringLiteral("id"), id.toString(QUuid::WithoutBraces).toUpper());
    json.insert(QStringLiteral("kind"), rawValue(kind));
    json.insert(QStringLiteral("name"), name);
    json.insert(QStringLiteral("added"), JsonDates::toReferenceSeconds(added));
    if (path)
        json.insert(QStringLiteral("path"), *path);
    if (bookmark)
        json.insert(QStringLiteral("bookmark"), QString::fromLatin1(bookmark->toBase64()));
    if (text)
        json.insert(QStringLiteral("text"), *text);
    // A stored false is dropped at the next save. It reads the same through isPinned(), though
    // operator== tells false from none.
    if (isPinned())
        json.insert(QStringLiteral("pinned"), true);
    if (isOwned())
        json.insert(QStringLiteral("owned"), true);
    return json;
}

std::optional<ShelfItem> ShelfItem::fromJson(const QJsonObject& json)
{
    ShelfItem item;
    const QJsonValue id = json.value(QLatin1StringView("id"));
    const QJsonValue kind = json.value(QLatin1StringView("kind"));
    const QJsonValue name = json.value(QLatin1StringView("name"));
    const QJsonValue added = json.value(QLatin1StringView("added"));
    if (!id.isString() || !kind.isString() || !name.isString() || !added.isDouble())
        return std::nullopt;
    // Text that is no UUID gives a null one, which the check below refuses together with an
    // unknown kind.
    item.id = QUuid::fromString(id.toString());
    const auto k = fromRawValue<Kind>(kind.toString());
    if (item.id.isNull() || !k)
        return std::nullopt;
    item.kind = *k;
    item.name = name.toString();
    const auto addedAt = JsonDates::fromReferenceSeconds(added.toDouble());
    if (!addedAt)
        return std::nullopt;
    item.added = *addedAt;

    std::optional<QString> bookmark;
    // Stops at the first value of a wrong type; the half-filled item is then thrown away.
    const bool ok = readOptional(json, QLatin1StringView("path"), item.path, &QJsonValue::isString, asText)
                    && readOptional(json, QLatin1StringView("bookmark"), bookmark, &QJsonValue::isString, asText)
                    && readOptional(json, QLatin1StringView("text"), item.text, &QJsonValue::isString, asText)
                    && readOptional(json, QLatin1StringView("pinned"), item.pinned, &QJsonValue::isBool, asBool)
                    && readOptional(json, QLatin1StringView("owned"), item.owned, &QJsonValue::isBool, asBool);
    if (!ok)
        return std::nullopt;
    if (bookmark) {
        // Strict decoding: the default skips invalid characters and would give other bytes than
        // were stored. A broken bookmark fails the entry even when its path is good.
        auto bytes = QByteArray::fromBase64Encoding(bookmark->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!bytes)
            return std::nullopt;
        item.bookmark = *bytes;
    }
    // Each key that toJson() writes must be in this list. If "pinned" were not, it would stay in
    // `unread` and be written back after the entry was unpinned.
    item.unread = json;
    for (const char* known : {"id", "kind", "name", "added", "path", "bookmark", "text", "pinned", "owned"})
        item.unread.remove(QLatin1StringView(known));
    return item;
}
