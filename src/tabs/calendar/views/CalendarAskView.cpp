/*
 * Explains in a short text what access is for and offers a button for each kind. A click is only
 * passed on as a signal; the request itself is up to whoever listens. The size of the text is
 * worked out by hand on each resize, and the dashed frame is painted behind the children.
 */
#include "tabs/calendar/views/CalendarAskView.h"

#include "shell/PlainButton.h"
#include "shell/UiFont.h"
#include "tabs/calendar/views/CalendarLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

CalendarAskView::CalendarAskView(QWidget* parent)
    : QWidget(parent)
    , events_(CalendarLook::pill(QStringLiteral("Разрешить календарь"), QStringLiteral("calendar"), this))
    , reminders_(
          CalendarLook::pill(QStringLiteral("Разрешить напоминания"), QStringLiteral("checklist"), this))
    , text_(new QLabel(QStringLiteral("Кот покажет встречи и напоминания и предупредит перед встречей. "
                                      "Данные не уходят никуда дальше твоего компьютера."),
                       this))
{
    text_->setFont(UiFont::system(11));
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignCenter);
    // The label's own palette is copied and one role changed, so the rest stays as it was.
    QPalette palette = text_->palette();
    palette.setColor(QPalette::WindowText, CalendarLook::white(0.55));
    text_->setPalette(palette);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);
    // Equal stretches above and below, and on both sides of the buttons, keep the whole in the
    // middle.
    column->addStretch(1);
    column->addWidget(text_, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(events_);
    buttons->addWidget(reminders_);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);

    connect(events_, &PlainButton::clicked, this, &CalendarAskView::eventsAsked);
    connect(reminders_, &PlainButton::clicked, this, &CalendarAskView::remindersAsked);
}

void CalendarAskView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A box layout gives a wrapped label the width of its hint and a height
    // for another width: the label gets both here, from the room there is.
    const QMargins margins = layout()->contentsMargins();
    // The text is at most textWidth wide and narrower when there is less room: with margins of 10
    // a view 300 wide gives 280, and one 500 wide gives 360. The height then follows from the
    // wrapping at that very width.
    const int width = std::min(textWidth, event->size().width() - margins.left() - margins.right());
    text_->setFixedSize(width, text_->heightForWidth(width));
}

void CalendarAskView::paintEvent(QPaintEvent*)
{
    // A dashed outline drawn inside the edge.
    constexpr double line = 1.5;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(CalendarLook::white(0.15), line);
    // Qt counts dashes in pen widths, so dividing by the width gives a pattern of 5 and 4 pixels.
    pen.setDashPattern({5 / line, 4 / line});
    painter.setPen(pen);
    // A stroke lies half on each side of its path; moving the path in by 0.75 keeps the outer half
    // from being cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2), 12, 12);
}
