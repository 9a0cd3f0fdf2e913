#pragma once

#include "tabs/calendar/CalendarEvent.h"
#include "tabs/calendar/CalendarInfo.h"
#include "tabs/calendar/CalendarReminder.h"
#include "tabs/calendar/UnreadCalendar.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>

// Access to the store, numbered as the design's platform numbers it.
enum class CalendarAccess { notDetermined = 0, restricted = 1, denied = 2, fullAccess = 3, writeOnly = 4 };

// The event store the calendar service reads and writes: calendars of
// events and to-dos. Main thread only; answers that the design gets back
// later (access, reminders) come on a later turn of the event loop.
class CalendarStore : public QObject {
    Q_OBJECT
public:
    enum class Entity { events, reminders };
    using AccessAnswer = std::function<void(bool granted, const QString& error)>;
    using RemindersAnswer = std::function<void(const QList<CalendarReminder>&)>;

    using QObject::QObject;

    virtual CalendarAccess access(Entity entity) const = 0;
    virtual void requestAccess(Entity entity, AccessAnswer answer) = 0;

    // Every calendar, by title (CalendarInfo::titleOrder; equal titles in
    // the store's order).
    virtual QList<CalendarInfo> calendars() = 0;
    // Where new items go when no calendar is named; empty when nowhere.
    virtual QString defaultCalendar(Entity entity) = 0;
    // Occurrences that overlap [from, to) in the named calendars, by start.
    virtual QList<CalendarEvent> events(const QDateTime& from, const QDateTime& to, const QStringList& calendarIds) = 0;
    // Timed occurrences in the named calendars that start after `after` and
    // before `before`, by start: the first `count`, and those that start
    // together with the last of them, so the next question can begin there.
    virtual QList<CalendarEvent> meetings(const QDateTime& after, const QDateTime& before,
                                          const QStringList& calendarIds, qsizetype count) = 0;
    // Incomplete to-dos of every calendar due in [dueFrom, dueTo); with no
    // `dueFrom`, everything due before `dueTo`.
    virtual void fetchIncompleteReminders(const std::optional<QDateTime>& dueFrom, const QDateTime& dueTo,
                                          RemindersAnswer answer) = 0;

    // Each write answers an error description, or nothing on success.
    // The event goes into its `calendarId` and gets its uid here.
    virtual std::optional<QString> saveEvent(CalendarEvent& event) = 0;
    // A reminder with a time of day also gets an alarm at that time.
    virtual std::optional<QString> saveReminder(CalendarReminder& reminder) = 0;
    virtual std::optional<QString> complete(const CalendarReminder& reminder, const QDateTime& when) = 0;

    // Shows the item in the desktop's calendar application; false when none took it.
    virtual bool open(const QString& calendarId, const QString& uid) = 0;
    // Forgets everything read, so the next question reads afresh.
    virtual void reset() = 0;
    // Calendar files left unread, in the folder's order; named on the calendar page.
    virtual QList<UnreadCalendar> unread() const = 0;

    // How many of a list sorted by start make its first `count` and those
    // that start together with the last of them, as `meetings` answers.
    template <typename List, typename StartOf>
    static qsizetype firstStarting(const List& sorted, qsizetype count, StartOf startOf)
    {
        const qsizetype size = qsizetype(std::size(sorted));
        qsizetype kept = std::min(count, size);
        while (kept > 0 && kept < size && startOf(sorted[kept]) == startOf(sorted[kept - 1]))
            ++kept;
        return kept;
    }

Q_SIGNALS:
    // The calendars changed, here or outside.
    void changed();
};
