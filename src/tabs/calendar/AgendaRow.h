#pragma once

#include "tabs/calendar/CalendarEvent.h"
#include "tabs/calendar/CalendarReminder.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

// What one row of the calendar page's agenda shows at the moment `now`, for
// the shown day `day` (its first instant) on the clock of `zone`: everything
// that depends on time is decided here, so a row only draws it.
struct AgendaRow {
    QString title;
    // An event's time ("09:30–10:15", "весь день"); a reminder's due text,
    // empty when it has none to show.
    QString when;
    bool past = false;    // an event that has ended
    bool ongoing = false; // an event under way
    bool overdue = false; // a reminder whose time has passed

    static AgendaRow of(const CalendarEvent& event, const QDateTime& now, const QDateTime& day,
                        const QTimeZone& zone);
    static AgendaRow of(const CalendarReminder& reminder, const QDateTime& now, const QDateTime& day,
                        const QTimeZone& zone);

    bool operator==(const AgendaRow&) const = default;
};
