/*
 * Draws the shown day in the longest form that fits and places the menu right after it. The text
 * is not stored: date() works it out from the current width, for the painting and for the menu's
 * position alike, so the two agree. follow() reacts to the service's changes, and resizeEvent() to
 * a new width.
 */
#include "tabs/calendar/views/CalendarHeader.h"

#include "platform/time/Clock.h"
#include "shell/UiFont.h"
#include "tabs/calendar/CalendarMenu.h"
#include "tabs/calendar/CalendarTexts.h"
#include "tabs/calendar/CatCalendar.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr int spacing = 6;

QFont dateFont()
{
    return UiFont::system(12);
}

// Rounded up, so a text 41.2 wide counts as 42 and is not taken to fit where its end would be cut.
int textWidth(const QString& text)
{
    return int(std::ceil(QFontMetricsF(dateFont()).horizontalAdvance(text)));
}

} // namespace

CalendarHeader::CalendarHeader(CatCalendar& cal, const Clock& clock, QWidget* parent)
    : QWidget(parent)
    , cal_(cal)
    , clock_(clock)
    , menu_(new CalendarMenu(cal, this))
{
    for (const auto signal : {&CatCalendar::dayChanged, &CatCalendar::eventsAccessChanged,
                              &CatCalendar::remindersAccessChanged})
        connect(&cal_, signal, this, &CalendarHeader::follow);
    follow();
}

QStringList CalendarHeader::forms() const
{
    // The date depends on the zone: midnight of 2 March at UTC+3 is still 1 March in UTC.
    const QDate day = cal_.day().toTimeZone(clock_.timeZone()).date();
    return {CalendarTexts::longDate(day), CalendarTexts::shortDate(day), QString::number(day.day())};
}

int CalendarHeader::menuRoom() const
{
    // isHidden() tells whether the menu itself was hidden. isVisible() would also be false before
    // the window shows, and the hint would then leave out the menu.
    return menu_->isHidden() ? 0 : spacing + menu_->width();
}

// With 60 wide and a menu room of 26, a form of 70 is passed over and one of 34 fits exactly. The
// last form is used even when it doesn't fit.
QString CalendarHeader::date() const
{
    const QStringList all = forms();
    for (const QString& form : all)
        if (textWidth(form) + menuRoom() <= width())
            return form;
    return all.last();
}

QSize CalendarHeader::sizeHint() const
{
    const int textHeight = int(std::ceil(QFontMetricsF(dateFont()).height()));
    // The height counts the menu even while it is hidden, so the header doesn't grow when access
    // is given.
    return {textWidth(forms().first()) + menuRoom(), std::max(textHeight, menu_->height())};
}

void CalendarHeader::follow()
{
    // This goes first, since both the hint and the choice of form depend on whether the menu is
    // hidden.
    menu_->setVisible(cal_.eventsAccess() || cal_.remindersAccess());
    updateGeometry();
    placeMenu();
}

void CalendarHeader::placeMenu()
{
    menu_->move(textWidth(date()) + spacing, (height() - menu_->height()) / 2);
    // The text may change while the menu stays where it was, so the repaint is asked for here.
    update();
}

void CalendarHeader::resizeEvent(QResizeEvent*)
{
    placeMenu();
}

void CalendarHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(dateFont());
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.55f));
    painter.drawText(QRectF(0, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, date());
}
