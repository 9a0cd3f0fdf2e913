/*
 * Reads one iCalendar text into lists of events, repetitions and tasks, and works out which
 * occurrences of the repeating events fall on a given day. parse() and of() read the components
 * once; keepZones() and index() then make the result independent of the parsed tree and ready for
 * lookups. Repetitions are not expanded on reading: walks() prepares a walk for each missing day
 * and rule, the walks are run between the two calls, and laidOut() turns the finished ones into a
 * layout through day(). Events are named by their place in `events_`, so that list must not be
 * reordered.
 */
#include "tabs/calendar/IcsCalendarFile.h"

#include <QCryptographicHash>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <limits>
#include <tuple>

namespace {

constexpr qint64 hourMs = 3600000;
constexpr qint64 dayMs = 24 * hourMs;

// A null from libical becomes an empty string, so callers can trim and compare without a check of
// their own.
QString text(const char* value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// Gives the value as iCalendar writes it, so escapes such as "\," stay in; that suits URLs, while
// plainText() serves text people read. Only the first property of the kind counts.
QString textOf(icalcomponent* component, icalproperty_kind kind)
{
    icalproperty* property = icalcomponent_get_first_property(component, kind);
    return property ? text(icalvalue_as_ical_string(icalproperty_get_value(property))).trimmed() : QString();
}

// Text values come back unescaped from their own getters.
QString plainText(icalcomponent* component, icalproperty_kind kind)
{
    icalproperty* property = icalcomponent_get_first_property(component, kind);
    if (!property)
        return {};
    switch (kind) {
    case ICAL_SUMMARY_PROPERTY:
        return text(icalproperty_get_summary(property));
    case ICAL_LOCATION_PROPERTY:
        return text(icalproperty_get_location(property));
    case ICAL_DESCRIPTION_PROPERTY:
        return text(icalproperty_get_description(property));
    default:
        return textOf(component, kind);
    }
}

// Names are compared without regard to case, and the first match wins even when its value is
// empty.
QString xText(icalcomponent* component, const char* name)
{
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_X_PROPERTY))
        if (qstricmp(icalproperty_get_x_name(p), name) == 0)
            return text(icalproperty_get_x(p)).trimmed();
    return {};
}

// The wall-clock reading alone. The zone is dropped so that the instant comes from one place,
// IcsTime with the property's own IcsZone; 09:00 stays 09:00 here whatever the zone.
icaltimetype readingOf(icalproperty* property)
{
    icaltimetype reading = icalvalue_get_datetime(icalproperty_get_value(property));
    reading.zone = nullptr;
    return reading;
}


// What libical could not read, in the component and all it holds, except
// what writing back loses nothing of: a property without a value
// ("DESCRIPTION:", as many programs export), which reads as none.
void lossyErrors(icalcomponent* component, QStringList& found)
{
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY)) {
        const QString error = text(icalproperty_get_xlicerror(p)).simplified();
        icalparameter* type = icalproperty_get_first_parameter(p, ICAL_XLICERRORTYPE_PARAMETER);
        // All three conditions must hold: a message with anything after its last colon still
        // counts as a loss. The same message from several lines is listed once.
        const bool empty = type && icalparameter_get_xlicerrortype(type) == ICAL_XLICERRORTYPE_VALUEPARSEERROR &&
                           error.startsWith(QLatin1String("No value for ")) && error.endsWith(QLatin1Char(':'));
        if (!empty && !found.contains(error))
            found << error;
    }
    // Libical keeps the cursor of such a loop in the component itself; the recursion is sound
    // because each level moves only the cursor of its own component.
    for (icalcomponent* c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
        lossyErrors(c, found);
}

