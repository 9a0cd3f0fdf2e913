#pragma once

#include <QStringList>
#include <QWidget>

class CalendarMenu;
class CatCalendar;
class Clock;

// The calendar page's part of the panel's header: the shown day ("2 марта"),
// and the calendar menu after it while there is access to events or
// reminders. Given less room than it asks for (the band beside the tongue is
// short), the day gets shorter ("2 мар.", then "2") and the menu keeps its place.
class CalendarHeader : public QWidget {
    Q_OBJECT
public:
    CalendarHeader(CatCalendar& cal, const Clock& clock, QWidget* parent = nullptr);

    // The day as it shows at the width now.
    QString date() const;
    // The menu; hidden without access.
    CalendarMenu& menu() const { return *menu_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();
    // The day's forms, longest first.
    QStringList forms() const;
    // What the menu takes after the day; 0 while hidden.
    int menuRoom() const;
    void placeMenu();

    CatCalendar& cal_;
    const Clock& clock_;
    CalendarMenu* menu_;
};
