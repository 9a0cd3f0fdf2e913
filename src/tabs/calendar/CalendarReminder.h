#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

// A to-do of the event store, as the reminders list shows it.
struct CalendarReminder {
    QString calendarId;
    QString uid;
    QString title;
    QString notes;
    QDate dueDay;                     // null when the to-do has no due date
    std::optional<QDateTime> dueTime; // the due instant when a time of day is set

    QString identifier() const { return calendarId + QLatin1Char('#') + uid; }
    bool hasDue() const { return dueDay.isValid() || dueTime.has_value(); }
    // When it is due: its time, else the start of its day in `zone`; none
    // when neither gives an instant.
    std::optional<QDateTime> due(const QTimeZone& zone) const
    {
        if (dueTime && dueTime->isValid())
            return dueTime;
        if (dueDay.isValid())
            return dueDay.startOfDay(zone);
        return std::nullopt;
    }

    bool operator==(const CalendarReminder&) const = default;
};