// An identity for an event without UID, from its own lines: the same while
// those lines stay, whatever the export time in DTSTAMP says.
QString madeUpUid(icalcomponent* component)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY)) {
        // Error properties are put in by libical while parsing and are no lines of the event, so
        // they must not influence its name.
        const icalproperty_kind kind = icalproperty_isa(p);
        if (kind == ICAL_DTSTAMP_PROPERTY || kind == ICAL_XLICERROR_PROPERTY)
            continue;
        // The `_r` form hands over a buffer that has to be freed here. The lines are hashed in
        // file order, so the same lines in another order give another name.
        char* line = icalproperty_as_ical_string_r(p);
        hash.addData(QByteArrayView(line));
        icalmemory_free_buffer(line);
    }
    return QStringLiteral("no-uid-") + QString::fromLatin1(hash.result().toHex().left(20));
}

// A rule as the file writes it.
QByteArray ruleText(icalrecurrencetype rule)
{
    // Libical wants a pointer to a rule it may change, hence the parameter by value. The returned
    // buffer is copied before it is freed.
    char* buffer = icalrecurrencetype_as_string_r(&rule);
    const QByteArray result(buffer);
    icalmemory_free_buffer(buffer);
    return result;
}

// Ranges are half-open. An event from 23:00 to 00:00 is not on the next day, as its end equals
// `from` and its start lies before it; one of no length at 00:00 is.
bool overlaps(qint64 start, qint64 end, qint64 from, qint64 to)
{
    // An event of no length counts when it starts inside the range.
    return start < to && (end > from || start >= from);
}

// A binary search, so the list must already be sorted; index() sorts the exclusion lists that
// day() asks about.
template <typename T>
bool holds(const std::vector<T>& sorted, const T& value)
{
    return std::binary_search(sorted.cbegin(), sorted.cend(), value);
}

} // namespace

IcsCalendarFile::IcsCalendarFile(const QTimeZone& local)
    : local_(local)
{
}

// Empty for a missing UID and for a blank one alike, which is the test callers use to tell unnamed
// components.
QString IcsCalendarFile::uidOf(icalcomponent* component)
{
    return text(icalcomponent_get_uid(component)).trimmed();
}

// Null means there is no calendar to show; the reason goes into `problems` when the reader gives
// one.
std::unique_ptr<IcsCalendarFile> IcsCalendarFile::parse(const QByteArray& text, const QString& id,
                                                        const QString& fileTitle, const QTimeZone& local,
                                                        QStringList& problems)
{
    IcsReader::Read read = IcsReader::text(text);
    if (!read.calendar) {
        if (const QString problem = read.problem(); !problem.isEmpty())
            problems << problem;
        return nullptr;
    }
    return of(std::move(read.calendar), id, fileTitle, local, problems);
}

// The components are borrowed from `calendar` and valid only while it lives. The names follow from
// the file alone, so another pass over the same content finds the same ones.
QList<std::pair<QString, icalcomponent*>> IcsCalendarFile::unnamedEvents(icalcomponent* calendar)
{
    QList<std::pair<QString, icalcomponent*>> found;
    QSet<QString> taken;
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        // An event without a start is left out, and named nothing.
        if (!uidOf(c).isEmpty() || !icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY))
            continue;
        const QString made = madeUpUid(c);
        QString uid = made;
        // Events with the same lines hash alike, so the second gets "-2" and the third "-3", in
        // file order.
        for (int n = 2; taken.contains(uid); ++n)
            uid = made + QLatin1Char('-') + QString::number(n);
        taken.insert(uid);
        found.append({uid, c});
    }
    return found;
}

