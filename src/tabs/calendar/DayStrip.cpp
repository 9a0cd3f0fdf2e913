/*
 * Steps whole calendar days from `now` in one zone, so that each day's name, number and selection
 * are worked out from the same start.
 */
#include "tabs/calendar/DayStrip.h"

#include "platform/time/CalendarDays.h"
#include "tabs/calendar/CalendarTexts.h"

std::array<DayStrip::Day, DayStrip::length> DayStrip::days(const QDateTime& now, const QDateTime& shown,
                                                           const QTimeZone& zone)
{
    std::array<Day, length> strip;
    for (int offset = 0; offset < length; ++offset) {
        Day& day = strip[std::size_t(offset)];
        day.start = CalendarDays::addingDays(now, offset, zone);
        // Read in `zone`, since the same instant can fall on another date elsewhere.
        const QDate date = day.start.toTimeZone(zone).date();
        day.name = offset == 0 ? QStringLiteral("сегодня") : CalendarTexts::weekday(date);
        day.number = date.day();
        day.selected = CalendarDays::sameDay(day.start, shown, zone);
    }
    return strip;
}
