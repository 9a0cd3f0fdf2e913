#pragma once

#include <QColor>
#include <QString>

// One calendar of the event store: a file of events and to-dos.
struct CalendarInfo {
    QString id; // stable while the calendar exists; the file's canonical path
    QString title;
    QColor color;
    bool writable = false;

    bool operator==(const CalendarInfo&) const = default;
};
