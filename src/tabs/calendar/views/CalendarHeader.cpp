#include "tabs/calendar/views/CalendarHeader.h"

#include "shelf/panel/ShelfView.h"
#include "tabs/calendar/CalendarMenu.h"
#include "tabs/calendar/CatCalendar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>

CalendarHeader::CalendarHeader(CatCalendar& cal, QWidget* parent)
    : QWidget(parent)
    , cal_(cal)
    , date_(ShelfView::headerText(this))
    , menu_(new CalendarMenu(cal, this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(date_);
    row->addWidget(menu_);
    for (const auto signal : {&CatCalendar::dayChanged, &CatCalendar::eventsAccessChanged,
                              &CatCalendar::remindersAccessChanged})
        connect(&cal_, signal, this, &CalendarHeader::follow);
    follow();
}

QString CalendarHeader::date() const
{
    return date_->text();
}

void CalendarHeader::follow()
{
    date_->setText(QLocale(QLocale::Russian, QLocale::Russia).toString(cal_.day().date(), QStringLiteral("d MMMM")));
    menu_->setVisible(cal_.eventsAccess() || cal_.remindersAccess());
}
