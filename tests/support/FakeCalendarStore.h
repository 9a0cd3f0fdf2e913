/*
 * Answers calendar queries by filtering public lists in memory. Access requests and reminder
 * fetches queue their callbacks, and answerAccess and answerFetch each take the oldest one off, so
 * something must be waiting when they are called. A save gives the item a uid and logs it, or
 * returns failWrites and leaves everything as it was. Editing a list emits nothing; a test calls
 * announceChange for that.
 */
#pragma once

#include "tabs/calendar/CalendarStore.h"

#include <QCollator>
#include <QList>

#include <algorithm>

#include <utility>

// An event store whose contents the test sets. Access requests and reminder
// fetches wait until the test releases them, so their late answers can be
// tested; events answer at once. Writes land in the lists unless told to fail.
class FakeCalendarStore final : public CalendarStore {
public:
    struct Fetch {
        std::optional<QDateTime> from;
        QDateTime to;
        RemindersAnswer answer;
    };

    CalendarAccess eventsAccess = CalendarAccess::fullAccess;
    CalendarAccess remindersAccess = CalendarAccess::fullAccess;
    QList<CalendarInfo> calendarList;
    QList<CalendarEvent> eventList;
    QList<UnreadCalendar> unreadList;
    QList<CalendarReminder> reminderList;
    QTimeZone zone{QByteArrayLiteral("Europe/Moscow")}; // where a due day begins
    QString defaultEvents;
    QString defaultReminders;
    // The error a write answers; none for success.
    std::optional<QString> failWrites;

    QList<std::pair<Entity, AccessAnswer>> accessRequests;
    QList<Fetch> fetches;
    QList<CalendarEvent> savedEvents;
    QList<CalendarReminder> savedReminders;
    QStringList completed;
    QStringList opened;
    bool opens = true;
    int resets = 0;
    // Counts calls to events and meetings together.
    int eventQueries = 0;

    CalendarAccess access(Entity entity) const override
    {
        return entity == Entity::events ? eventsAccess : remindersAccess;
    }
    void requestAccess(Entity entity, AccessAnswer answer) override { accessRequests.append({entity, answer}); }
    // Answers the oldest access request.
    void answerAccess(bool granted, const QString& error = {})
    {
        // The stored access changes before the callback runs, so a callback that asks access()
        // already sees the new state.
        const auto [entity, answer] = accessRequests.takeFirst();
        (entity == Entity::events ? eventsAccess : remindersAccess) =
            granted ? CalendarAccess::fullAccess : CalendarAccess::denied;
        answer(granted, error);
    }

    QList<CalendarInfo> calendars() override
    {
        // Sorts a copy, leaving calendarList in the test's order; the stable sort keeps calendars
        // with equal titles in that order too.
        QList<CalendarInfo> sorted = calendarList;
        const QCollator order = CalendarInfo::titleOrder();
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&order](const CalendarInfo& a, const CalendarInfo& b) {
                             return order.compare(a.title, b.title) < 0;
                         });
        return sorted;
    }
    QString defaultCalendar(Entity entity) override
    {
        return entity == Entity::events ? defaultEvents : defaultReminders;
    }

    QList<CalendarEvent> events(const QDateTime& from, const QDateTime& to, const QStringList& calendarIds) override
    {
        ++eventQueries;
        QList<CalendarEvent> found;
        // Takes events that overlap the range from `from` up to but not including `to`. With from
        // at 10:00, an event from 09:00 to 10:00 is left out, while one that starts and ends at
        // 10:00 is kept by the start >= from test.
        for (const CalendarEvent& e : eventList)
            if (calendarIds.contains(e.calendarId) && e.start < to && (e.end > from || e.start >= from))
                found << e;
        return found;
    }

    QList<CalendarEvent> meetings(const QDateTime& after, const QDateTime& before, const QStringList& calendarIds,
                                  qsizetype count) override
    {
        ++eventQueries;
        QList<CalendarEvent> found;
        // Both ends are exclusive here: a meeting starting exactly at `after` or `before` is left
        // out, and so is one already under way at `after`.
        for (const CalendarEvent& e : eventList)
            if (calendarIds.contains(e.calendarId) && !e.allDay && e.start > after && e.start < before)
                found << e;
        // Sorting has to come before the resize, which keeps only the front of the list.
        std::stable_sort(found.begin(), found.end(),
                         [](const CalendarEvent& a, const CalendarEvent& b) { return a.start < b.start; });
        found.resize(firstStarting(found, count, [](const CalendarEvent& e) { return e.start; }));
        return found;
    }

    void fetchIncompleteReminders(const std::optional<QDateTime>& from, const QDateTime& to,
                                  RemindersAnswer answer) override
    {
        fetches.append({from, to, std::move(answer)});
    }
    // Answers the oldest fetch with the reminders due in its range; like the
    // design's store, undated ones come along when the range has no start.
    void answerFetch()
    {
        // The fetch leaves the queue before its callback runs, so a new fetch made from that
        // callback waits for its own answer. reminderList is read now, not when the fetch was
        // made.
        const Fetch fetch = fetches.takeFirst();
        QList<CalendarReminder> found;
        for (const CalendarReminder& r : reminderList) {
            // The start of the range is inclusive and the end exclusive: for a range from 1 May
            // 00:00 to 2 May 00:00, a reminder due at 2 May 00:00 is left out.
            const std::optional<QDateTime> due = r.due(zone);
            if (!due ? !fetch.from : ((!fetch.from || *due >= *fetch.from) && *due < fetch.to))
                found << r;
        }
        fetch.answer(found);
    }

    std::optional<QString> saveEvent(CalendarEvent& event) override
    {
        if (failWrites)
            return failWrites;
        // Written into the caller's event as well. The number follows the count of saved events:
        // the first gets new-1, the second new-2.
        event.uid = QStringLiteral("new-%1").arg(savedEvents.size() + 1);
        savedEvents << event;
        eventList << event;
        return std::nullopt;
    }
    std::optional<QString> saveReminder(CalendarReminder& reminder) override
    {
        if (failWrites)
            return failWrites;
        reminder.uid = QStringLiteral("todo-%1").arg(savedReminders.size() + 1);
        // Unlike a saved event, this does not join the list that queries read: answerFetch finds
        // it only if the test adds it to reminderList.
        savedReminders << reminder;
        return std::nullopt;
    }
    std::optional<QString> complete(const CalendarReminder& reminder, const QDateTime&) override
    {
        // Logged even when failWrites is set, so a failed attempt shows up here, unlike a failed
        // save.
        completed << reminder.identifier();
        return failWrites;
    }
    bool open(const QString& calendarId, const QString& uid) override
    {
        opened << calendarId + QLatin1Char('#') + uid;
        return opens;
    }
    void reset() override { ++resets; }
    QList<UnreadCalendar> unread() const override { return unreadList; }

    void announceChange() { Q_EMIT changed(); }
};
