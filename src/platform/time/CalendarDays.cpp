#include "platform/time/CalendarDays.h"

#include <algorithm>

QDateTime CalendarDays::startOfDay(const QDateTime& time, const QTimeZone& zone)
{
    return time.toTimeZone(zone).date().startOfDay(zone);
}

QDateTime CalendarDays::addingDays(const QDateTime& time, int days, const QTimeZone& zone)
{
    return time.toTimeZone(zone).date().addDays(days).startOfDay(zone);
}

bool CalendarDays::sameDay(const QDateTime& a, const QDateTime& b, const QTimeZone& zone)
{
    return a.toTimeZone(zone).date() == b.toTimeZone(zone).date();
}

std::optional<qint64> CalendarDays::daysBetween(const QDateTime& from, const QDateTime& to, const QTimeZone& zone)
{
    if (!from.isValid() || !to.isValid())
        return std::nullopt;
    return from.toTimeZone(zone).date().daysTo(to.toTimeZone(zone).date());
}

QDateTime CalendarDays::at(const QDate& day, const QTime& time, const QTimeZone& zone, Skipped skipped)
{
    // The wall reading taken as if it were UTC, then moved back by the offset in
    // force before and after any change that day: whichever lands on the wanted
    // reading is the answer, the earlier when both do.
    const qint64 reading = QDateTime(day, time, Qt::UTC).toMSecsSinceEpoch();
    const qint64 dayMs = 86400000;
    const qint64 before = qint64(zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(reading - dayMs, Qt::UTC))) * 1000;
    const qint64 after = qint64(zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(reading + dayMs, Qt::UTC))) * 1000;
    const auto reads = [&](qint64 instant) {
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(instant, zone);
        return local.date() == day && local.time() == time;
    };
    const qint64 first = reading - std::max(before, after);
    const qint64 second = reading - std::min(before, after);
    if (reads(first))
        return QDateTime::fromMSecsSinceEpoch(first, zone);
    if (reads(second))
        return QDateTime::fromMSecsSinceEpoch(second, zone);
    // In the gap. Read with the offset that held before it, the reading lands
    // as far past the change as it lies past the gap's start.
    const qint64 moved = reading - before;
    if (skipped == Skipped::nextExisting) {
        // Read with the offset after it, it lands as far before the change.
        const QTimeZone::OffsetData change =
            zone.nextTransition(QDateTime::fromMSecsSinceEpoch(reading - after, Qt::UTC));
        if (change.atUtc.isValid() && change.atUtc.toMSecsSinceEpoch() <= moved)
            return change.atUtc.toTimeZone(zone);
    }
    return QDateTime::fromMSecsSinceEpoch(moved, zone);
}
