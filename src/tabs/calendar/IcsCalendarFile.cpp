#include "tabs/calendar/IcsCalendarFile.h"

#include <QCryptographicHash>

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

constexpr qint64 dayMs = 86400000;
constexpr qint64 weekMs = 7 * dayMs;
// The week index of a counted rule's whole list.
constexpr qint64 wholeRule = std::numeric_limits<qint64>::min();
// Weeks kept per rule before the oldest questions are forgotten.
constexpr std::size_t keptWeeks = 64;

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - (a % b < 0 ? 1 : 0);
}

QString text(const char* value)
{
    return value ? QString::fromUtf8(value) : QString();
}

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

QString xText(icalcomponent* component, const char* name)
{
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_X_PROPERTY))
        if (qstricmp(icalproperty_get_x_name(p), name) == 0)
            return text(icalproperty_get_x(p)).trimmed();
    return {};
}

icaltimetype readingOf(icalproperty* property)
{
    icaltimetype reading = icalvalue_get_datetime(icalproperty_get_value(property));
    reading.zone = nullptr;
    return reading;
}

QString uidOf(icalcomponent* component)
{
    return text(icalcomponent_get_uid(component)).trimmed();
}

QByteArray serialized(icalcomponent* component)
{
    char* buffer = icalcomponent_as_ical_string_r(component);
    QByteArray result(buffer);
    icalmemory_free_buffer(buffer);
    return result;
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
        const bool empty = type && icalparameter_get_xlicerrortype(type) == ICAL_XLICERRORTYPE_VALUEPARSEERROR &&
                           error.startsWith(QLatin1String("No value for ")) && error.endsWith(QLatin1Char(':'));
        if (!empty && !found.contains(error))
            found << error;
    }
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
        const icalproperty_kind kind = icalproperty_isa(p);
        if (kind == ICAL_DTSTAMP_PROPERTY || kind == ICAL_XLICERROR_PROPERTY)
            continue;
        char* line = icalproperty_as_ical_string_r(p);
        hash.addData(QByteArrayView(line));
        icalmemory_free_buffer(line);
    }
    return QStringLiteral("no-uid-") + QString::fromLatin1(hash.result().toHex().left(20));
}

QByteArray serializedWithoutErrors(icalcomponent* component)
{
    // libical's notes on what it could not read stay out of the user's file.
    icalcomponent_strip_errors(component);
    return serialized(component);
}

// A rule as the file writes it, for the log.
QString ruleText(icalrecurrencetype rule)
{
    char* buffer = icalrecurrencetype_as_string_r(&rule);
    const QString result = text(buffer);
    icalmemory_free_buffer(buffer);
    return result;
}

void addStamps(icalcomponent* component, const QDateTime& now)
{
    const icaltimetype stamp = IcsTime::utcReading(now);
    icalcomponent_add_property(component, icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(component, icalproperty_new_created(stamp));
    icalcomponent_add_property(component, icalproperty_new_lastmodified(stamp));
}

} // namespace

IcsCalendarFile::IcsCalendarFile(IcalComponentPtr root, const QTimeZone& local)
    : root_(std::move(root))
    , time_(root_.get(), local)
{
}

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

std::unique_ptr<IcsCalendarFile> IcsCalendarFile::of(IcalComponentPtr root, const QString& id, const QString& fileTitle,
                                                     const QTimeZone& local, QStringList& problems)
{
    std::unique_ptr<IcsCalendarFile> file(new IcsCalendarFile(std::move(root), local));
    icalcomponent* calendar = file->root_.get();
    QStringList lossy;
    lossyErrors(calendar, lossy);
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
    if (!info.color.isValid())
        info.color = CalendarInfo::derivedColor(info.title);

    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        if (icalcomponent_isa(c) == ICAL_VEVENT_COMPONENT)
            file->readEvent(c, problems);
        else if (icalcomponent_isa(c) == ICAL_VTODO_COMPONENT)
            file->readTodo(c, problems);
    }
    if (const QStringList& zones = file->time_.unknownZones(); !zones.isEmpty())
        problems << QStringLiteral("неизвестные часовые пояса «%1», время читаю как местное")
                        .arg(zones.join(QStringLiteral("», «")));
    if (!file->madeUpUids_.isEmpty())
        problems << QStringLiteral("событий без UID: %1, показываю их только для чтения").arg(file->madeUpUids_.size());
    file->index();
    return file;
}

