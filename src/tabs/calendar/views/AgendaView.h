#pragma once

#include "tabs/calendar/CalendarEvent.h"
#include "tabs/calendar/CalendarReminder.h"
#include "tabs/calendar/UnreadCalendar.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

class CatCalendar;
class Clock;
class EventRow;
class LineLabel;
class PlainButton;
class QVBoxLayout;
class ReminderRow;
class Workspace;

// The shown day's agenda: the events, then the reminders, or a word that the
// day is free, with buttons for an access the page lacks, and above them the
// calendars left unread, a line for each reason. Rows are made anew
// when the service's lists change, a batch at a time: those the page shows
// and a batch more, the next ones as the agenda is scrolled near its end (a
// day of thousands of meetings once took seconds to lay out). The
// time-bound marks (ongoing, past, overdue) follow the moment the page
// passes in.
class AgendaView : public QWidget {
    Q_OBJECT
public:
    // Rows made at a time.
    static constexpr qsizetype rowBatch = 40;
    // Files named on a line about those left unread; the rest are counted.
    static constexpr qsizetype namedUnread = 20;

    AgendaView(CatCalendar& cal, Clock& clock, Workspace& workspace, QWidget* parent = nullptr);

    // Rows anew from the service, marked for `now`.
    void rebuild(const QDateTime& now);
    // The marks of the rows, and whether the shown day is today, for `now`.
    void retime(const QDateTime& now);

    // The rows made so far.
    const QList<EventRow*>& eventRows() const { return events_; }
    const QList<ReminderRow*>& reminderRows() const { return reminders_; }
    // The line naming the calendars left unread for that reason.
    LineLabel& unreadLabel(UnreadCalendar::Why why) const;
    PlainButton& eventsButton() const { return *eventsButton_; }
    LineLabel& emptyLabel() const { return *empty_; }
    PlainButton& remindersButton() const { return *remindersButton_; }

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    // Rows for the items not made yet, while those made end less than a
    // batch below what the page shows.
    void makeRows();
    void makeRow(const CalendarEvent& event);
    void makeRow(const CalendarReminder& reminder);
    void nameUnread();

    CatCalendar& cal_;
    Clock& clock_;
    Workspace& workspace_;
    QVBoxLayout* column_;
    QWidget* rowBox_;
    QList<CalendarEvent> shownEvents_;
    QList<CalendarReminder> shownReminders_;
    QDateTime now_;
    int madeHeight_ = 0;
    QList<LineLabel*> unread_; // in the order of the reasons' texts
    PlainButton* eventsButton_;
    LineLabel* empty_;
    QWidget* emptySpace_;
    PlainButton* remindersButton_;
    QList<EventRow*> events_;
    QList<ReminderRow*> reminders_;
};
