/*
 * Gives a preset its identity text and carries it to and from JSON, where one unreadable field
 * refuses the whole preset.
 */
#include "tabs/timers/TimerPreset.h"

#include "platform/storage/JsonFields.h"
#include "tabs/timers/RunningTimer.h"

QString TimerPreset::id() const
{
    // Joins all three fields, so presets that share a name but not a length or colour get
    // different ids.
    return name + QLatin1Char('|') + QString::number(seconds) + QLatin1Char('|') + QString::number(color);
}

QJsonObject TimerPreset::toJson() const
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("seconds"), seconds}, {QStringLiteral("color"), color}};
}

std::optional<TimerPreset> TimerPreset::fromJson(const QJsonObject& object)
{
    const auto name = JsonFields::text(object, QLatin1StringView("name"));
    // The same bounds as for the seconds in RunningTimer::fromJson().
    const auto seconds = JsonFields::integer(object, QLatin1StringView("seconds"), -qint64(RunningTimer::longest),
                                             qint64(RunningTimer::longest));
    const auto color = JsonFields::integer(object, QLatin1StringView("color"));
    if (!name || !seconds || !color)
        return std::nullopt;
    return TimerPreset{*name, *seconds, *color};
}