void IcsCalendarFile::index()
{
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const Event& e = events_[i];
        if (!e.rules.empty() || !e.extraStarts.isEmpty())
            repeating_.push_back(i);
        else
            singles_.push_back({e.startMs, e.endMs, i});
    }
    std::stable_sort(singles_.begin(), singles_.end(),
                     [](const Occurrence& a, const Occurrence& b) { return a.start < b.start; });
    for (std::size_t i = 0; i < todos_.size(); ++i) {
        const Todo& t = todos_[i];
        if (!t.done && t.dueDay.isValid())
            dues_.push_back({t.dueMs ? *t.dueMs : t.dueDay.startOfDay(time_.local()).toMSecsSinceEpoch(), i});
    }
}

QByteArray IcsCalendarFile::emptyCalendar(const QString& title)
{
    IcalComponentPtr calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Kestrova//Calendar//RU"));
    icalproperty* name = icalproperty_new_x(title.toUtf8().constData());
    icalproperty_set_x_name(name, "X-WR-CALNAME");
    icalcomponent_add_property(calendar.get(), name);
    return serialized(calendar.get());
}

void IcsCalendarFile::readEvent(icalcomponent* component, QStringList& problems)
{
    icalproperty* start = icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY);
    if (!start) {
        problems << QStringLiteral("событие без DTSTART пропущено");
        return;
    }
    Event e;
    e.uid = uidOf(component);
    if (e.uid.isEmpty()) {
        // Programs people use show such events, so they show here too,
        // under a name of ours that is never written into the file.
        const QString made = madeUpUid(component);
        e.uid = made;
        for (int n = 2; madeUpUids_.contains(e.uid); ++n)
            e.uid = made + QLatin1Char('-') + QString::number(n);
        madeUpUids_.insert(e.uid, component);
    }
    e.title = plainText(component, ICAL_SUMMARY_PROPERTY);
    e.location = plainText(component, ICAL_LOCATION_PROPERTY);
    e.notes = plainText(component, ICAL_DESCRIPTION_PROPERTY);
    e.url = QUrl(textOf(component, ICAL_URL_PROPERTY));
    e.cancelled = icalcomponent_get_status(component) == ICAL_STATUS_CANCELLED;
    e.start = readingOf(start);
    e.allDay = e.start.is_date;
    e.zone = time_.zoneOf(start);
    e.startMs = time_.msecs(e.start, e.zone);

    icalproperty* end = icalcomponent_get_first_property(component, ICAL_DTEND_PROPERTY);
    icalproperty* duration = icalcomponent_get_first_property(component, ICAL_DURATION_PROPERTY);
    if (e.allDay) {
        if (end)
            e.days = int(IcsTime::dateOf(e.start).daysTo(IcsTime::dateOf(readingOf(end))));
        else if (duration)
            e.days = icaldurationtype_as_int(icalproperty_get_duration(duration)) / 86400;
        e.days = std::max(e.days, 1);
        e.endMs = IcsTime::dateOf(e.start).addDays(e.days).startOfDay(time_.local()).toMSecsSinceEpoch();
    } else {
        if (end)
            e.endMs = time_.msecs(readingOf(end), time_.zoneOf(end));
        else if (duration)
            e.endMs = e.startMs + qint64(icaldurationtype_as_int(icalproperty_get_duration(duration))) * 1000;
        else
            e.endMs = e.startMs;
        e.endMs = std::max(e.endMs, e.startMs);
        e.lengthMs = e.endMs - e.startMs;
    }

    if (icalproperty* id = icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY)) {
        e.overrides = true;
        overridden_[e.uid].insert(time_.msecs(readingOf(id), time_.zoneOf(id)));
    } else {
        for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(component, ICAL_RRULE_PROPERTY)) {
            icalrecurrencetype rule = icalproperty_get_rrule(p);
            // The iterator compares UNTIL with the zone-less readings it
            // makes, so UNTIL becomes a reading in the event's own zone.
            if (!icaltime_is_null_time(rule.until) && !rule.until.is_date) {
                const IcsZone zone = icaltime_is_utc(rule.until) ? IcsZone{IcsZone::Kind::utc, {}, nullptr} : e.zone;
                icaltimetype until = rule.until;
                until.zone = nullptr;
                rule.until = time_.reading(time_.msecs(until, zone), e.zone, e.allDay);
            }
            // libical would look for such a rule until its last year.
            if (!IcsWalks::canOccur(rule)) {
                problems << QStringLiteral("повторение %1 не наступает никогда, показываю только начало")
                                .arg(ruleText(rule));
                continue;
            }
            e.rules.push_back({rule, {}, false});
        }
        for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(component, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
            icaltimetype reading = icaltime_is_null_time(value.time) ? value.period.start : value.time;
            reading.zone = nullptr;
            if (!icaltime_is_null_time(reading))
                e.extraStarts << time_.msecs(reading, time_.zoneOf(p));
        }
        for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(component, ICAL_EXDATE_PROPERTY)) {
            const icaltimetype reading = readingOf(p);
            // A date excludes a timed event's occurrences on that day.
            if (reading.is_date && !e.allDay)
                e.excludedDays.insert(IcsTime::dateOf(reading));
            else
                e.excluded.insert(time_.msecs(reading, time_.zoneOf(p)));
        }
    }
    events_.push_back(std::move(e));
}

