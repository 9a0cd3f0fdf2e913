#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <optional>

// Day arithmetic in a time zone (the Clock's), where days are not all 24 hours
// long: a day that begins or ends a daylight-saving period has 23 or 25, and
// in some zones midnight itself does not exist on that day.
namespace CalendarDays {

// The first instant of the local day that holds `time`.
QDateTime startOfDay(const QDateTime& time, const QTimeZone& zone);
// The first instant of `days` local days after the day that holds `time`
// (before it when negative); the end of a day is the start of the next.
QDateTime addingDays(const QDateTime& time, int days, const QTimeZone& zone);
// Whether both instants fall on the same local day.
bool sameDay(const QDateTime& a, const QDateTime& b, const QTimeZone& zone);
// Local days from the day that holds `from` to the day that holds `to`:
// 0 on the same day, negative when `to` comes first; none for an invalid time.
std::optional<qint64> daysBetween(const QDateTime& from, const QDateTime& to, const QTimeZone& zone);
// What a reading the clock skips (spring forward) becomes.
enum class Skipped {
    // Read with the offset before the change, so it moves on by the length of
    // the gap: 02:30 becomes 03:30 (how iCalendar reads such a time).
    movedByGap,
    // The first instant after the gap: 02:30 becomes 03:00 (what a person
    // setting a time on that day gets).
    nextExisting,
};

// The instant the local clock reads `time` on `day`. A time it shows twice
// (fall back) is its first showing; a time it skips, as `skipped` says.
QDateTime at(const QDate& day, const QTime& time, const QTimeZone& zone, Skipped skipped);

} // namespace CalendarDays
