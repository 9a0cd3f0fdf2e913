/*
 * Builds iCalendar text with libical and returns it as bytes, touching no file itself. The edits
 * that add an item or complete a to-do work on a clone of the calendar passed in, so the caller's
 * parsed tree keeps its content even when the result is never written. New items are assembled as
 * loose components, stamped, then attached to the clone, which is turned into text once libical's
 * error notes are stripped. Lookups that find no matching item return nothing rather than
 * unchanged text.
 */
#include "tabs/calendar/IcsEdits.h"

#include "tabs/calendar/IcsCalendarFile.h"
#include "tabs/calendar/IcsTime.h"

namespace {

QByteArray serialized(icalcomponent* component)
{
    // The `_r` variant hands over a buffer the caller must free; QByteArray copies it first, so
    // the result outlives it.
    char* buffer = icalcomponent_as_ical_string_r(component);
    QByteArray result(buffer);
    icalmemory_free_buffer(buffer);
    return result;
}

// Stripping changes the component itself, so callers pass a clone or a tree built here, not the
// calendar they were given.
QByteArray serializedWithoutErrors(icalcomponent* component)
{
    // libical's notes on what it could not read stay out of the user's file.
    icalcomponent_strip_errors(component);
    return serialized(component);
}

// Adds without replacing, so it suits only components just created: on an existing item it would
// leave duplicate stamps.
void addStamps(icalcomponent* component, const QDateTime& now)
{
    const icaltimetype stamp = IcsTime::utcReading(now);
    icalcomponent_add_property(component, icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(component, icalproperty_new_created(stamp));
    icalcomponent_add_property(component, icalproperty_new_lastmodified(stamp));
}

// Takes over `added`, which must have no parent yet: it becomes part of the clone and must not be
// freed or used by the caller afterwards.
QByteArray textWith(icalcomponent* calendar, icalcomponent* added)
{
    IcalComponentPtr copy(icalcomponent_new_clone(calendar));
    icalcomponent_add_component(copy.get(), added);
    return serializedWithoutErrors(copy.get());
}

} // namespace

QByteArray IcsEdits::emptyCalendar(const QString& title)
{
    IcalComponentPtr calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Kestrova//Calendar//RU"));
    // libical creates an X property with a value but no name, so the name has to be set
    // separately.
    icalproperty* name = icalproperty_new_x(title.toUtf8().constData());
    icalproperty_set_x_name(name, "X-WR-CALNAME");
    icalcomponent_add_property(calendar.get(), name);
    return serialized(calendar.get());
}

QByteArray IcsEdits::withEvent(icalcomponent* calendar, const CalendarEvent& event, const QDateTime& now,
                               const QTimeZone& local)
{
    icalcomponent* e = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(e, icalproperty_new_uid(event.uid.toUtf8().constData()));
    addStamps(e, now);
    icalcomponent_add_property(e, icalproperty_new_summary(event.title.toUtf8().constData()));
    if (event.allDay) {
        const QDate first = event.start.toTimeZone(local).date();
        const QDate last = event.end.toTimeZone(local).date();
        icalcomponent_add_property(e, icalproperty_new_dtstart(IcsTime::dateReading(first)));
        // The end date is exclusive and is kept at least one day after the start: an event
        // starting and ending on 10 May gets DTEND 11 May, while one ending at midnight on 12 May
        // keeps 12 May.
        icalcomponent_add_property(e, icalproperty_new_dtend(IcsTime::dateReading(std::max(last, first.addDays(1)))));
    } else {
        icalcomponent_add_property(e, icalproperty_new_dtstart(IcsTime::utcReading(event.start)));
        icalcomponent_add_property(e, icalproperty_new_dtend(IcsTime::utcReading(event.end)));
    }
    if (event.url.isValid() && !event.url.isEmpty())
        icalcomponent_add_property(e, icalproperty_new_url(event.url.toEncoded().constData()));
    return textWith(calendar, e);
}

QByteArray IcsEdits::withReminder(icalcomponent* calendar, const CalendarReminder& reminder, const QDateTime& now)
{
    icalcomponent* t = icalcomponent_new(ICAL_VTODO_COMPONENT);
    icalcomponent_add_property(t, icalproperty_new_uid(reminder.uid.toUtf8().constData()));
    addStamps(t, now);
    icalcomponent_add_property(t, icalproperty_new_summary(reminder.title.toUtf8().constData()));
    icalcomponent_add_property(t, icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
    // A time of day wins over `dueDay`; with neither set, the to-do is written without DUE.
    if (reminder.dueTime) {
        const icaltimetype due = IcsTime::utcReading(*reminder.dueTime);
        icalcomponent_add_property(t, icalproperty_new_due(due));
        icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalcomponent_add_property(alarm, icalproperty_new_description(reminder.title.toUtf8().constData()));
        // Zero gives a trigger with no offset and a null time; filling in the time makes it
        // absolute, so the alarm rings at the due moment itself.
        icaltriggertype trigger = icaltriggertype_from_int(0);
        trigger.time = due;
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        icalcomponent_add_component(t, alarm);
    } else if (reminder.dueDay.isValid()) {
        icalcomponent_add_property(t, icalproperty_new_due(IcsTime::dateReading(reminder.dueDay)));
    }
    return textWith(calendar, t);
}

// Completes the first to-do in file order with this uid and stops there. One already completed
// gets `when` as its new completion time.
std::optional<QByteArray> IcsEdits::withCompleted(icalcomponent* calendar, const QString& uid, const QDateTime& when)
{
    IcalComponentPtr copy(icalcomponent_new_clone(calendar));
    for (icalcomponent* t = icalcomponent_get_first_component(copy.get(), ICAL_VTODO_COMPONENT); t;
         t = icalcomponent_get_next_component(copy.get(), ICAL_VTODO_COMPONENT)) {
        if (IcsCalendarFile::uidOf(t) != uid)
            continue;
        for (const icalproperty_kind kind : {ICAL_STATUS_PROPERTY, ICAL_COMPLETED_PROPERTY,
                                              ICAL_PERCENTCOMPLETE_PROPERTY, ICAL_LASTMODIFIED_PROPERTY}) {
            // Old values go first so that each property occurs once: a to-do at 40 percent ends
            // with just 100. Removal only detaches a property, hence the separate free, and the
            // search restarts from the first one left.
            while (icalproperty* old = icalcomponent_get_first_property(t, kind)) {
                icalcomponent_remove_property(t, old);
                icalproperty_free(old);
            }
        }
        const icaltimetype stamp = IcsTime::utcReading(when);
        icalcomponent_add_property(t, icalproperty_new_status(ICAL_STATUS_COMPLETED));
        icalcomponent_add_property(t, icalproperty_new_completed(stamp));
        icalcomponent_add_property(t, icalproperty_new_percentcomplete(100));
        icalcomponent_add_property(t, icalproperty_new_lastmodified(stamp));
        return serializedWithoutErrors(copy.get());
    }
    return std::nullopt;
}

std::optional<QByteArray> IcsEdits::itemCalendar(icalcomponent* calendar, const QString& uid)
{
    // An event without a UID is known by a made-up one that its component doesn't carry, so it is
    // matched by pointer. That works because the loop below walks this same calendar, not a clone.
    icalcomponent* unnamed = nullptr;
    for (const auto& [madeUp, component] : IcsCalendarFile::unnamedEvents(calendar))
        if (madeUp == uid)
            unnamed = component;
    IcalComponentPtr item(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(item.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(item.get(), icalproperty_new_prodid("-//Kestrova//Calendar//RU"));
    bool found = false;
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        // Every event or to-do sharing the uid is taken, so a repeating event travels with its
        // separately changed occurrences.
        const bool mine = (kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VTODO_COMPONENT) &&
                          (c == unnamed || IcsCalendarFile::uidOf(c) == uid);
        // All time zones are copied, whether or not the item refers to them. Each component is
        // cloned because it can belong to only one parent.
        if (mine || kind == ICAL_VTIMEZONE_COMPONENT)
            icalcomponent_add_component(item.get(), icalcomponent_new_clone(c));
        found = found || mine;
    }
    // Zones alone may have filled `item` by now, so its being non-empty would not prove a match.
    if (!found)
        return std::nullopt;
    return serializedWithoutErrors(item.get());
}
