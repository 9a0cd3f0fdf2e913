#include "tabs/calendar/views/CalendarAskView.h"

#include "shell/PlainButton.h"
#include "shell/UiFont.h"
#include "tabs/calendar/views/CalendarLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

CalendarAskView::CalendarAskView(QWidget* parent)
    : QWidget(parent)
    , events_(CalendarLook::pill(QStringLiteral("Разрешить календарь"), QStringLiteral("calendar"), this))
    , reminders_(CalendarLook::pill(QStringLiteral("Разрешить напоминания"), QStringLiteral("checklist"), this))
{
    auto* text = new QLabel(QStringLiteral("Кот покажет встречи и напоминания и предупредит перед встречей. "
                                           "Данные не уходят никуда дальше твоего компьютера."),
                            this);
    text->setFont(UiFont::system(11));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setMaximumWidth(textWidth);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, CalendarLook::white(0.55));
    text->setPalette(palette);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);
    column->addStretch(1);
    column->addWidget(text, 0, Qt::AlignHCenter);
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

void CalendarAskView::paintEvent(QPaintEvent*)
{
    // A dashed outline drawn inside the edge.
    constexpr double line = 1.5;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(CalendarLook::white(0.15), line);
    pen.setDashPattern({5 / line, 4 / line});
    painter.setPen(pen);
    painter.drawRoundedRect(QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2), 12, 12);
}
