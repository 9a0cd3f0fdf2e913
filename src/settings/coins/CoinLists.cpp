/*
 * Turns the quest and history lists into compact JSON and back. Both decoders share decodeArray,
 * which walks the array and leaves the checking of one object to a reader; a reader returns
 * nothing to reject an entry, and the rejection is counted. The field names written by the
 * encoders must match those the readers ask for, or entries saved by one run are dropped by the
 * next.
 */
#include "settings/coins/CoinLists.h"

#include "platform/storage/JsonFields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace CoinLists {

namespace {

// Comes to 94,672,800,000 seconds, applied on both sides of 1970.
constexpr double farthestSeconds = 3000.0 * 365.25 * 86400;

// Each object of a JSON array through `read`; anything else counts as dropped.
template <class T, class Read>
Decoded<T> decodeArray(const QByteArray& stored, Read read)
{
    Decoded<T> decoded;
    const QJsonDocument document = QJsonDocument::fromJson(stored);
    if (!document.isArray()) {
        decoded.dropped = 1;
        return decoded;
    }
    // Three values with a number in the middle give two items and a dropped count of 1, in the
    // stored order. An empty array gives no items and counts nothing as dropped.
    for (const QJsonValue& value : document.array()) {
        if (std::optional<T> item = value.isObject() ? read(value.toObject()) : std::nullopt)
            decoded.items.append(std::move(*item));
        else
            ++decoded.dropped;
    }
    return decoded;
}

std::optional<Quest> readQuest(const QJsonObject& object)
{
    const std::optional<QString> name = JsonFields::text(object, QLatin1StringView("kind"));
    const std::optional<QuestKind> kind = name ? fromRawValue<QuestKind>(*name) : std::nullopt;
    // The type of "done" is checked here because toBool turns a value of another type into false
    // without a sign. The kind has to be known before the progress is read, since it sets the
    // upper limit.
    if (!kind || !object.value(QLatin1StringView("done")).isBool())
        return std::nullopt;
    const std::optional<qint64> progress =
        JsonFields::integer(object, QLatin1StringView("progress"), 0, Quest::goal(*kind));
    if (!progress)
        return std::nullopt;
    return Quest{*kind, int(*progress), object.value(QLatin1StringView("done")).toBool()};
}

std::optional<CoinEntry> readEntry(const QJsonObject& object)
{
    const std::optional<double> date =
        JsonFields::number(object, QLatin1StringView("date"), -farthestSeconds, farthestSeconds);
    const std::optional<qint64> amount = JsonFields::integer(object, QLatin1StringView("amount"), -mostCoins, mostCoins);
    // Left non-const so that the text can be moved into the entry below.
    std::optional<QString> text = JsonFields::text(object, QLatin1StringView("text"));
    if (!date || !amount || !text)
        return std::nullopt;
    return CoinEntry{*date, *amount, std::move(*text)};
}

} // namespace

Decoded<Quest> decodeQuests(const QByteArray& stored) { return decodeArray<Quest>(stored, readQuest); }

Decoded<CoinEntry> decodeHistory(const QByteArray& stored) { return decodeArray<CoinEntry>(stored, readEntry); }

QByteArray encode(const QList<Quest>& quests)
{
    QJsonArray array;
    for (const Quest& quest : quests)
        array.append(QJsonObject{{QStringLiteral("kind"), rawValue(quest.kind)},
                                 {QStringLiteral("progress"), quest.progress},
                                 {QStringLiteral("done"), quest.done}});
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QByteArray encode(const QList<CoinEntry>& history)
{
    QJsonArray array;
    for (const CoinEntry& entry : history)
        array.append(QJsonObject{{QStringLiteral("date"), entry.date},
                                 {QStringLiteral("amount"), entry.amount},
                                 {QStringLiteral("text"), entry.text}});
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace CoinLists
