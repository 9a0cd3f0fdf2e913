#pragma once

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
// day is free, with buttons for an access the page lacks, and above them a
// line naming the calendars too large to be read. Rows are made anew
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
    LineLabel& oversizedLabel() const { return *oversized_; }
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
    LineLabel* oversized_;
    PlainButton* eventsButton_;
    LineLabel* empty_;
    QWidget* emptySpace_;
    PlainButton* remindersButton_;
    QList<EventRow*> events_;
    QList<ReminderRow*> reminders_;
};
