#pragma once

#include <QColor>
#include <QString>

class QCollator;

// One calendar of the event store: a file of events and to-dos.
struct CalendarInfo {
    QString id; // stable while the calendar exists; the file's canonical path
    QString title;
    QColor color;
    bool writable = false;

    // The colour a calendar without one of its own gets: one of the app's
    // palette, always the same for the same title.
    static QColor derivedColor(const QString& title);
    // The order calendars are listed in, by title: as people read them,
    // numbers by value, letter case aside; under the bare C locale, which
    // sorts by code point, in the app's own language. Ties keep the store's
    // order (a stable sort).
    static QCollator titleOrder();
    // Its colour, else the derived one.
    QColor shownColor() const { return color.isValid() ? color : derivedColor(title); }

    bool operator==(const CalendarInfo&) const = default;
};