void IcsCalendarFile::readTodo(icalcomponent* component, QStringList& problems)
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
    t.done = status == ICAL_STATUS_COMPLETED || status == ICAL_STATUS_CANCELLED ||
             icalcomponent_get_first_property(component, ICAL_COMPLETED_PROPERTY);
    if (icalproperty* due = icalcomponent_get_first_property(component, ICAL_DUE_PROPERTY)) {
        const icaltimetype reading = readingOf(due);
        if (reading.is_date) {
            t.dueDay = IcsTime::dateOf(reading);
        } else {
            t.dueMs = time_.msecs(reading, time_.zoneOf(due));
            t.dueDay = QDateTime::fromMSecsSinceEpoch(*t.dueMs, time_.local()).date();
        }
    }
    todos_.push_back(std::move(t));
}

CalendarEvent IcsCalendarFile::occurrence(const Occurrence& found) const
{
    const Event& event = events_[found.event];
    CalendarEvent o;
    o.calendarId = info_.id;
    o.uid = event.uid;
    o.title = event.title;
    o.start = QDateTime::fromMSecsSinceEpoch(found.start, time_.local());
    o.end = QDateTime::fromMSecsSinceEpoch(found.end, time_.local());
    o.allDay = event.allDay;
    o.cancelled = event.cancelled;
    o.url = event.url;
    o.location = event.location;
    o.notes = event.notes;
    return o;
}

namespace {

bool overlaps(qint64 start, qint64 end, qint64 from, qint64 to)
{
    // An event of no length counts when it starts inside the range.
    return start < to && (end > from || start >= from);
}

QString cappedProblem()
{
    return QStringLiteral("повторений больше %1, лишние не показаны").arg(IcsCalendarFile::instanceLimit);
}

} // namespace

void IcsCalendarFile::repetitions(qint64 from, qint64 to, std::vector<Occurrence>& out,
                                  QStringList& problems) const
{
    bool capped = false;
    layOut(from, to, capped, problems);
    for (std::size_t event : repeating_)
        repeat(event, from, to, out, capped);
    if (capped)
        problems << cappedProblem();
}

void IcsCalendarFile::repeatedMeetings(qint64 after, qint64 before, std::vector<Occurrence>& out,
                                       QStringList& problems) const
{
    bool capped = false;
    layOut(after, before, capped, problems);
    std::vector<Occurrence> repeated;
    for (std::size_t event : repeating_) {
        if (events_[event].allDay)
            continue;
        repeated.clear();
        repeat(event, after, before, repeated, capped);
        std::copy_if(repeated.cbegin(), repeated.cend(), std::back_inserter(out),
                     [after](const Occurrence& o) { return o.start > after; });
    }
    if (capped)
        problems << cappedProblem();
}

std::pair<qint64, qint64> IcsCalendarFile::weeksAsked(const Event& e, const Rule& r, qint64 from, qint64 to) const
{
    if (r.rule.count > 0)
        return {wholeRule, wholeRule};
    const qint64 longest = e.allDay ? qint64(e.days) * dayMs : e.lengthMs;
    return {floorDiv(from - longest, weekMs), floorDiv(to - 1, weekMs)};
}

