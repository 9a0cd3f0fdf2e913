#pragma once

#include "platform/time/Scheduler.h"

#include <QWidget>

class AddFormView;
class AgendaView;
class CalendarAskView;
class CatCalendar;
class Clock;
class DayStripView;
class QScrollArea;
class QStackedWidget;
class Workspace;

// The calendar page of the shelf panel: a strip of seven days from today
// and, below it, the shown day's agenda or the form for a new item; without
// any access, what the cat would do with it. It reads everything from the
// service and redraws on its signals; its own state is the form's.
class CalendarTabView : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageHeight = 196;
    // The agenda's marks (ongoing, past, overdue) follow the clock this often.
    static constexpr double tickSeconds = 60;

    CalendarTabView(CatCalendar& cal, Clock& clock, Scheduler& scheduler, Workspace& workspace,
                    QWidget* parent = nullptr);

    // Opens the form with fresh values, brings the window to the keyboard and,
    // on the next turn, puts the typing cursor in the title.
    void beginAdd();
    bool adding() const { return adding_; }
    // Shows the form or the agenda; the form keeps its values.
    void setAdding(bool adding);
    // Neither access: the page only asks for one.
    bool asking() const;

    CalendarAskView& askView() const { return *ask_; }
    DayStripView& strip() const { return *strip_; }
    AgendaView& agenda() const { return *agenda_; }
    AddFormView& form() const { return *form_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The strip from today, and which part shows.
    void refresh();
    void rebuildAgenda();

    CatCalendar& cal_;
    Clock& clock_;
    Scheduler& scheduler_;
    bool adding_ = false;
    CalendarAskView* ask_;
    QWidget* content_;
    DayStripView* strip_;
    QStackedWidget* lower_;
    QScrollArea* scroll_;
    AgendaView* agenda_;
    AddFormView* form_;
    TimerHandle tick_;
};