std::unique_ptr<IcsCalendarFile> IcsCalendarFile::of(IcalComponentPtr root, const QString& id, const QString& fileTitle,
                                                     const QTimeZone& local, QStringList& problems)
{
    std::unique_ptr<IcsCalendarFile> file(new IcsCalendarFile(local));
    icalcomponent* calendar = root.get();
    QStringList lossy;
    lossyErrors(calendar, lossy);
    // One lossy line marks the whole file, but reading goes on, so everything libical did
    // understand still shows.
    file->damaged_ = !lossy.isEmpty();
    if (file->damaged_)
        problems << QStringLiteral("календарь только для чтения, не читаются строки: ") +
                        lossy.join(QStringLiteral("; "));

    CalendarInfo& info = file->info_;
    info.id = id;
    info.title = xText(calendar, "X-WR-CALNAME");
    if (info.title.isEmpty())
        info.title = fileTitle;
    if (icalproperty* colour = icalcomponent_get_first_property(calendar, ICAL_COLOR_PROPERTY))
        info.color = QColor::fromString(::text(icalproperty_get_color(colour)).trimmed());
    // Comes after the title is settled, because the substitute colour is derived from it.
    if (!info.color.isValid())
        info.color = CalendarInfo::derivedColor(info.title);

    // A separate pass that must end before the loop below: both move the calendar's single
    // component cursor, and a nested pass would make the outer loop lose its place.
    QHash<icalcomponent*, QString> unnamed;
    for (const auto& [uid, component] : unnamedEvents(calendar))
        unnamed.insert(component, uid);
    IcsTime time(calendar, local);
    QHash<QString, std::vector<qint64>> overridden;
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        if (icalcomponent_isa(c) == ICAL_VEVENT_COMPONENT)
            file->readEvent(c, time, unnamed.value(c), overridden, problems);
        else if (icalcomponent_isa(c) == ICAL_VTODO_COMPONENT)
            file->readTodo(c, time, problems);
    }
    // Asked only after the loop, since zones are looked up while the components are read.
    if (const QStringList& zones = time.unknownZones(); !zones.isEmpty())
        problems << QStringLiteral("неизвестные часовые пояса «%1», время читаю как местное")
                        .arg(zones.join(QStringLiteral("», «")));
    if (!unnamed.isEmpty())
        problems << QStringLiteral("событий без UID: %1, показываю их только для чтения").arg(unnamed.size());
    // The order matters: index() hashes the zone names that keepZones() sets. Both run before
    // `root` is destroyed at the end of this call, as the repetitions' file zones still point into
    // it.
    file->keepZones();
    file->index(overridden);
    return file;
}

