#pragma once

#include <QToolButton>

#include <array>

class CatCalendar;
class QMenu;

// The calendar page's gear menu: which calendars the agenda shows, whether
// reminders show, and how long before a meeting the cat warns. It keeps
// nothing of its own: every item reads and assigns the service's settings,
// and the items follow the service whenever they change.
class CalendarMenu : public QToolButton {
    Q_OBJECT
public:
    // Minutes of warning offered, 0 for none.
    static constexpr std::array<qint64, 4> leadChoices{0, 5, 10, 15};
    // Calendars listed one by one; past them a line counts the rest (a folder
    // of one file per event holds thousands, which would fill the screen
    // with columns and push the warning choices off it).
    static constexpr qsizetype listedCalendars = 20;

    explicit CalendarMenu(CatCalendar& cal, QWidget* parent = nullptr);

    QMenu* itemsMenu() const { return menu_; }

private:
    void rebuild();

    CatCalendar& cal_;
    QMenu* menu_;
};
