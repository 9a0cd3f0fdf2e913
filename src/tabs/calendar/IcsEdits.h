#pragma once

#include "tabs/calendar/CalendarEvent.h"
#include "tabs/calendar/CalendarReminder.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <libical/ical.h>

#include <optional>

// The texts of calendar files as the store writes them, each made from a
// calendar as read from its file just before (`calendar` is left as it
// was): the file with an item added or a to-do done, and an item alone as
// the desktop's calendar application is handed it. What the file holds
// beside them (unknown X- properties and parameters) is kept; libical's
// notes on what it could not read are not.
namespace IcsEdits {

// A new, empty calendar with this title.
QByteArray emptyCalendar(const QString& title);
// Timed events are written in UTC, all-day ones as dates of `local`, DTEND
// the day after the last.
QByteArray withEvent(icalcomponent* calendar, const CalendarEvent& event, const QDateTime& now,
                     const QTimeZone& local);
// A reminder with a time of day also gets an alarm at that time.
QByteArray withReminder(icalcomponent* calendar, const CalendarReminder& reminder, const QDateTime& now);
// None when the calendar has no such to-do.
std::optional<QByteArray> withCompleted(icalcomponent* calendar, const QString& uid, const QDateTime& when);
// A calendar of the item alone, with the zones it needs; none without the item.
std::optional<QByteArray> itemCalendar(icalcomponent* calendar, const QString& uid);

} // namespace IcsEdits
