/*
 * Works out the texts and times of the form for a new event or reminder, reading instants on the
 * clock of the zone passed in.
 */
#include "tabs/calendar/AddForm.h"

#include "platform/time/CalendarDays.h"

QString AddForm::durationLabel(qint64 minutes)
{
    switch (minutes) {
    case 90:
        return QStringLiteral("1,5 ч");
    case 60:
        return QStringLiteral("1 ч");
    case 0:
        return QStringLiteral("весь день");
    default:
        return QString::number(minutes) + QStringLiteral(" мин");
    }
}

QTime AddForm::prefill(const QDateTime& now, const QDateTime& day, const QTimeZone& zone)
{
    if (!CalendarDays::sameDay(day, now, zone))
        return QTime(10, 0);
    const int minute = now.toTimeZone(zone).time().minute();
    // Minutes 0–29 go to the half hour, 30–59 to the next hour: 10:29 gains 1 minute, 10:30 gains
    // 30, and 10:00 becomes 10:30.
    QDateTime next = now.addSecs(qint64(minute > 29 ? 60 - minute : 30 - minute) * 60);
    const QTime reading = next.toTimeZone(zone).time();
    // The seconds came along with `now`: 12:10:45 plus 20 minutes is 12:30:45, cut back here to
    // 12:30:00.
    next = next.addMSecs(-qint64(reading.second() * 1000 + reading.msec()));
    if (!CalendarDays::sameDay(next, now, zone))
        return QTime(23, 59);
    const QTime time = next.toTimeZone(zone).time();
    return QTime(time.hour(), time.minute());
}

QDateTime AddForm::startOnDay(const QTime& start, const QDateTime& day, const QTimeZone& zone)
{
    const QTime reading = start.isValid() ? QTime(start.hour(), start.minute()) : QTime(10, 0);
    const QDateTime result =
        CalendarDays::at(day.toTimeZone(zone).date(), reading, zone, CalendarDays::Skipped::nextExisting);
    // If no instant can be made, the event starts at `day` itself.
    return result.isValid() ? result : day;
}
