/*
 * Paints the calendar's title and shown date by hand and keeps the gear menu placed just after
 * them. Calendar signals lead to follow(), which measures the text, moves the menu, sets its
 * visibility and asks for a repaint. paintEvent() then lays out the same text, so both must use
 * the same fonts, margin and spacing.
 */
#include "CalendarHeader.h"

#include "platform/time/Clock.h"
#include "shell/UiFont.h"
#include "tabs/calendar/CalendarMenu.h"
#include "tabs/calendar/CalendarTexts.h"
#include "tabs/calendar/CatCalendar.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr double spacing = 6;
const QString title = QStringLiteral("Календарь");

QFont titleFont()
{
    return UiFont::system(12, QFont::DemiBold);
}
QFont dateFont()
{
    return UiFont::system(12);
}

} // namespace

CalendarHeader::CalendarHeader(CatCalendar& cal, Clock& clock, QWidget* parent)
    : QWidget(parent)
    , cal_(cal)
    , clock_(clock)
    , menu_(new CalendarMenu(cal, this))
{
    setFixedHeight(lineHeight);
    for (const auto signal :
         {&CatCalendar::dayChanged, &CatCalendar::eventsAccessChanged, &CatCalendar::remindersAccessChanged})
        connect(&cal_, signal, this, &CalendarHeader::follow);
    // No signal has arrived yet, so the first placement is made by hand.
    follow();
}

QString CalendarHeader::date() const
{
    // The day is moved into the clock's time zone before its date is taken, since one instant can
    // fall on different dates in different zones.
    return CalendarTexts::longDate(cal_.day().toTimeZone(clock_.timeZone()).date());
}

void CalendarHeader::follow()
{
    const double x = 4 + QFontMetricsF(titleFont()).horizontalAdvance(title) + spacing +
                     QFontMetricsF(dateFont()).horizontalAdvance(date()) + spacing;
    menu_->move(int(x), (lineHeight - menu_->height()) / 2);
    menu_->setVisible(cal_.eventsAccess() || cal_.remindersAccess());
    update();
}

void CalendarHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    double x = 4;
    painter.setFont(titleFont());
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.85f));
    painter.drawText(QRectF(x, 0, width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, title);
    x += QFontMetricsF(titleFont()).horizontalAdvance(title) + spacing;
    painter.setFont(dateFont());
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.45f));
    painter.drawText(QRectF(x, 0, width() - x, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, date());
}
