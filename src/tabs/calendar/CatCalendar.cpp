/*
 * Holds what the calendar page shows, namely the day, its events and reminders, the calendars and
 * the user's settings, and keeps it in step with the store. Nearly everything passes through
 * reload, which reads the store for the current day and publishes the differences through the
 * setters. Events are read in place, while reminders are answered later and are matched to the
 * fetch that asked for them. start has to succeed once, with access to events or reminders, before
 * store changes and screen wake-ups trigger reloads by themselves. Writes go to the store first
 * and are followed by a reload or a direct update of the list.
 */
#include "tabs/calendar/CatCalendar.h"

#include "platform/core/PublishChange.h"
#include "platform/desktop/SessionEvents.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/Defaults.h"
#include "platform/time/Clock.h"
#include "platform/time/CalendarDays.h"
#include "tabs/calendar/LinkDetector.h"

#include <QPointer>

#include <algorithm>

namespace {

const QString tag = QStringLiteral("calendar");
const QString hiddenKey = QStringLiteral("calendar.hidden");
const QString remindersKey = QStringLiteral("calendar.reminders");
const QString leadKey = QStringLiteral("calendar.lead");
const QString newKey = QStringLiteral("calendar.new");

// Write-only access counts as none, since the lists have to be read.
bool granted(CalendarAccess access)
{
    return access == CalendarAccess::fullAccess;
}

} // namespace

CatCalendar::CatCalendar(Clock& clock, Scheduler& scheduler, Defaults& defaults, CalendarStore& store,
                         SessionEvents& session, QObject* parent)
    : QObject(parent)
    , clock_(clock)
    , scheduler_(scheduler)
    , defaults_(defaults)
    , store_(store)
    , session_(session)
{
    // The constructor takes access and settings silently; calendars and events stay empty until
    // the first reload.
    eventsAccess_ = granted(store_.access(CalendarStore::Entity::events));
    remindersAccess_ = granted(store_.access(CalendarStore::Entity::reminders));
    day_ = CalendarDays::startOfDay(clock_.now(), clock_.timeZone());
    const QStringList hidden = defaults_.stringList(hiddenKey).value_or(QStringList());
    hidden_ = QSet<QString>(hidden.cbegin(), hidden.cend());
    showReminders_ = defaults_.boolean(remindersKey).value_or(true);
    lead_ = defaults_.integer(leadKey).value_or(10);
}

// Only moves the day and signals it; the lists follow at the next reload.
void CatCalendar::setDay(const QDateTime& day)
{
    publishChange(*this, &CatCalendar::dayChanged, day_, day);
}

void CatCalendar::setHidden(const QSet<QString>& hidden)
{
    // reload would not refresh visible_ here, because setCalendars returns early while the
    // calendars are the same. It has to be done before the events are asked for.
    if (publishChange(*this, &CatCalendar::hiddenChanged, hidden_, hidden))
        updateVisible();
    QStringList stored(hidden_.cbegin(), hidden_.cend());
    // A QSet has no fixed order; sorting makes equal sets store equal lists.
    stored.sort();
    defaults_.set(hiddenKey, stored);
    reload();
    schedule();
}

void CatCalendar::setShowReminders(bool show)
{
    publishChange(*this, &CatCalendar::showRemindersChanged, showReminders_, show);
    defaults_.set(remindersKey, show);
    reload();
}

void CatCalendar::setLead(qint64 minutes)
{
    // The lead does not affect the lists, so nothing is reloaded.
    publishChange(*this, &CatCalendar::leadChanged, lead_, minutes);
    defaults_.set(leadKey, minutes);
    schedule();
}

void CatCalendar::setEventsAccess(bool access)
{
    publishChange(*this, &CatCalendar::eventsAccessChanged, eventsAccess_, access);
}

void CatCalendar::setRemindersAccess(bool access)
{
    publishChange(*this, &CatCalendar::remindersAccessChanged, remindersAccess_, access);
}

void CatCalendar::setCalendars(QList<CalendarInfo> calendars)
{
    if (calendars == calendars_)
        return;
    calendars_ = std::move(calendars);
    // The index holds positions in the old list. It is dropped, and visible_ renewed, before the
    // signal, so that a slot looking up a calendar finds the new state.
    placeOf_.clear();
    updateVisible();
    Q_EMIT calendarsChanged();
}

