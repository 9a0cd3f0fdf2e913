#include "platform/storage/JsonFields.h"

#include "platform/storage/JsonDates.h"

#include <cmath>

std::optional<QString> JsonFields::text(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue v = object.value(key);
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

std::optional<double> JsonFields::number(const QJsonObject& object, QLatin1StringView key, double lowest,
                                         double highest)
{
    const QJsonValue v = object.value(key);
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // Written this way round, NaN fails both tests.
    if (!(d >= lowest && d <= highest))
        return std::nullopt;
    return d;
}

std::optional<qint64> JsonFields::integer(const QJsonObject& object, QLatin1StringView key, qint64 lowest,
                                          qint64 highest)
{
    const std::optional<qint64> n = integer(object.value(key));
    if (!n || *n < lowest || *n > highest)
        return std::nullopt;
    return n;
}

std::optional<qint64> JsonFields::integer(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Two different fallbacks tell a refused value (a fraction, out of range) from a stored one.
    const qint64 a = value.toInteger(0);
    if (a != 0 || value.toInteger(1) == 0)
        return a;
    return std::nullopt;
}

std::optional<QDateTime> JsonFields::date(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    return JsonDates::fromReferenceSeconds(value.toDouble());
}

std::optional<QUuid> JsonFields::uuid(const QJsonObject& object, QLatin1StringView key)
{
    const std::optional<QString> s = text(object, key);
    if (!s || s->size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(*s);
    // fromString gives the nil UUID for text it cannot read; the nil UUID itself is valid.
    if (id.isNull() && *s != QLatin1String("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return id;
}

QString JsonFields::uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}