// Adds one entry to `events_`, and one to `repetitions_` when the event repeats. A component that
// replaces a single occurrence also leaves the replaced start in `overridden`, under its UID.
void IcsCalendarFile::readEvent(icalcomponent* component, IcsTime& time, const QString& madeUp,
                                QHash<QString, std::vector<qint64>>& overridden, QStringList& problems)
{
    icalproperty* start = icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY);
    if (!start) {
        problems << QStringLiteral("событие без DTSTART пропущено");
        return;
    }
    Event e;
    e.uid = uidOf(component);
    // Programs people use show events without UID, so they show here too,
    // under a name of ours that is never written into the file.
    if (e.uid.isEmpty())
        e.uid = madeUp;
    e.title = plainText(component, ICAL_SUMMARY_PROPERTY);
    e.location = plainText(component, ICAL_LOCATION_PROPERTY);
    e.notes = plainText(component, ICAL_DESCRIPTION_PROPERTY);
    e.url = QUrl(textOf(component, ICAL_URL_PROPERTY));
    e.cancelled = icalcomponent_get_status(component) == ICAL_STATUS_CANCELLED;
    const icaltimetype reading = readingOf(start);
    e.allDay = reading.is_date;
    const IcsZone zone = time.zoneOf(start);
    e.startMs = time.msecs(reading, zone);

    icalproperty* end = icalcomponent_get_first_property(component, ICAL_DTEND_PROPERTY);
    icalproperty* duration = icalcomponent_get_first_property(component, ICAL_DURATION_PROPERTY);
    if (e.allDay) {
        // DTEND names the first day after the event: 1 May to 3 May gives 2 days. A DURATION of
        // one week gives 604800 / 86400 = 7.
        if (end)
            e.days = int(IcsTime::dateOf(reading).daysTo(IcsTime::dateOf(readingOf(end))));
        else if (duration)
            e.days = icaldurationtype_as_int(icalproperty_get_duration(duration)) / 86400;
        // A missing, equal or earlier end still leaves the one day the event starts on.
        e.days = std::max(e.days, 1);
        // Counted in calendar days and not in 24-hour steps, so the event ends where a local day
        // begins even across a clock change.
        e.endMs = IcsTime::dateOf(reading).addDays(e.days).startOfDay(local_).toMSecsSinceEpoch();
    } else {
        if (end)
            e.endMs = time.msecs(readingOf(end), time.zoneOf(end));
        else if (duration)
            e.endMs = e.startMs + qint64(icaldurationtype_as_int(icalproperty_get_duration(duration))) * 1000;
        else
            e.endMs = e.startMs;
        // An end before the start becomes an event of no length; reach() and endOf() count on
        // lengths that are not negative.
        e.endMs = std::max(e.endMs, e.startMs);
    }

    if (icalproperty* id = icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY)) {
        // Say Tuesday 10:00 was moved to Wednesday 12:00: Tuesday goes in here, so that day()
        // leaves it out of the repetition, and Wednesday becomes an event of its own. Rules in
        // such a component are not read.
        overridden[e.uid].push_back(time.msecs(readingOf(id), time.zoneOf(id)));
        events_.push_back(std::move(e));
        return;
    }
    Repetition r;
    // The place this event takes at the end of the method; nothing may be added to `events_` in
    // between.
    r.event = quint32(events_.size());
    r.start = reading;
    r.zone = zone;
    // Libical keeps one property cursor per component, so the body of this loop, and of the two
    // after it, must not look up another property of `component`.
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype rule = icalproperty_get_rrule(p);
        // The iterator compares UNTIL with the zone-less readings it makes,
        // so UNTIL becomes a reading in the event's own zone.
        if (!icaltime_is_null_time(rule.until) && !rule.until.is_date) {
            // An UNTIL in UTC is converted, any other is taken as already in the event's zone. For
            // a timed event at UTC+2, 20240601T220000Z becomes the reading 00:00 on 2 June.
            const IcsZone in = icaltime_is_utc(rule.until) ? IcsZone{IcsZone::Kind::utc, {}, nullptr} : zone;
            icaltimetype until = rule.until;
            until.zone = nullptr;
            rule.until = time.reading(time.msecs(until, in), zone, e.allDay);
        }
        // libical would look for such a rule until its last year.
        if (!IcsWalks::canOccur(rule)) {
            problems << QStringLiteral("повторение %1 не наступает никогда, показываю только начало")
                            .arg(QString::fromUtf8(ruleText(rule)));
            // If no other rule and no RDATE remains, the event joins no repetition, and index()
            // lists it as a single one with its own start.
            continue;
        }
        IcsWalks::uncount(rule, reading);
        // Kept as text with the changes above in it. A rule's place in this list is its number in
        // walks and in the layout's given-up rules; skipped rules take no number.
        r.rules.push_back(ruleText(rule));
    }
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
        // An RDATE may hold a period instead of a time. Only the period's start is used, as day()
        // gives each occurrence the event's own length.
        icaltimetype extra = icaltime_is_null_time(value.time) ? value.period.start : value.time;
        extra.zone = nullptr;
        if (!icaltime_is_null_time(extra))
            r.extraStarts.push_back(time.msecs(extra, time.zoneOf(p)));
    }
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype excluded = readingOf(p);
        // A date excludes a timed event's occurrences on that day.
        if (excluded.is_date && !e.allDay)
            r.excludedDays.push_back(IcsTime::dateOf(excluded));
        else
            r.excluded.push_back(time.msecs(excluded, time.zoneOf(p)));
    }
    // With nothing to repeat, the event stays a single one, and its exclusions are dropped with
    // `r`.
    if (!r.rules.empty() || !r.extraStarts.empty())
        repetitions_.push_back(std::move(r));
    events_.push_back(std::move(e));
}