void IcsCalendarFile::layOut(qint64 from, qint64 to, bool& capped, QStringList& problems) const
{
    struct Place {
        const Event* event;
        const Rule* rule;
        qint64 week;
    };
    std::vector<Place> places;
    std::vector<IcsWalks::Walk> walks;
    for (std::size_t event : repeating_) {
        const Event& e = events_[event];
        for (const Rule& r : e.rules) {
            if (r.givenUp)
                continue;
            const auto [first, last] = weeksAsked(e, r, from, to);
            std::vector<qint64> missing;
            for (qint64 index = first; index <= last; ++index)
                if (!r.weeks.contains(index))
                    missing.push_back(index);
            if (!missing.empty() && r.weeks.size() + missing.size() > keptWeeks) {
                r.weeks.clear();
                missing.clear();
                for (qint64 index = first; index <= last; ++index)
                    missing.push_back(index);
            }
            for (qint64 index : missing) {
                IcsWalks::Walk walk;
                walk.rule = r.rule;
                walk.start = e.start;
                if (index != wholeRule) {
                    // Readings are compared on the wall clock of the event's
                    // zone, which is cheap; a day either side covers any offset.
                    walk.low = time_.reading(index * weekMs - dayMs, e.zone, e.allDay);
                    walk.high = time_.reading((index + 1) * weekMs + dayMs, e.zone, e.allDay);
                }
                walks.push_back(walk);
                places.push_back({&e, &r, index});
            }
        }
    }

    IcsWalks::run(walks, instanceLimit, layoutBudget);
    for (std::size_t i = 0; i < walks.size(); ++i) {
        const Place& place = places[i];
        if (place.rule->givenUp)
            continue;
        switch (walks[i].state) {
        case IcsWalks::Walk::State::done: {
            const bool whole = place.week == wholeRule;
            const qint64 begin = whole ? 0 : place.week * weekMs;
            std::vector<qint64> starts;
            for (const icaltimetype& reading : walks[i].found) {
                const qint64 start = time_.msecs(reading, place.event->zone);
                if (whole || (start >= begin && start < begin + weekMs))
                    starts.push_back(start);
            }
            capped = capped || !walks[i].whole;
            place.rule->weeks.emplace(place.week, std::move(starts));
            break;
        }
        case IcsWalks::Walk::State::running:
            // Given up, with the weeks it had.
            place.rule->givenUp = true;
            place.rule->weeks.clear();
            damaged_ = true;
            problems << QStringLiteral("повторение %1 не раскладывается за %2 с, пропускаю его; "
                                       "календарь только для чтения")
                            .arg(ruleText(place.rule->rule))
                            .arg(double(layoutBudget.count()) / 1000.0);
            break;
        case IcsWalks::Walk::State::waiting:
            break; // asked again with the next question
        }
    }
}

void IcsCalendarFile::repeat(std::size_t event, qint64 from, qint64 to, std::vector<Occurrence>& out,
                             bool& capped) const
{
    const Event& e = events_[event];
    const QSet<qint64> changed = overridden_.value(e.uid);
    QList<qint64> starts;
    const auto consider = [&](qint64 start) {
        if (e.excluded.contains(start) || changed.contains(start))
            return;
        if (!e.excludedDays.isEmpty()) {
            const QDate day = QDateTime::fromMSecsSinceEpoch(start, e.zone.kind == IcsZone::Kind::system
                                                                        ? e.zone.system
                                                                        : time_.local())
                                  .date();
            if (e.excludedDays.contains(day))
                return;
        }
        starts << start;
    };

    const qint64 longest = e.allDay ? qint64(e.days) * dayMs : e.lengthMs;
    const qint64 earliest = from - longest;
    int produced = 0;
    for (const Rule& r : e.rules) {
        if (r.givenUp)
            continue;
        const auto [first, last] = weeksAsked(e, r, from, to);
        for (qint64 index = first; index <= last; ++index) {
            const auto week = r.weeks.find(index);
            if (week == r.weeks.end())
                continue;
            for (auto it = std::lower_bound(week->second.cbegin(), week->second.cend(), earliest);
                 it != week->second.cend() && *it < to; ++it) {
                if (++produced > instanceLimit) {
                    capped = true;
                    break;
                }
                consider(*it);
            }
        }
    }
    for (qint64 start : e.extraStarts)
        consider(start);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());

    for (qint64 start : starts) {
        const qint64 end = e.allDay ? QDateTime::fromMSecsSinceEpoch(start, time_.local())
                                          .date()
                                          .addDays(e.days)
                                          .startOfDay(time_.local())
                                          .toMSecsSinceEpoch()
                                    : start + e.lengthMs;
        if (overlaps(start, end, from, to))
            out.push_back({start, end, event});
    }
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
    if (t.dueMs)
        r.dueTime = QDateTime::fromMSecsSinceEpoch(*t.dueMs, time_.local());
    return r;
}

