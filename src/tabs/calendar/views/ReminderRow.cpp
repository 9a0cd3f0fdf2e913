/*
 * Draws one reminder as a row with a child button for its circle. setState() brings in the title,
 * the due text and the overdue mark. The row is one or two lines high depending on whether there
 * is a due text, and sizeHint() and paintEvent() have to agree on that sum.
 */
#include "tabs/calendar/views/ReminderRow.h"

#include "shell/PlainButton.h"
#include "shell/UiFont.h"
#include "tabs/calendar/views/CalendarLook.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using CalendarLook::white;

namespace {

constexpr double sidePadding = 6;
constexpr double verticalPadding = 4;
constexpr double gap = 8;
constexpr int checkSide = 16;
constexpr double checkSymbol = 13;

QFont titleFont()
{
    return UiFont::system(12);
}
QFont dueFont()
{
    return UiFont::system(10);
}

double lineHeight(const QFont& font)
{
    return QFontMetricsF(font).height();
}

} // namespace

ReminderRow::ReminderRow(const CalendarReminder& reminder, const QColor& color, QWidget* parent)
    : QAbstractButton(parent)
    , reminder_(reminder)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    PlainButton::Look look;
    look.ink = color;
    look.font = UiFont::system(checkSymbol);
    look.symbolSize = checkSymbol;
    check_ = new PlainButton(QString(), QStringLiteral("circle"), look, this);
    check_->setFixedSize(checkSide, checkSide);
    check_->setToolTip(QStringLiteral("Выполнено"));
    // The row only passes the click on; it does not mark itself as done.
    connect(check_, &PlainButton::clicked, this, &ReminderRow::checkClicked);
    // Comes after check_ is created, because resizeEvent() uses that pointer and it has no value
    // before.
    setFixedHeight(sizeHint().height());
}

void ReminderRow::setState(const AgendaRow& state)
{
    if (state_ == state)
        return;
    // True only when the due line appears or goes. From an empty text to "14:00" the height
    // changes; from "14:00" to "15:00" a repaint is enough.
    const bool lines = state_.when.isEmpty() != state.when.isEmpty();
    state_ = state;
    if (lines)
        setFixedHeight(sizeHint().height());
    update();
}

QSize ReminderRow::sizeHint() const
{
    double text = lineHeight(titleFont());
    if (!state_.when.isEmpty())
        text += 1 + lineHeight(dueFont());
    return {200, int(std::ceil(std::max<double>(checkSide, text) + 2 * verticalPadding))};
}

void ReminderRow::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    // Also runs when setState() changes the height, which keeps the circle centred: y = 10 in a
    // row of 36.
    check_->move(int(sidePadding), (height() - checkSide) / 2);
}

void ReminderRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), 7, 7);
    painter.fillPath(background, white(0.05));
    if (isDown())
        painter.setOpacity(0.6);

    const double left = sidePadding + checkSide + gap;
    // The text starts at 6 + 16 + 8 = 30, so a row 300 wide leaves it 300 - 6 - 30 = 264. A very
    // narrow row gets zero, not a negative width.
    const double room = std::max(0.0, width() - sidePadding - left);
    const double titleHeight = lineHeight(titleFont());
    // Includes the 1 between the lines, as sizeHint() does, so the block is centred exactly.
    const double dueHeight = state_.when.isEmpty() ? 0 : 1 + lineHeight(dueFont());
    const double top = (height() - titleHeight - dueHeight) / 2;
    painter.setFont(titleFont());
    painter.setPen(Qt::white);
    UiFont::drawLine(painter, QRectF(left, top, room, titleHeight), Qt::AlignLeft | Qt::AlignVCenter, state_.title);
    if (!state_.when.isEmpty()) {
        painter.setFont(dueFont());
        painter.setPen(state_.overdue ? CalendarLook::late() : CalendarLook::dim());
        UiFont::drawTabular(painter, QRectF(left, top + titleHeight + 1, room, lineHeight(dueFont())),
                            Qt::AlignLeft, state_.when);
    }
}
