/*
 * Paints one day as a rounded tile with two centred lines of text. setDay() stores the day and
 * asks for a repaint, and paintEvent() works from that stored day, the widget's size and the
 * pressed state.
 */
#include "tabs/calendar/views/DayButton.h"

#include "shell/UiFont.h"
#include "tabs/calendar/views/CalendarLook.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

using CalendarLook::white;

namespace {

QFont numberFont(bool selected)
{
    return UiFont::rounded(13, selected ? QFont::Bold : QFont::Medium);
}

} // namespace

QFont DayButton::nameFont()
{
    // At 9 pixels even hinted onto whole pixels (`UiFont::smallest`) the
    // regular face's round letters («сб», «ср») show no pixel of their pen;
    // bold ones do.
    return UiFont::system(9, QFont::DemiBold);
}

DayButton::DayButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(stripHeight);
}

void DayButton::setDay(const DayStrip::Day& day)
{
    // The page sets the days again on each refresh, at least once per timer tick, so an equal day
    // costs no repaint.
    if (day_ == day)
        return;
    day_ = day;
    // For the base class only: paintEvent() draws the name from day_.
    setText(day.name);
    update();
}

QSize DayButton::sizeHint() const
{
    return {32, stripHeight};
}

void DayButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 7, 7);
    painter.fillPath(shape, white(day_.selected ? 0.18 : 0.05));
    // Set after the tile is filled, so a press dims the text and not the tile.
    if (isDown())
        painter.setOpacity(0.6);

    const QFontMetricsF nameMetrics(nameFont());
    const QFontMetricsF numberMetrics(numberFont(day_.selected));
    const double top = (height() - nameMetrics.height() - numberMetrics.height()) / 2;
    painter.setFont(nameFont());
    painter.setPen(day_.selected ? white(0.9) : CalendarLook::dim());
    painter.drawText(QRectF(0, top, width(), nameMetrics.height()), Qt::AlignCenter,
                     nameMetrics.elidedText(day_.name, Qt::ElideRight, width()));
    painter.setFont(numberFont(day_.selected));
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, top + nameMetrics.height(), width(), numberMetrics.height()), Qt::AlignCenter,
                     QString::number(day_.number));
}
