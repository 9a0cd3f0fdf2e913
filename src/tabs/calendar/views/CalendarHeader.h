#pragma once

#include <QWidget>

class CalendarMenu;
class CatCalendar;
class QLabel;

// The calendar page's part of the panel's header: the shown day ("2 марта"),
// and the calendar menu after it while there is access to events or reminders.
class CalendarHeader : public QWidget {
    Q_OBJECT
public:
    explicit CalendarHeader(CatCalendar& cal, QWidget* parent = nullptr);

    QString date() const;
    // The menu; hidden without access.
    CalendarMenu& menu() const { return *menu_; }

private:
    void follow();

    CatCalendar& cal_;
    QLabel* date_;
    CalendarMenu* menu_;
};