const CalendarInfo* CatCalendar::calendar(const QString& id) const
{
    // Built on the first lookup after the calendars change; an empty index stands for one not
    // built yet.
    if (placeOf_.isEmpty()) {
        placeOf_.reserve(calendars_.size());
        for (qsizetype i = 0; i < calendars_.size(); ++i)
            placeOf_.insert(calendars_[i].id, i);
    }
    const auto found = placeOf_.constFind(id);
    // The pointer leads into calendars_ and holds only until that list is replaced, so callers
    // must not keep it over a reload.
    return found != placeOf_.cend() ? &calendars_[*found] : nullptr;
}

void CatCalendar::setEvents(QList<CalendarEvent> events)
{
    publishChange(*this, &CatCalendar::eventsChanged, events_, std::move(events));
}

void CatCalendar::setReminders(QList<CalendarReminder> reminders)
{
    publishChange(*this, &CatCalendar::remindersChanged, reminders_, std::move(reminders));
}

QList<CalendarInfo> CatCalendar::writable() const
{
    QList<CalendarInfo> result;
    std::copy_if(calendars_.cbegin(), calendars_.cend(), std::back_inserter(result),
                 [](const CalendarInfo& c) { return c.writable; });
    return result;
}

// Picks the calendar a new event is offered: the one last used if it still exists and is writable,
// else the store's default, else the first writable one. Empty when there is none of these.
QString CatCalendar::newCalendarID() const
{
    const QList<CalendarInfo> candidates = writable();
    if (const std::optional<QString> last = defaults_.string(newKey)) {
        if (std::any_of(candidates.cbegin(), candidates.cend(), [&](const CalendarInfo& c) { return c.id == *last; }))
            return *last;
    }
    const QString fallback = store_.defaultCalendar(CalendarStore::Entity::events);
    if (!fallback.isEmpty())
        return fallback;
    return candidates.isEmpty() ? QString() : candidates.first().id;
}

void CatCalendar::updateVisible()
{
    // Built from the existing calendars, so a hidden id whose calendar has gone has no effect
    // here, yet stays in hidden_ and applies again if the calendar returns.
    QStringList ids;
    for (const CalendarInfo& c : calendars_)
        if (!hidden_.contains(c.id))
            ids << c.id;
    // The same list while the same calendars show, so the store knows it asked before.
    if (ids != visible_)
        visible_ = std::move(ids);
}

void CatCalendar::start()
{
    // Does nothing until some access is granted, so it may be called again after each answer. The
    // flag keeps the signals from being connected twice, which would double each reload.
    if (started_ || (!eventsAccess_ && !remindersAccess_))
        return;
    started_ = true;
    connect(&store_, &CalendarStore::changed, this, [this] {
        reload();
        schedule();
    });
    connect(&session_, &SessionEvents::screensDidWake, this, [this] {
        // Waking the screens returns to today even from a future day; reload by itself only moves
        // a past day forward.
        setDay(CalendarDays::startOfDay(clock_.now(), clock_.timeZone()));
        reload();
        schedule();
    });
    reload();
    schedule();
}

void CatCalendar::requestEvents()
{
    DebugLog::write(tag, "запрос календаря, сейчас:", int(store_.access(CalendarStore::Entity::events)));
    // The answer comes on a later turn of the event loop, when this object may be gone; the
    // QPointer turns it into a no-op then.
    store_.requestAccess(CalendarStore::Entity::events,
                         [self = QPointer(this)](bool granted, const QString& error) {
                             if (self)
                                 self->answerAccess(CalendarStore::Entity::events, granted, error);
                         });
}

void CatCalendar::requestReminders()
{
    DebugLog::write(tag, "запрос напоминаний, сейчас:", int(store_.access(CalendarStore::Entity::reminders)));
    store_.requestAccess(CalendarStore::Entity::reminders,
                         [self = QPointer(this)](bool granted, const QString& error) {
                             if (self)
                                 self->answerAccess(CalendarStore::Entity::reminders, granted, error);
                         });
}

// Takes the user's answer about access. `granted` is the answer here and hides the function of
// that name above.
void CatCalendar::answerAccess(CalendarStore::Entity entity, bool granted, const QString& error)
{
    if (entity == CalendarStore::Entity::events) {
        DebugLog::write(tag, "ответ календаря:", granted, error);
        // Access is set first because start checks it, and the store forgets what it read before
        // so that the new access counts. reload and schedule are called here too, since start
        // returns early when already started or refused.
        setEventsAccess(granted);
        store_.reset();
        start();
        reload();
        schedule();
    } else {
        DebugLog::write(tag, "ответ напоминаний:", granted, error);
        setRemindersAccess(granted);
        start();
        reload();
    }
}

