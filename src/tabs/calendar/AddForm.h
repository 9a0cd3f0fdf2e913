#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>
#include <QTimeZone>

#include <array>

// The rules of the calendar page's form for a new event or reminder that do
// not depend on how it is drawn.
namespace AddForm {

// An event's lengths on offer, in minutes; 0 is the whole day.
constexpr std::array<qint64, 5> durations{15, 30, 60, 90, 0};
constexpr qint64 firstDuration = 60;

// "15 мин", "1 ч", "1,5 ч", "весь день".
QString durationLabel(qint64 minutes);

// The time the form opens with on the shown `day`: on today the next half or
// whole hour after the present minute, but 23:59 once that would be
// tomorrow's midnight (the form keeps only the time, so midnight would be
// today's, already gone); 10:00 on any other day.
QTime prefill(const QDateTime& now, const QDateTime& day, const QTimeZone& zone);

// The hour and minute of `start` on `day`: a time the clock skips that day
// becomes the first after the gap, a time it shows twice the first showing.
QDateTime startOnDay(const QTime& start, const QDateTime& day, const QTimeZone& zone);

} // namespace AddForm
