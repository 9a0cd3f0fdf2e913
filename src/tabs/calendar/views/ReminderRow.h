#pragma once

#include "tabs/calendar/AgendaRow.h"
#include "tabs/calendar/CalendarReminder.h"

#include <QAbstractButton>

class PlainButton;

// One reminder of the agenda: a circle in its calendar's colour that ticks
// it done, its title and when it is due (red once overdue). A click anywhere
// else on the row opens the reminder.
class ReminderRow : public QAbstractButton {
    Q_OBJECT
public:
    ReminderRow(const CalendarReminder& reminder, const QColor& color, QWidget* parent = nullptr);

    const CalendarReminder& reminder() const { return reminder_; }
    const AgendaRow& state() const { return state_; }
    void setState(const AgendaRow& state);
    PlainButton& checkButton() const { return *check_; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void checkClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CalendarReminder reminder_;
    AgendaRow state_;
    PlainButton* check_;
};
