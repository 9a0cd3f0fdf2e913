/*
 * Converts between libical's wall readings and instants for one calendar file. A property's zone
 * is found first with `zoneOf`; the caller then hands that zone to `msecs` to get an instant, or
 * to `reading` to go back. Lookups share a cache keyed by TZID. The component tree given at
 * construction must outlive this object and the zones it returns, as file zones point into it.
 */
#include "tabs/calendar/IcsTime.h"

#include "platform/time/CalendarDays.h"

IcsTime::IcsTime(icalcomponent* root, QTimeZone local)
    : root_(root)
    , local_(std::move(local))
{
}

// On Unix, Qt looks an id up as a path below the zoneinfo directory, so absolute ids and ones with
// ".." are turned away first. An invalid result sends `zoneOf` on to the Windows names.
QTimeZone IcsTime::systemZone(const QByteArray& id)
{
    // The system's list of zones leaves out the old names it keeps as links
    // (US/Central, Europe/Kiev): asking for the zone itself finds those too.
    if (id.isEmpty() || id.startsWith('/') || id.contains(".."))
        return {};
    return QTimeZone(id);
}

IcsZone IcsTime::zoneOf(icalproperty* property)
{
    const icaltimetype reading = icalvalue_get_datetime(icalproperty_get_value(property));
    if (icaltime_is_utc(reading))
        return {IcsZone::Kind::utc, {}, nullptr};
    icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    if (!tzid || reading.is_date)
        return {};
    const QString name = QString::fromUtf8(icalparameter_get_tzid(tzid));
    const auto known = zones_.find(name);
    if (known != zones_.end())
        return known->second;

    IcsZone zone;
    const QByteArray id = name.toUtf8();
    if (icaltimezone* own = icalcomponent_get_timezone(root_, id.constData())) {
        zone = {IcsZone::Kind::file, {}, own};
    } else if (const QTimeZone system = systemZone(id); system.isValid()) {
        zone = {IcsZone::Kind::system, system, nullptr};
    } else if (const QByteArray windows = QTimeZone::windowsIdToDefaultIanaId(id); !windows.isEmpty()) {
        zone = {IcsZone::Kind::system, QTimeZone(windows), nullptr};
    } else {
        unknown_ << name;
    }
    // An unknown name is cached too, as floating, so the next property with that TZID returns
    // early and is not listed again.
    zones_.emplace(name, zone);
    return zone;
}

QDate IcsTime::dateOf(const icaltimetype& reading)
{
    return QDate(reading.year, reading.month, reading.day);
}

icaltimetype IcsTime::dateReading(const QDate& date)
{
    // The null date has `is_date` set, which makes `msecs` take the result as a whole day.
    icaltimetype reading = icaltime_null_date();
    reading.year = date.year();
    reading.month = date.month();
    reading.day = date.day();
    return reading;
}

icaltimetype IcsTime::utcReading(const QDateTime& time)
{
    return icaltime_from_timet_with_zone(time.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
}

qint64 IcsTime::msecs(const icaltimetype& reading, const IcsZone& zone) const
{
    const QDate date = dateOf(reading);
    // The zone is ignored for a date. Where summer time skips midnight, the day starts at its
    // first existing moment.
    if (reading.is_date)
        return date.startOfDay(local_).toMSecsSinceEpoch();
    const QTime time(reading.hour, reading.minute, reading.second);
    switch (zone.kind) {
    case IcsZone::Kind::utc:
        return QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    case IcsZone::Kind::system:
        return CalendarDays::at(date, time, zone.system, CalendarDays::Skipped::movedByGap).toMSecsSinceEpoch();
    case IcsZone::Kind::file: {
        icaltimetype local = reading;
        local.zone = nullptr;
        int daylight = 0;
        const int offset = icaltimezone_get_utc_offset(zone.file, &local, &daylight);
        // The reading is taken as if it were UTC, then moved back by the offset: 10:00 at +7200 s
        // becomes 08:00 UTC.
        return QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch() - qint64(offset) * 1000;
    }
    case IcsZone::Kind::floating:
        break;
    }
    return CalendarDays::at(date, time, local_, CalendarDays::Skipped::movedByGap).toMSecsSinceEpoch();
}

icaltimetype IcsTime::reading(qint64 msecs, const IcsZone& zone, bool date) const
{
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
    // Uses the local zone as `msecs` does, so a date comes back as the same date.
    if (date)
        return dateReading(instant.toTimeZone(local_).date());
    icaltimetype result;
    if (zone.kind == IcsZone::Kind::file) {
        result = icaltime_from_timet_with_zone(instant.toSecsSinceEpoch(), 0, zone.file);
    } else {
        // One branch is a temporary, so the whole expression makes a copy, which the reference
        // keeps alive.
        const QTimeZone& in = zone.kind == IcsZone::Kind::system ? zone.system
                              : zone.kind == IcsZone::Kind::utc  ? QTimeZone::utc()
                                                                 : local_;
        const QDateTime local = instant.toTimeZone(in);
        result = icaltime_null_time();
        result.year = local.date().year();
        result.month = local.date().month();
        result.day = local.date().day();
        result.hour = local.time().hour();
        result.minute = local.time().minute();
        result.second = local.time().second();
    }
    result.zone = nullptr;
    return result;
}