// Reads everything shown anew. The order matters: the day fixes the range asked for, access
// decides what may be read, and the calendars give the visible ids for the events. Setters signal
// only real differences, so an extra reload is quiet.
void CatCalendar::reload()
{
    // A day midnight has left behind is today again: the page's strip starts
    // today, and its list shows the day the strip marks.
    if (const QDateTime today = CalendarDays::startOfDay(clock_.now(), clock_.timeZone()); day_ < today)
        setDay(today);
    // Asked each time, so access withdrawn while running empties the lists at the next reload.
    setEventsAccess(granted(store_.access(CalendarStore::Entity::events)));
    setRemindersAccess(granted(store_.access(CalendarStore::Entity::reminders)));
    const QDateTime dayEnd = CalendarDays::addingDays(day_, 1, clock_.timeZone());

    if (eventsAccess_) {
        // Renews visible_, which the events query below relies on.
        setCalendars(store_.calendars());
        QList<CalendarEvent> events;
        // With all calendars hidden the store is not asked, and the empty list clears the page.
        if (!visible_.isEmpty()) {
            events = store_.events(day_, dayEnd, visible_);
            events.removeIf([](const CalendarEvent& e) { return e.cancelled; });
            // All-day events come first, then the others by start: "весь день", 09:00, 14:00.
            // Being stable, the sort leaves events with equal starts in the store's order.
            std::stable_sort(events.begin(), events.end(), [](const CalendarEvent& a, const CalendarEvent& b) {
                if (a.allDay != b.allDay)
                    return a.allDay;
                return a.start < b.start;
            });
        }
        setEvents(std::move(events));
    } else {
        setCalendars({});
        setEvents({});
    }
    publishChange(*this, &CatCalendar::unreadChanged, unread_, store_.unread());

    if (remindersAccess_ && showReminders_) {
        fetchReminders(dayEnd);
    } else {
        ++fetchGeneration_; // an answer still on its way is stale now
        setReminders({});
    }
}

void CatCalendar::fetchReminders(const QDateTime& dayEnd)
{
    // Each fetch takes the next number and its answer carries it back: if fetch 5 begins before 4
    // has answered, answer 4 is dropped. The day travels along too, because setDay can change it
    // without a new fetch.
    const quint64 generation = ++fetchGeneration_;
    const QDateTime day = day_;
    // On today, reminders that are overdue show as well.
    const std::optional<QDateTime> from =
        CalendarDays::sameDay(day, clock_.now(), clock_.timeZone()) ? std::nullopt : std::optional(day);
    store_.fetchIncompleteReminders(from, dayEnd,
                                    [self = QPointer(this), generation, day](const QList<CalendarReminder>& found) {
                                        if (self)
                                            self->applyReminders(generation, day, found);
                                    });
}

void CatCalendar::applyReminders(quint64 generation, const QDateTime& day, QList<CalendarReminder> found)
{
    // A late answer for a day left, for reminders switched off since, or
    // overtaken by a newer fetch never replaces the list shown.
    if (generation != fetchGeneration_ || day != day_ || !remindersAccess_ || !showReminders_)
        return;
    // A to-do without a due date belongs to no day, so it is not listed.
    found.removeIf([](const CalendarReminder& r) { return !r.hasDue(); });
    const QTimeZone zone = clock_.timeZone();
    std::stable_sort(found.begin(), found.end(), [&zone](const CalendarReminder& a, const CalendarReminder& b) {
        // Due dates that give no instant come first, as the distant past.
        const std::optional<QDateTime> da = a.due(zone);
        const std::optional<QDateTime> db = b.due(zone);
        // Nothing sorts before an undated `b`, which also makes two undated ones equal, as a sort
        // requires. Past this line `db` has a value, and `da` is read only when it has one.
        if (!db)
            return false;
        return !da || *da < *db;
    });
    setReminders(std::move(found));
}

