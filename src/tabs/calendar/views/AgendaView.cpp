#include "tabs/calendar/views/AgendaView.h"

#include "platform/desktop/Workspace.h"
#include "platform/time/CalendarDays.h"
#include "platform/time/Clock.h"
#include "shell/PlainButton.h"
#include "shell/UiFont.h"
#include "tabs/calendar/CatCalendar.h"
#include "tabs/calendar/IcsReader.h"
#include "tabs/calendar/LinkDetector.h"
#include "tabs/calendar/views/CalendarLook.h"
#include "tabs/calendar/views/EventRow.h"
#include "tabs/calendar/views/LineLabel.h"
#include "tabs/calendar/views/ReminderRow.h"

#include <QVBoxLayout>

using CalendarLook::white;

namespace {

// What the page says before the names of the calendars it leaves unread, in
// the order it says them.
const QList<std::pair<UnreadCalendar::Why, QString>>& unreadTexts()
{
    using Why = UnreadCalendar::Why;
    static const QList<std::pair<Why, QString>> texts{
        {Why::tooLarge,
         QStringLiteral("Кот не читает календари больше %1 МБ: ").arg(IcsReader::sizeLimit / (1024 * 1024))},
        {Why::tooDeep, QStringLiteral("Кот не читает календари глубже %1 уровней: ").arg(IcsReader::depthLimit)},
        {Why::notFile, QStringLiteral("Кот не читает то, что не файл: ")},
        {Why::closed, QStringLiteral("Кот не может открыть календари: ")},
        {Why::notCalendar, QStringLiteral("Кот не понял календари: ")},
    };
    return texts;
}

QWidget* space(int height)
{
    auto* gap = new QWidget;
    gap->setFixedHeight(height);
    return gap;
}

} // namespace

AgendaView::AgendaView(CatCalendar& cal, Clock& clock, Workspace& workspace, QWidget* parent)
    : QWidget(parent)
    , cal_(cal)
    , clock_(clock)
    , workspace_(workspace)
    , column_(new QVBoxLayout(this))
    , rows_(new QVBoxLayout)
    , eventsButton_(CalendarLook::pill(QStringLiteral("Показывать и встречи — разрешить календарь"),
                                       QStringLiteral("calendar"), this))
    , empty_(new LineLabel(UiFont::system(11), white(0.55), this))
    // The column's spacing makes up the rest of the room above the text.
    , emptySpace_(space(20 - 4))
{
    PlainButton::Look plain;
    plain.ink = white(0.55);
    plain.font = UiFont::system(10);
    remindersButton_ = new PlainButton(QStringLiteral("Показывать и напоминания"), QString(), plain, this);
    remindersButton_->setFixedSize(remindersButton_->sizeHint() + QSize(8, 6));

    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(4);
    for (qsizetype i = 0; i < unreadTexts().size(); ++i) {
        auto* line = new LineLabel(UiFont::system(10), white(0.55), this);
        line->setAlignment(Qt::AlignHCenter);
        line->hide();
        column_->addWidget(line);
        unread_ << line;
    }
    column_->addWidget(eventsButton_, 0, Qt::AlignHCenter);
    rows_->setSpacing(4);
    column_->addLayout(rows_);
    column_->addWidget(emptySpace_);
    empty_->setAlignment(Qt::AlignHCenter);
    column_->addWidget(empty_, 0, Qt::AlignHCenter);
    column_->addWidget(remindersButton_, 0, Qt::AlignHCenter);
    column_->addStretch(1);

    connect(eventsButton_, &PlainButton::clicked, &cal_, &CatCalendar::requestEvents);
    connect(remindersButton_, &PlainButton::clicked, &cal_, &CatCalendar::requestReminders);
}

LineLabel& AgendaView::unreadLabel(UnreadCalendar::Why why) const
{
    for (qsizetype i = 0; i < unreadTexts().size(); ++i)
        if (unreadTexts()[i].first == why)
            return *unread_[i];
    Q_UNREACHABLE();
}

void AgendaView::clearRows()
{
    // A row may be the sender of what brought us here: it goes on the next turn.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    events_.clear();
    reminders_.clear();
}

void AgendaView::rebuild(const QDateTime& now)
{
    clearRows();
    for (const CalendarEvent& event : cal_.events()) {
        auto* row = new EventRow(event, CalendarLook::calendarColor(cal_, event.calendarId),
                                 CatCalendar::meetingURL(event), this);
        connect(row, &EventRow::clicked, this, [this, row] { cal_.open(row->calendarEvent()); });
        connect(row, &EventRow::joinClicked, this, [this](const QUrl& link) {
            if (LinkDetector::isWebLink(link))
                workspace_.openUrl(link);
        });
        rows_->addWidget(row);
        events_ << row;
    }
    for (const CalendarReminder& reminder : cal_.reminders()) {
        auto* row = new ReminderRow(reminder, CalendarLook::calendarColor(cal_, reminder.calendarId), this);
        connect(row, &ReminderRow::clicked, this, [this, row] { cal_.open(row->reminder()); });
        connect(row, &ReminderRow::checkClicked, this, [this, row] { cal_.complete(row->reminder()); });
        rows_->addWidget(row);
        reminders_ << row;
    }

    for (qsizetype i = 0; i < unreadTexts().size(); ++i) {
        const auto& [why, text] = unreadTexts()[i];
        QStringList names;
        for (const UnreadCalendar& calendar : cal_.unread())
            if (calendar.why == why)
                names << QStringLiteral("«%1»").arg(calendar.name);
        LineLabel* line = unread_[i];
        line->setText(text + names.join(QStringLiteral(", ")));
        line->setToolTip(UiFont::tip(line->text()));
        line->setVisible(!names.isEmpty());
    }

    const bool nothing = events_.isEmpty() && reminders_.isEmpty();
    eventsButton_->setVisible(!cal_.eventsAccess());
    const bool empty = nothing && cal_.eventsAccess();
    empty_->setVisible(empty);
    emptySpace_->setVisible(empty);
    const bool asksReminders = !cal_.remindersAccess() && cal_.eventsAccess();
    remindersButton_->setVisible(asksReminders);
    retime(now);
}

void AgendaView::retime(const QDateTime& now)
{
    const QTimeZone zone = clock_.timeZone();
    // Past midnight the shown day is no longer today.
    const bool today = CalendarDays::sameDay(cal_.day(), now, zone);
    empty_->setText(today ? QStringLiteral("Сегодня свободно") : QStringLiteral("В этот день пусто"));
    for (EventRow* row : events_)
        row->setState(AgendaRow::of(row->calendarEvent(), now, cal_.day(), zone));
    for (ReminderRow* row : reminders_)
        row->setState(AgendaRow::of(row->reminder(), now, cal_.day(), zone));
}
