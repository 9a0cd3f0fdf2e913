/*
 * Works out a timer's remaining time and elapsed share for a given moment, and carries the timer
 * to and from JSON. An end date marks a running timer, whose remainder is computed afresh on each
 * call; without one the frozen remainder counts. progress() builds on timeLeft(), and fromJson()
 * reads the keys that toJson() writes.
 */
#include "tabs/timers/RunningTimer.h"

#include "platform/storage/JsonFields.h"

#include <QJsonValue>

#include <algorithm>

double RunningTimer::timeLeft(const QDateTime& at) const
{
    if (!end)
        return left;
    // An end already past gives a negative distance, which is raised to 0.
    return std::max(0.0, double(at.msecsTo(*end)) / 1000.0);
}

double RunningTimer::progress(const QDateTime& at) const
{
    // Keeps the division below from a zero or negative total, both of which fromJson() accepts.
    if (total <= 0)
        return 0;
    // With a total of 300 and 75 left the share is 0.75.
    return std::clamp(1.0 - timeLeft(at) / total, 0.0, 1.0);
}

QJsonObject RunningTimer::toJson() const
{
    QJsonObject o{
        {QStringLiteral("id"), JsonFields::uuidText(id)},
        {QStringLiteral("name"), name},
        {QStringLiteral("color"), color},
        {QStringLiteral("seconds"), seconds},
        {QStringLiteral("total"), total},
        {QStringLiteral("left"), left},
    };
    // A paused timer gets no end key, and fromJson() reads that absence as paused.
    if (end)
        o.insert(QStringLiteral("end"), JsonDates::toReferenceSeconds(*end));
    return o;
}

std::optional<RunningTimer> RunningTimer::fromJson(const QJsonObject& object)
{
    const auto id = JsonFields::uuid(object, QLatin1StringView("id"));
    const auto name = JsonFields::text(object, QLatin1StringView("name"));
    const auto color = JsonFields::integer(object, QLatin1StringView("color"));
    const auto seconds = JsonFields::integer(object, QLatin1StringView("seconds"), -qint64(longest), qint64(longest));
    const auto total = JsonFields::number(object, QLatin1StringView("total"), -longest, longest);
    const auto left = JsonFields::number(object, QLatin1StringView("left"), -longest, longest);
    if (!id || !name || !color || !seconds || !total || !left)
        return std::nullopt;
    std::optional<QDateTime> end;
    // A missing or null end means paused; any other value must be a number.
    const QJsonValue endValue = object.value(QLatin1StringView("end"));
    if (!endValue.isUndefined() && !endValue.isNull()) {
        end = JsonFields::date(endValue);
        // Refuses the whole object, since going on with an empty end would turn a running timer
        // into a paused one.
        if (!end)
            return std::nullopt;
    }
    return RunningTimer{*id, *name, *color, *seconds, *total, end, *left};
}
