#pragma once

#include <QWidget>

class CatCalendar;
class Clock;

// The shelf panel's header line over the calendar page, as the tool shows
// the page alone: the page's title, then the page's own header action (the
// shown day and the gear menu).
class CalendarTitleLine : public QWidget {
    Q_OBJECT
public:
    static constexpr int lineHeight = 24;

    CalendarTitleLine(CatCalendar& cal, const Clock& clock, QWidget* parent = nullptr);
};