// Returns a text to show the user, or nothing on success. Zero minutes makes an all-day event.
std::optional<QString> CatCalendar::addEvent(const QString& title, const QDateTime& start, qint64 minutes,
                                             const QString& calendarID, const QString& link)
{
    if (!eventsAccess_)
        return QStringLiteral("нет доступа к календарю");
    CalendarEvent event;
    event.title = title;
    if (minutes != 0) {
        event.start = start;
        // Counted in elapsed time: 90 minutes add 5400 seconds, even across a clock change.
        event.end = start.addSecs(minutes * 60);
    } else {
        event.allDay = true;
        // `start` may be at any hour; a whole-day event is moved to the beginning of that day and
        // ends at the same instant.
        event.start = CalendarDays::startOfDay(start, clock_.timeZone());
        event.end = event.start;
    }
    const QList<CalendarInfo> all = store_.calendars();
    // The calendar may have gone since it was chosen, so the store is asked rather than
    // calendars_. An unknown id falls back to the default calendar.
    const bool known = std::any_of(all.cbegin(), all.cend(), [&](const CalendarInfo& c) { return c.id == calendarID; });
    event.calendarId = known ? calendarID : store_.defaultCalendar(CalendarStore::Entity::events);
    // Text that is not taken for a web link is left out, and the event is saved without it.
    if (const std::optional<QUrl> url = LinkDetector::typedWebLink(link))
        event.url = *url;

    if (const std::optional<QString> error = store_.saveEvent(event)) {
        DebugLog::write(tag, "событие не создалось:", *error);
        return QStringLiteral("не вышло: ") + *error;
    }
    // Remembered only after a successful save, and as the calendar really used, fallback included;
    // newCalendarID offers it next time.
    defaults_.set(newKey, event.calendarId);
    reload();
    schedule();
    return std::nullopt;
}

// Adds a to-do due on `day`, at the hour and minute of `time` if given, and answers as addEvent
// does.
std::optional<QString> CatCalendar::addReminder(const QString& title, const QDateTime& day,
                                                const std::optional<QDateTime>& time)
{
    if (!remindersAccess_)
        return QStringLiteral("нет доступа к напоминаниям");
    const QTimeZone zone = clock_.timeZone();
    CalendarReminder reminder;
    reminder.calendarId = store_.defaultCalendar(CalendarStore::Entity::reminders);
    reminder.title = title;
    reminder.dueDay = day.toTimeZone(zone).date();
    if (time) {
        // Only the clock reading of `time` counts: 5 January 09:30:45 with a `day` of 7 January is
        // due on the 7th at 09:30.
        const QTime reading = time->toTimeZone(zone).time();
        reminder.dueTime = CalendarDays::at(reminder.dueDay, QTime(reading.hour(), reading.minute()), zone,
                                            CalendarDays::Skipped::nextExisting);
    }
    if (const std::optional<QString> error = store_.saveReminder(reminder)) {
        DebugLog::write(tag, "напоминание не создалось:", *error);
        return QStringLiteral("не вышло: ") + *error;
    }
    reload();
    return std::nullopt;
}

void CatCalendar::complete(const CalendarReminder& reminder)
{
    if (const std::optional<QString> error = store_.complete(reminder, clock_.now()))
        DebugLog::write(tag, "не сохранилось:", *error);
    QList<CalendarReminder> rest = reminders_;
    // The row goes at once, without a reload. The identifier joins calendar and uid, so a to-do
    // with the same uid in another calendar stays.
    rest.removeIf([&](const CalendarReminder& r) { return r.identifier() == reminder.identifier(); });
    setReminders(std::move(rest));
}

void CatCalendar::open(const CalendarEvent& event)
{
    if (!store_.open(event.calendarId, event.uid))
        DebugLog::write(tag, "событие не открылось: нет приложения для календарей");
}

void CatCalendar::open(const CalendarReminder& reminder)
{
    if (!store_.open(reminder.calendarId, reminder.uid))
        DebugLog::write(tag, "напоминание не открылось: нет приложения для календарей");
}

// Finds the link to join a meeting by. The event's own URL wins and may be any web link; in the
// location and then the notes only a conferencing link counts, so a map link there is passed over.
std::optional<QUrl> CatCalendar::meetingURL(const CalendarEvent& event)
{
    if (LinkDetector::isWebLink(event.url))
        return event.url;
    QStringList parts;
    if (!event.location.isEmpty())
        parts << event.location;
    if (!event.notes.isEmpty())
        parts << event.notes;
    // Joined by a line break so that a link ending the location does not run into the first word
    // of the notes.
    for (const QUrl& link : LinkDetector::links(parts.join(QLatin1Char('\n'))))
        if (LinkDetector::isConferencing(link))
            return link;
    return std::nullopt;
}
