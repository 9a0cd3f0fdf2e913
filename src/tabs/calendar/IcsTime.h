#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <libical/ical.h>

#include <map>

// Where the wall readings of one iCalendar file are: UTC, a named zone of the
// system, a zone the file defines itself, or floating (the reader's own zone).
struct IcsZone {
    enum class Kind { floating, utc, system, file };
    Kind kind = Kind::floating;
    QTimeZone system;
    icaltimezone* file = nullptr; // owned by the file's component tree
};

// Turns the readings of one file into instants and back. A TZID is looked up
// among the file's own VTIMEZONEs, then the system's zones with their old
// names, then the Windows zone names (CLDR's table, as Qt carries it); an
// unknown one reads as floating and is reported once.
class IcsTime {
public:
    IcsTime(icalcomponent* root, QTimeZone local);

    const QTimeZone& local() const { return local_; }
    // The zone of a date-time property (its TZID, or UTC for a "Z" reading).
    IcsZone zoneOf(icalproperty* property);
    // Zones the file named but nobody knows, for the log.
    const QStringList& unknownZones() const { return unknown_; }

    // The instant a reading stands for; a date means the start of that day
    // in the local zone.
    qint64 msecs(const icaltimetype& reading, const IcsZone& zone) const;
    // The reading of an instant in a zone (a date when `date`), without zone.
    icaltimetype reading(qint64 msecs, const IcsZone& zone, bool date) const;

    static QDate dateOf(const icaltimetype& reading);
    static icaltimetype dateReading(const QDate& date);
    static icaltimetype utcReading(const QDateTime& time);

private:
    static QTimeZone systemZone(const QByteArray& id);

    icalcomponent* root_;
    QTimeZone local_;
    std::map<QString, IcsZone> zones_;
    QStringList unknown_;
};
