#include "tabs/calendar/AgendaRow.h"

#include "platform/time/CalendarDays.h"
#include "tabs/calendar/CalendarTexts.h"

#include <algorithm>

AgendaRow AgendaRow::of(const CalendarEvent& event, const QDateTime& now, const QDateTime&,
                        const QTimeZone& zone)
{
    AgendaRow row;
    row.title = event.title.isEmpty() ? QStringLiteral("Без названия") : event.title;
    if (event.allDay) {
        row.when = QStringLiteral("весь день");
        return row;
    }
    // A hand-made file may end an event before it starts: it ends at its start.
    const QDateTime end = std::max(event.start, event.end);
    row.past = end < now;
    row.ongoing = event.start <= now && now < end;
    row.when = CalendarTexts::clock(event.start, zone) + QChar(0x2013) + CalendarTexts::clock(end, zone);
    return row;
}

AgendaRow AgendaRow::of(const CalendarReminder& reminder, const QDateTime& now, const QDateTime& day,
                        const QTimeZone& zone)
{
    AgendaRow row;
    row.title = reminder.title.isEmpty() ? QStringLiteral("Напоминание") : reminder.title;
    const std::optional<QDateTime> due = reminder.due(zone);
    if (!due)
        return row;
    const bool timed = reminder.dueTime.has_value();
    const bool onNowsDay = CalendarDays::sameDay(*due, now, zone);
    // A date without a time is due all that day: overdue from the next one.
    row.overdue = *due < now && (timed || !onNowsDay);
    const bool onShownDay = CalendarDays::sameDay(*due, day, zone);
    if (onShownDay)
        row.when = timed ? CalendarTexts::clock(*due, zone) : QString();
    else
        row.when = CalendarTexts::shortDate(due->toTimeZone(zone).date());
    return row;
}
