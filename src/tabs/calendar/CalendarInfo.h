#pragma once

#include <QColor>
#include <QString>

// One calendar of the event store: a file of events and to-dos.
struct CalendarInfo {
    QString id; // stable while the calendar exists; the file's canonical path
    QString title;
    QColor color;
    bool writable = false;

    // The colour a calendar without one of its own gets: one of the app's
    // palette, always the same for the same title.
    static QColor derivedColor(const QString& title);
    // Its colour, else the derived one.
    QColor shownColor() const { return color.isValid() ? color : derivedColor(title); }

    bool operator==(const CalendarInfo&) const = default;
};
