#pragma once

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
// when the service's lists change; the time-bound marks (ongoing, past,
// overdue) follow the moment the page passes in.
class AgendaView : public QWidget {
    Q_OBJECT
public:
    AgendaView(CatCalendar& cal, Clock& clock, Workspace& workspace, QWidget* parent = nullptr);

    // Rows anew from the service, marked for `now`.
    void rebuild(const QDateTime& now);
    // The marks of the rows, and whether the shown day is today, for `now`.
    void retime(const QDateTime& now);

    const QList<EventRow*>& eventRows() const { return events_; }
    const QList<ReminderRow*>& reminderRows() const { return reminders_; }
    // The line naming the calendars left unread for that reason.
    LineLabel& unreadLabel(UnreadCalendar::Why why) const;
    PlainButton& eventsButton() const { return *eventsButton_; }
    LineLabel& emptyLabel() const { return *empty_; }
    PlainButton& remindersButton() const { return *remindersButton_; }

private:
    void clearRows();

    CatCalendar& cal_;
    Clock& clock_;
    Workspace& workspace_;
    QVBoxLayout* column_;
    QVBoxLayout* rows_;
    QList<LineLabel*> unread_; // in the order of the reasons' texts
    PlainButton* eventsButton_;
    LineLabel* empty_;
    QWidget* emptySpace_;
    PlainButton* remindersButton_;
    QList<EventRow*> events_;
    QList<ReminderRow*> reminders_;
};
