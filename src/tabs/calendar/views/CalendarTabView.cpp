/*
 * Builds the calendar page and keeps it in step with the service, the clock and its own adding_
 * flag. Service signals lead to rebuildAgenda() for the list, to refresh() for the strip and the
 * choice of visible part, or to both. A click on a day goes to the service as a new day and a
 * reload, and the page redraws when the service reports back. A timer covers what changes with
 * time alone: midnight, and rows that become ongoing, past or overdue.
 */
#include "tabs/calendar/views/CalendarTabView.h"

#include "platform/time/CalendarDays.h"
#include "platform/time/Clock.h"
#include "tabs/calendar/CatCalendar.h"
#include "tabs/calendar/views/AddFormView.h"
#include "tabs/calendar/views/AgendaView.h"
#include "tabs/calendar/views/CalendarAskView.h"
#include "tabs/calendar/views/DayButton.h"
#include "tabs/calendar/views/DayStripView.h"

#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

CalendarTabView::CalendarTabView(CatCalendar& cal, Clock& clock, Scheduler& scheduler, Workspace& workspace,
                                 QWidget* parent)
    : QWidget(parent)
    , cal_(cal)
    , clock_(clock)
    , scheduler_(scheduler)
    , ask_(new CalendarAskView)
    , content_(new QWidget)
    , strip_(new DayStripView)
    , lower_(new QStackedWidget)
    , scroll_(new QScrollArea)
    , agenda_(new AgendaView(cal, clock, workspace))
    , form_(new AddFormView(cal, clock))
{
    setFixedHeight(pageHeight);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    // Both parts share this layout and refresh() shows exactly one of them, so the visible one
    // gets the whole height.
    page->addWidget(ask_);
    page->addWidget(content_);

    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(strip_);
    column->addWidget(lower_, 1);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setWidget(agenda_);
    // setWidget() turns on background filling for the widget it takes, so this has to come after
    // it.
    agenda_->setAutoFillBackground(false);
    lower_->addWidget(scroll_);
    lower_->addWidget(form_);

    connect(ask_, &CalendarAskView::eventsAsked, &cal_, &CatCalendar::requestEvents);
    connect(ask_, &CalendarAskView::remindersAsked, &cal_, &CatCalendar::requestReminders);
    connect(strip_, &DayStripView::dayChosen, this, [this](const QDateTime& start) {
        cal_.setDay(start);
        cal_.reload();
    });
    connect(strip_, &DayStripView::addClicked, this, [this] {
        if (adding_)
            setAdding(false);
        else
            beginAdd();
    });
    connect(form_, &AddFormView::created, this, [this] { setAdding(false); });
    connect(form_, &AddFormView::cancelled, this, [this] { setAdding(false); });

    // A braced list needs one type for all its elements, so only signals with the same parameters
    // can join it.
    for (const auto signal :
         {&CatCalendar::eventsChanged, &CatCalendar::remindersChanged, &CatCalendar::calendarsChanged,
          &CatCalendar::eventsAccessChanged, &CatCalendar::remindersAccessChanged, &CatCalendar::dayChanged,
          &CatCalendar::unreadChanged})
        connect(&cal_, signal, this, &CalendarTabView::rebuildAgenda);
    // These three are in the list above too. Qt calls slots in the order of connection, so the
    // agenda is rebuilt before refresh() runs.
    for (const auto signal :
         {&CatCalendar::eventsAccessChanged, &CatCalendar::remindersAccessChanged, &CatCalendar::dayChanged})
        connect(&cal_, signal, this, &CalendarTabView::refresh);
    tick_ = scheduler_.every(tickSeconds, [this] {
        // At midnight the strip starts on the new day, and a list of the day
        // left behind follows it there.
        if (strip_->dayButton(0).day().start != CalendarDays::startOfDay(clock_.now(), clock_.timeZone()))
            cal_.reload();
        // Runs after the midnight check, which compares against the day the strip still shows.
        // Once the strip has moved to the new day, the next tick finds them equal and does not
        // reload.
        refresh();
        agenda_->retime(clock_.now());
    });
    rebuildAgenda();
    refresh();
}

bool CalendarTabView::asking() const
{
    // One access of the two is enough to leave the asking state.
    return !cal_.eventsAccess() && !cal_.remindersAccess();
}

void CalendarTabView::beginAdd()
{
    form_->begin();
    setAdding(true);
    // The page's window is the shelf panel, which takes the keyboard only when asked.
    if (QWidget* panel = window(); panel != this && panel->isVisible())
        panel->activateWindow();
    // Posted so that the focus is requested after the stack has switched to the form and the
    // window has been asked to activate.
    scheduler_.post(0, this, [this] { form_->focusTitle(); });
}

void CalendarTabView::setAdding(bool adding)
{
    adding_ = adding;
    refresh();
}

void CalendarTabView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as a restored window; it redraws the
    // page but does not reload.
    if (!event->spontaneous())
        cal_.reload();
    rebuildAgenda();
    refresh();
}

void CalendarTabView::rebuildAgenda()
{
    agenda_->rebuild(clock_.now());
}

void CalendarTabView::refresh()
{
    ask_->setVisible(asking());
    content_->setVisible(!asking());
    strip_->setDays(DayStrip::days(clock_.now(), cal_.day(), clock_.timeZone()));
    strip_->setAdding(adding_);
    // The cast gives both branches the common type QWidget*.
    lower_->setCurrentWidget(adding_ ? static_cast<QWidget*>(form_) : scroll_);
}