QByteArray IcsCalendarFile::textWith(icalcomponent* added) const
{
    IcalComponentPtr copy(icalcomponent_new_clone(root_.get()));
    icalcomponent_add_component(copy.get(), added);
    return serializedWithoutErrors(copy.get());
}

QByteArray IcsCalendarFile::withEvent(const CalendarEvent& event, const QDateTime& now) const
{
    icalcomponent* e = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(e, icalproperty_new_uid(event.uid.toUtf8().constData()));
    addStamps(e, now);
    icalcomponent_add_property(e, icalproperty_new_summary(event.title.toUtf8().constData()));
    if (event.allDay) {
        const QDate first = event.start.toTimeZone(time_.local()).date();
        const QDate last = event.end.toTimeZone(time_.local()).date();
        icalcomponent_add_property(e, icalproperty_new_dtstart(IcsTime::dateReading(first)));
        icalcomponent_add_property(e, icalproperty_new_dtend(IcsTime::dateReading(std::max(last, first.addDays(1)))));
    } else {
        icalcomponent_add_property(e, icalproperty_new_dtstart(IcsTime::utcReading(event.start)));
        icalcomponent_add_property(e, icalproperty_new_dtend(IcsTime::utcReading(event.end)));
    }
    if (event.url.isValid() && !event.url.isEmpty())
        icalcomponent_add_property(e, icalproperty_new_url(event.url.toEncoded().constData()));
    return textWith(e);
}

QByteArray IcsCalendarFile::withReminder(const CalendarReminder& reminder, const QDateTime& now) const
{
    icalcomponent* t = icalcomponent_new(ICAL_VTODO_COMPONENT);
    icalcomponent_add_property(t, icalproperty_new_uid(reminder.uid.toUtf8().constData()));
    addStamps(t, now);
    icalcomponent_add_property(t, icalproperty_new_summary(reminder.title.toUtf8().constData()));
    icalcomponent_add_property(t, icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
    if (reminder.dueTime) {
        const icaltimetype due = IcsTime::utcReading(*reminder.dueTime);
        icalcomponent_add_property(t, icalproperty_new_due(due));
        icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalcomponent_add_property(alarm, icalproperty_new_description(reminder.title.toUtf8().constData()));
        icaltriggertype trigger = icaltriggertype_from_int(0);
        trigger.time = due;
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        icalcomponent_add_component(t, alarm);
    } else if (reminder.dueDay.isValid()) {
        icalcomponent_add_property(t, icalproperty_new_due(IcsTime::dateReading(reminder.dueDay)));
    }
    return textWith(t);
}

std::optional<QByteArray> IcsCalendarFile::withCompleted(const QString& uid, const QDateTime& when) const
{
    IcalComponentPtr copy(icalcomponent_new_clone(root_.get()));
    for (icalcomponent* t = icalcomponent_get_first_component(copy.get(), ICAL_VTODO_COMPONENT); t;
         t = icalcomponent_get_next_component(copy.get(), ICAL_VTODO_COMPONENT)) {
        if (uidOf(t) != uid)
            continue;
        for (const icalproperty_kind kind : {ICAL_STATUS_PROPERTY, ICAL_COMPLETED_PROPERTY,
                                              ICAL_PERCENTCOMPLETE_PROPERTY, ICAL_LASTMODIFIED_PROPERTY}) {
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

std::optional<QByteArray> IcsCalendarFile::itemCalendar(const QString& uid) const
{
    IcalComponentPtr calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Kestrova//Calendar//RU"));
    bool found = false;
    for (icalcomponent* c = icalcomponent_get_first_component(root_.get(), ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(root_.get(), ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        const bool item = (kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VTODO_COMPONENT) &&
                          (uidOf(c) == uid || madeUpUids_.value(uid) == c);
        if (item || kind == ICAL_VTIMEZONE_COMPONENT)
            icalcomponent_add_component(calendar.get(), icalcomponent_new_clone(c));
        found = found || item;
    }
    if (!found)
        return std::nullopt;
    return serializedWithoutErrors(calendar.get());
}
