#pragma once

#include "platform/time/Scheduler.h"
#include "tabs/calendar/CalendarStore.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUrl>

#include <functional>
#include <optional>

class Clock;
class Defaults;
class SessionEvents;

// The calendar and reminders service over the event store: the shown day's
// events and due reminders, the calendars the user hides, and the meeting
// warning `lead` minutes before each meeting. The hub makes the one the app
// uses; the calendar page and its menu read it and assign its settings.
class CatCalendar : public QObject {
    Q_OBJECT
public:
    // Meetings starting this close to the first of a warning go with it.
    static constexpr double togetherSeconds = 30;
    // A second warning never follows the previous one sooner than this.
    static constexpr double warningGapSeconds = 20;
    static constexpr double lookAheadSeconds = 86400;
    // Meetings first asked of the store at a time while looking for the next one.
    static constexpr qsizetype meetingPage = 16;

    CatCalendar(Clock& clock, Scheduler& scheduler, Defaults& defaults, CalendarStore& store, SessionEvents& session,
                QObject* parent = nullptr);

    bool eventsAccess() const { return eventsAccess_; }
    bool remindersAccess() const { return remindersAccess_; }
    // Every event calendar, sorted by title; empty without events access.
    const QList<CalendarInfo>& calendars() const { return calendars_; }
    // The calendar of that id among them; none when it is not listed.
    const CalendarInfo* calendar(const QString& id) const;
    // The shown day's events in the visible calendars: all-day first, then by start.
    const QList<CalendarEvent>& events() const { return events_; }
    // The shown day's incomplete reminders that have a due date, by due date.
    const QList<CalendarReminder>& reminders() const { return reminders_; }
    // Calendar files the store leaves unread, and why.
    const QList<UnreadCalendar>& unread() const { return unread_; }

    // The first instant of the shown day, never before today's after a
    // reload. Whoever sets it calls reload().
    QDateTime day() const { return day_; }
    void setDay(const QDateTime& day);

    // Calendar ids the agenda leaves out; stored, then reload and reschedule.
    const QSet<QString>& hidden() const { return hidden_; }
    void setHidden(const QSet<QString>& hidden);
    // Stored, then reload.
    bool showReminders() const { return showReminders_; }
    void setShowReminders(bool show);
    // Minutes of warning before a meeting, none at 0 or less; stored, then reschedule.
    qint64 lead() const { return lead_; }
    void setLead(qint64 minutes);

    // Calendars new events can go into, hidden ones too, in calendar order.
    QList<CalendarInfo> writable() const;
    // The calendar the add form preselects.
    QString newCalendarID() const;

    // Follows the store and the screens' wake-ups from now on (once), when
    // some access exists.
    void start();
    void requestEvents();
    void requestReminders();
    void reload();

    // Each answers nothing on success, else the message to show.
    std::optional<QString> addEvent(const QString& title, const QDateTime& start, qint64 minutes,
                                    const QString& calendarID, const QString& link);
    std::optional<QString> addReminder(const QString& title, const QDateTime& day,
                                       const std::optional<QDateTime>& time);
    void complete(const CalendarReminder& reminder);
    void open(const CalendarEvent& event);
    void open(const CalendarReminder& reminder);

    // Sets the one meeting alarm for the next meeting not yet warned about.
    void schedule();
    // The alarm's fire time; none while no alarm waits.
    std::optional<QDateTime> alarmTime() const { return alarmAt_; }

    // A meeting's call link: its own web link, else the first conferencing
    // link of its location and notes.
    static std::optional<QUrl> meetingURL(const CalendarEvent& event);

    // The meeting warning: called with the earliest meeting about to begin.
    std::function<void(const CalendarEvent&)> onSoon;

Q_SIGNALS:
    void eventsAccessChanged();
    void remindersAccessChanged();
    void calendarsChanged();
    void eventsChanged();
    void remindersChanged();
    void unreadChanged();
    void dayChanged();
    void hiddenChanged();
    void showRemindersChanged();
    void leadChanged();

private:
    void setEventsAccess(bool access);
    void setRemindersAccess(bool access);
    void setCalendars(QList<CalendarInfo> calendars);
    void setEvents(QList<CalendarEvent> events);
    void setReminders(QList<CalendarReminder> reminders);

    // The ids of the calendars not hidden, in calendar order.
    const QStringList& visibleIds() const { return visible_; }
    void updateVisible();
    void fetchReminders(const QDateTime& dayEnd);
    void applyReminders(quint64 generation, const QDateTime& day, QList<CalendarReminder> found);
    void answerAccess(CalendarStore::Entity entity, bool granted, const QString& error);

    QList<CalendarEvent> candidates(const QDateTime& now, const QDateTime& end, qsizetype enough) const;
    QString warningKey(const CalendarEvent& event) const;
    void armAlarm();
    void fireAlarm();

    Clock& clock_;
    Scheduler& scheduler_;
    Defaults& defaults_;
    CalendarStore& store_;
    SessionEvents& session_;

    bool eventsAccess_ = false;
    bool remindersAccess_ = false;
    QList<CalendarInfo> calendars_;
    QStringList visible_;
    // Places in `calendars_` by id, made when first asked after a change.
    mutable QHash<QString, qsizetype> placeOf_;
    QList<CalendarEvent> events_;
    QList<CalendarReminder> reminders_;
    QList<UnreadCalendar> unread_;
    QDateTime day_;
    QSet<QString> hidden_;
    bool showReminders_ = true;
    qint64 lead_ = 10;
    bool started_ = false;
    // Only the latest reminder fetch may assign its answer.
    quint64 fetchGeneration_ = 0;

    TimerHandle alarm_;
    std::optional<QDateTime> alarmAt_;
    QSet<QString> warned_;
    std::optional<QDateTime> lastWarning_;
};
