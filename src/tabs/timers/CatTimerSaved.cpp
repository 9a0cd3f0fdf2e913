// "timer.state": the engine's lists as compact JSON.

#include "tabs/timers/CatTimer.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

template <class Record>
QJsonArray toArray(const QList<Record>& records)
{
    QJsonArray array;
    for (const Record& r : records)
        array.append(r.toJson());
    return array;
}

template <class Record>
std::optional<QList<Record>> fromArray(const QJsonObject& top, QLatin1StringView key)
{
    const QJsonValue value = top.value(key);
    if (!value.isArray())
        return std::nullopt;
    QList<Record> records;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isObject())
            return std::nullopt;
        std::optional<Record> record = Record::fromJson(item.toObject());
        if (!record)
            return std::nullopt;
        records.append(*std::move(record));
    }
    return records;
}

} // namespace

QByteArray CatTimer::Saved::toJson() const
{
    const QJsonObject top{
        {QStringLiteral("timers"), toArray(timers)},
        {QStringLiteral("favorites"), toArray(favorites)},
        {QStringLiteral("recent"), toArray(recent)},
    };
    return QJsonDocument(top).toJson(QJsonDocument::Compact);
}

std::optional<CatTimer::Saved> CatTimer::Saved::fromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject top = document.object();
    auto timers = fromArray<RunningTimer>(top, QLatin1StringView("timers"));
    auto favorites = fromArray<TimerPreset>(top, QLatin1StringView("favorites"));
    auto recent = fromArray<TimerPreset>(top, QLatin1StringView("recent"));
    if (!timers || !favorites || !recent)
        return std::nullopt;
    return Saved{*std::move(timers), *std::move(favorites), *std::move(recent)};
}