void IcsCalendarFile::readTodo(icalcomponent* component, IcsTime& time, QStringList& problems)
{
    Todo t;
    t.uid = uidOf(component);
    if (t.uid.isEmpty()) {
        problems << QStringLiteral("задача без UID пропущена");
        return;
    }
    t.title = plainText(component, ICAL_SUMMARY_PROPERTY);
    t.notes = plainText(component, ICAL_DESCRIPTION_PROPERTY);
    const icalproperty_status status = icalcomponent_get_status(component);
    // A cancelled task counts as done, and a COMPLETED property is enough whatever the status
    // says.
    t.done = status == ICAL_STATUS_COMPLETED || status == ICAL_STATUS_CANCELLED ||
             icalcomponent_get_first_property(component, ICAL_COMPLETED_PROPERTY);
    if (icalproperty* due = icalcomponent_get_first_property(component, ICAL_DUE_PROPERTY)) {
        const icaltimetype reading = readingOf(due);
        if (reading.is_date) {
            t.dueDay = IcsTime::dateOf(reading);
        } else {
            t.dueMs = time.msecs(reading, time.zoneOf(due));
            // The due day is the local one: 23:00 UTC on 1 May is due on 2 May where local time is
            // UTC+2.
            t.dueDay = QDateTime::fromMSecsSinceEpoch(*t.dueMs, local_).date();
        }
    }
    todos_.push_back(std::move(t));
}

