#pragma once

#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>

// Strict readers for the fields of stored JSON objects: a missing key or a
// value of another type gives nothing, so a reader can refuse the whole value.
namespace JsonFields {
std::optional<QString> text(const QJsonObject& object, QLatin1StringView key);
// A number: an integer or a fraction.
std::optional<double> number(const QJsonObject& object, QLatin1StringView key);
// A whole number that fits 64 bits; a fraction is refused.
std::optional<qint64> integer(const QJsonObject& object, QLatin1StringView key);
// A UUID in its 36-character form, any case.
std::optional<QUuid> uuid(const QJsonObject& object, QLatin1StringView key);

// The stored form of a UUID: 36 characters, upper-case, with hyphens.
QString uuidText(const QUuid& id);
} // namespace JsonFields
