#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

// One occurrence of an event: a repeating event gives one per repetition,
// all with the same identifier.
struct CalendarEvent {
    QString calendarId;
    QString uid;
    QString title;
    QDateTime start;
    QDateTime end;
    bool allDay = false;
    bool cancelled = false;
    QUrl url;
    QString location;
    QString notes;

    // The item across its occurrences, unique in the store.
    QString identifier() const { return calendarId + QLatin1Char('#') + uid; }

    bool operator==(const CalendarEvent&) const = default;
};
