#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <limits>
#include <optional>

// Strict readers for the fields of stored JSON objects: a missing key, a value
// of another type or a number out of the caller's range gives nothing, so a
// reader can refuse the value instead of computing with nonsense.
namespace JsonFields {
std::optional<QString> text(const QJsonObject& object, QLatin1StringView key);
// A number within [lowest, highest]: an integer or a fraction.
std::optional<double> number(const QJsonObject& object, QLatin1StringView key, double lowest, double highest);
// A whole number within [lowest, highest]; a fraction is refused.
std::optional<qint64> integer(const QJsonObject& object, QLatin1StringView key,
                              qint64 lowest = std::numeric_limits<qint64>::min(),
                              qint64 highest = std::numeric_limits<qint64>::max());
// A whole number that fits 64 bits; a fraction or a larger number is refused.
std::optional<qint64> integer(const QJsonValue& value);
// A date stored as seconds since 2001 (JsonDates), within its range.
std::optional<QDateTime> date(const QJsonValue& value);
// A UUID in its 36-character form, any case.
std::optional<QUuid> uuid(const QJsonObject& object, QLatin1StringView key);

// The stored form of a UUID: 36 characters, upper-case, with hyphens.
QString uuidText(const QUuid& id);
} // namespace JsonFields
