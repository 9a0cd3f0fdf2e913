#pragma once

#include <QWidget>

class CalendarMenu;
class CatCalendar;
class Clock;

// The shelf panel's header line over the calendar page, as the tool shows
// the page alone: the page's title, the shown day and the gear menu.
class CalendarHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int lineHeight = 24;

    CalendarHeader(CatCalendar& cal, Clock& clock, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    QString date() const;

    CatCalendar& cal_;
    Clock& clock_;
    CalendarMenu* menu_;
};
