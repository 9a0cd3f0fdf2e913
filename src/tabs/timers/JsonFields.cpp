#include "tabs/timers/JsonFields.h"

#include <QJsonValue>

#include <cmath>

std::optional<QString> JsonFields::text(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue v = object.value(key);
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

std::optional<double> JsonFields::number(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue v = object.value(key);
    if (!v.isDouble())
        return std::nullopt;
    return v.toDouble();
}

std::optional<qint64> JsonFields::integer(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue v = object.value(key);
    if (!v.isDouble())
        return std::nullopt;
    // Two different fallbacks tell a refused value from a stored one.
    const qint64 a = v.toInteger(0);
    if (a != 0 || v.toInteger(1) == 0)
        return a;
    return std::nullopt;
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