// Gives the repetitions zones that outlive the parsed calendar, by copying the definitions they
// use into a calendar this object owns. Without file-defined zones `zones_` stays null.
void IcsCalendarFile::keepZones()
{
    for (Repetition& r : repetitions_) {
        if (r.zone.kind != IcsZone::Kind::file)
            continue;
        r.zoneName = QByteArray(icaltimezone_get_tzid(r.zone.file));
        if (!zones_)
            zones_.reset(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
        // Repetitions often share a zone, so only the first one to name it brings a copy.
        if (!icalcomponent_get_timezone(zones_.get(), r.zoneName.constData()))
            icalcomponent_add_component(zones_.get(),
                                        icalcomponent_new_clone(icaltimezone_get_component(r.zone.file)));
        // The pointer must now lead into the copy; the old one dangles once the parsed calendar is
        // gone.
        r.zone.file = icalcomponent_get_timezone(zones_.get(), r.zoneName.constData());
    }
}

// Runs once, after all components are read. Sorts what day() searches, builds the lists of single
// events and due tasks, and hashes into `repetitionKey_` what layouts depend on.
void IcsCalendarFile::index(const QHash<QString, std::vector<qint64>>& overridden)
{
    std::vector<bool> repeating(events_.size(), false);
    QCryptographicHash key(QCryptographicHash::Sha1);
    // Hashes the values' raw bytes. `sizeof` does not evaluate `values[0]`, so an empty list is
    // fine and adds nothing.
    const auto add = [&key](const auto& values) {
        key.addData(QByteArrayView(reinterpret_cast<const char*>(values.data()),
                                   qsizetype(values.size() * sizeof(values[0]))));
    };
    for (Repetition& r : repetitions_) {
        // Marked so that the event stays out of `singles_`; its occurrences come from layouts, and
        // it would otherwise show twice.
        repeating[r.event] = true;
        const Event& e = events_[r.event];
        std::sort(r.excluded.begin(), r.excluded.end());
        std::sort(r.excludedDays.begin(), r.excludedDays.end());
        // Matched by UID only now, because a replaced occurrence may stand in the file before the
        // event it belongs to.
        r.overridden = overridden.value(e.uid);
        std::sort(r.overridden.begin(), r.overridden.end());
        // Everything a layout follows from; the event's place in the file too.
        const qint64 shape[] = {r.event, e.startMs, e.endMs, e.days, e.allDay, r.start.hour, r.start.minute,
                                r.start.second, qint64(r.zone.kind)};
        // An array of a single integer type has no padding, so equal values always give equal
        // bytes. Anything new that changes a layout has to enter the key as well.
        key.addData(QByteArrayView(reinterpret_cast<const char*>(shape), sizeof(shape)));
        key.addData(r.zone.kind == IcsZone::Kind::system ? r.zone.system.id() : r.zoneName);
        for (const QByteArray& rule : r.rules)
            key.addData(rule + '\n');
        add(r.extraStarts);
        add(r.excluded);
        add(r.overridden);
        for (const QDate& day : r.excludedDays)
            key.addData(QByteArray::number(day.toJulianDay()));
    }
    if (!repetitions_.empty()) {
        // Day bounds and all-day ends follow the local zone, so the same file read in another zone
        // needs another key.
        key.addData(local_.id());
        repetitionKey_ = key.result();
    }
    for (std::size_t i = 0; i < events_.size(); ++i)
        if (!repeating[i])
            singles_.push_back({events_[i].startMs, events_[i].endMs, i});
    // Stable, so events with equal starts keep the order of the file.
    std::stable_sort(singles_.begin(), singles_.end(),
                     [](const Occurrence& a, const Occurrence& b) { return a.start < b.start; });
    for (std::size_t i = 0; i < todos_.size(); ++i) {
        const Todo& t = todos_[i];
        // A task due on a date counts from the first instant of that local day, one with a time
        // from its own instant. Done tasks and those without a valid due day are left out.
        if (!t.done && t.dueDay.isValid())
            dues_.push_back({t.dueMs ? *t.dueMs : t.dueDay.startOfDay(local_).toMSecsSinceEpoch(), i});
    }
}

CalendarEvent IcsCalendarFile::occurrence(const Occurrence& found) const
{
    // The event supplies what all its occurrences share; start and end come from `found`, as the
    // event holds only its first ones.
    const Event& event = events_[found.event];
    CalendarEvent o;
    o.calendarId = info_.id;
    o.uid = event.uid;
    o.title = event.title;
    // Instants, read in the clock's zone where shown: putting each in the
    // zone here cost a day of 10,000 occurrences some 60 ms.
    o.start = QDateTime::fromMSecsSinceEpoch(found.start, Qt::UTC);
    o.end = QDateTime::fromMSecsSinceEpoch(found.end, Qt::UTC);
    o.allDay = event.allDay;
    o.cancelled = event.cancelled;
    o.url = event.url;
    o.location = event.location;
    o.notes = event.notes;
    return o;
}

qint64 IcsCalendarFile::endOf(std::size_t event, qint64 start) const
{
    const Event& e = events_[event];
    // A timed event keeps its elapsed length, an all-day one its number of days: two days across a
    // clock change of an hour last 47 or 49 hours.
    if (!e.allDay)
        return start + (e.endMs - e.startMs);
    return QDateTime::fromMSecsSinceEpoch(start, local_).date().addDays(e.days).startOfDay(local_).toMSecsSinceEpoch();
}

// An upper bound on how long an occurrence lasts, and so on how long before a day one can start
// and still touch it. Three all-day days give 75 hours; the excess does no harm, as overlaps()
// decides with the real end.
qint64 IcsCalendarFile::reach(const Event& event) const
{
    // An all-day event's days may be 25 hours long.
    return event.allDay ? qint64(event.days) * (dayMs + hourMs) : event.endMs - event.startMs;
}

// The widest gap between UTC offsets in force around the range, in milliseconds. A zone going from
// UTC+1 to UTC+2 there gives 3600000; one without a change gives 0.
qint64 IcsCalendarFile::swing(const IcsZone& zone, bool allDay, qint64 from, qint64 to) const
{
    if (zone.kind == IcsZone::Kind::utc && !allDay)
        return 0;
    // Dates, and the zones a file defines itself, are given a whole day.
    if (allDay || zone.kind == IcsZone::Kind::file)
        return dayMs;
    const QTimeZone& in = zone.kind == IcsZone::Kind::system ? zone.system : local_;
    // Looks a day beyond the range on both sides, so that a change just outside it is counted too.
    const QDateTime first = QDateTime::fromMSecsSinceEpoch(from - dayMs, Qt::UTC);
    int lowest = in.offsetFromUtc(first);
    int highest = lowest;
    for (const QTimeZone::OffsetData& change :
         in.transitions(first, QDateTime::fromMSecsSinceEpoch(to + dayMs, Qt::UTC))) {
        lowest = std::min(lowest, change.offsetFromUtc);
        highest = std::max(highest, change.offsetFromUtc);
    }
    return qint64(highest - lowest) * 1000;
}

// Sets the walks up without running them. Days that `before` already holds and rules it gave up
// get none; the numbers stored in each walk lead laidOut() back to its day, repetition and rule.
std::vector<IcsCalendarFile::DayWalk> IcsCalendarFile::walks(const IcsLayout* before,
                                                             const std::vector<qint64>& days) const
{
    std::vector<DayWalk> result;
    const IcsTime time(zones_.get(), local_);
    for (const qint64 day : days) {
        if (before && before->find(day))
            continue;
        const auto [from, to] = IcsLayout::span(day, local_);
        for (quint32 i = 0; i < repetitions_.size(); ++i) {
            const Repetition& r = repetitions_[i];
            const Event& e = events_[r.event];
            // A reading and its instant differ by the zone's offset, which
            // may change on the way: the walk looks that much further.
            const qint64 earliest = from - reach(e);
            const qint64 margin = swing(r.zone, e.allDay, earliest, to);
            for (quint32 k = 0; k < r.rules.size(); ++k) {
                if (before && before->gaveUp(r.event, k))
                    continue;
                DayWalk w;
                w.repetition = i;
                w.rule = k;
                w.day = day;
                w.walk.setRule(r.rules[k].constData());
                w.walk.start = r.start;
                // For a three-hour event and a day from 00:00, `earliest` is 21:00 the evening
                // before. With a margin of one hour the walk covers 20:00 to 01:00 after the day;
                // day() later drops what is too early or too late.
                w.walk.low = time.reading(earliest - margin, r.zone, e.allDay);
                w.walk.counted = time.reading(earliest, r.zone, e.allDay);
                w.walk.high = time.reading(to + margin, r.zone, e.allDay);
                result.push_back(std::move(w));
            }
        }
    }
    return result;
}

// Gives the sorted starts of one repetition's occurrences that touch the day. `capped` is only
// ever set here, never cleared, so one flag serves all calls.
std::vector<qint32> IcsCalendarFile::day(const Repetition& r, const IcsLayout::Day& span,
                                         const std::vector<const DayWalk*>& walked, bool& capped) const
{
    const Event& e = events_[r.event];
    const IcsTime time(zones_.get(), local_);
    const qint64 earliest = span.from - reach(e);
    std::vector<qint64> starts;
    // Rule occurrences and RDATE starts pass the same tests, so exclusions and replaced
    // occurrences apply to both.
    const auto consider = [&](qint64 start) {
        if (start < earliest || start >= span.to || holds(r.excluded, start) || holds(r.overridden, start))
            return;
        if (!r.excludedDays.empty()) {
            // With a system zone the date is the event's own: 23:00 in New York on 9 May is
            // already 10 May in Europe, yet an EXDATE of 9 May has to remove it.
            const QTimeZone& in = r.zone.kind == IcsZone::Kind::system ? r.zone.system : local_;
            if (holds(r.excludedDays, QDateTime::fromMSecsSinceEpoch(start, in).date()))
                return;
        }
        if (overlaps(start, endOf(r.event, start), span.from, span.to))
            starts.push_back(start);
    };
    for (const DayWalk* w : walked) {
        for (const icaltimetype& reading : w->walk.found)
            consider(time.msecs(reading, r.zone));
        capped = capped || !w->walk.whole;
    }
    for (const qint64 start : r.extraStarts)
        consider(start);
    std::sort(starts.begin(), starts.end());
    // Two rules, or a rule and an RDATE, can give the same start. Removing repeats needs the sort,
    // and comes before the limit so that they do not use it up; the limit then keeps the earliest.
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    if (starts.size() > std::size_t(instanceLimit)) {
        starts.resize(instanceLimit);
        capped = true;
    }
    // Seconds from the day's first instant, negative for what began earlier: 22:00 the evening
    // before is -7200.
    std::vector<qint32> seconds;
    seconds.reserve(starts.size());
    for (const qint64 start : starts) {
        // An occurrence begun some seventy years before the day is left to
        // its own days.
        const qint64 second = (start - span.from) / 1000;
        if (second >= std::numeric_limits<qint32>::min())
            seconds.push_back(qint32(second));
    }
    return seconds;
}

// Builds a new layout and leaves `before` untouched, sharing its finished days. A day in `kept`
// that `before` lacks is not made; only `days` are laid out.
std::shared_ptr<const IcsLayout> IcsCalendarFile::laidOut(const IcsLayout* before, const std::vector<qint64>& days,
                                                          const std::vector<qint64>& kept,
                                                          std::vector<DayWalk>& walked, QStringList& problems) const
{
    std::vector<std::shared_ptr<const IcsLayout::Day>> result;
    std::vector<IcsLayout::GivenUp> givenUp;
    if (before) {
        // Carried over, so that a rule given up once is not tried again with every new day.
        givenUp = before->givenUp();
        for (const std::shared_ptr<const IcsLayout::Day>& d : before->days())
            if (std::find(kept.cbegin(), kept.cend(), d->day) != kept.cend() ||
                std::find(days.cbegin(), days.cend(), d->day) != days.cend())
                result.push_back(d);
    }
    // A walk still running at the end of its budget gives its rule up; one
    // never begun was left for a rule given up on another day.
    for (const DayWalk& w : walked) {
        if (w.walk.state != IcsWalks::Walk::State::running)
            continue;
        const IcsLayout::GivenUp rule{repetitions_[w.repetition].event, w.rule};
        // One rule can be still running on several days; it is given up and reported once.
        if (std::find(givenUp.cbegin(), givenUp.cend(), rule) != givenUp.cend())
            continue;
        givenUp.push_back(rule);
        problems << QStringLiteral("повторение %1 не раскладывается за %2 с, пропускаю его")
                        .arg(QString::fromUtf8(repetitions_[w.repetition].rules[w.rule]))
                        .arg(double(layoutBudget.count()) / 1000.0);
    }
    bool capped = false;
    for (const qint64 day : days) {
        // The same test as in walks(): such a day got no walks and was already taken over above.
        if (before && before->find(day))
            continue;
        auto laid = std::make_shared<IcsLayout::Day>();
        laid->day = day;
        std::tie(laid->from, laid->to) = IcsLayout::span(day, local_);
        for (quint32 i = 0; i < repetitions_.size(); ++i) {
            // A rule given up on one day is left out of all the days laid here, even where its
            // walk finished.
            std::vector<const DayWalk*> mine;
            for (const DayWalk& w : walked)
                if (w.repetition == i && w.day == day && w.walk.state == IcsWalks::Walk::State::done &&
                    std::find(givenUp.cbegin(), givenUp.cend(),
                              IcsLayout::GivenUp{repetitions_[i].event, w.rule}) == givenUp.cend())
                    mine.push_back(&w);
            // Called even when no walk is left, because RDATE starts need none.
            std::vector<qint32> starts = this->day(repetitions_[i], *laid, mine, capped);
            if (!starts.empty())
                laid->runs.push_back({repetitions_[i].event, std::move(starts)});
        }
        result.push_back(std::move(laid));
    }
    if (capped)
        problems << QStringLiteral("повторений больше %1 в день, лишние не показаны").arg(instanceLimit);
    return std::make_shared<const IcsLayout>(std::move(result), std::move(givenUp));
}

CalendarReminder IcsCalendarFile::reminder(std::size_t todo) const
{
    const Todo& t = todos_[todo];
    CalendarReminder r;
    r.calendarId = info_.id;
    r.uid = t.uid;
    r.title = t.title;
    r.notes = t.notes;
    r.dueDay = t.dueDay;
    // Read in the same zone the due day was taken from, so the two agree; a task due on a date
    // gets no time.
    if (t.dueMs)
        r.dueTime = QDateTime::fromMSecsSinceEpoch(*t.dueMs, local_);
    return r;
}
