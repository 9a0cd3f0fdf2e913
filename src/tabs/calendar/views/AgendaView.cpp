/*
 * Keeps a snapshot of the service's events and reminders and turns it into rows bit by bit.
 * rebuild() takes a new snapshot, swaps in an empty row box and makes the first rows; moveEvent()
 * makes further ones from the same snapshot as the agenda scrolls. retime() only updates the marks
 * of the rows that exist and leaves the moment in now_ for those made later. Clicks on rows go to
 * the service, and a meeting's link goes to the workspace.
 */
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

#include <QMoveEvent>
#include <QVBoxLayout>

#include <algorithm>

using CalendarLook::white;

namespace {

// What the page says before the names of the calendars it leaves unread, in
// the order it says them.
const QList<std::pair<UnreadCalendar::Why, QString>>& unreadTexts()
{
    using Why = UnreadCalendar::Why;
    // The position in this list is also the index of the label in unread_ and of the names and
    // counts in nameUnread(). Every reason needs an entry here, as the lookups have no answer for
    // one that is missing.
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

// Used by the box's layout and by the running height in makeRow(), which have to agree for
// madeHeight_ to match the real rows.
constexpr int rowSpacing = 4;
// Rows are made this far below what the page shows.
constexpr int lookAhead = 600;

// The box comes without a parent and gets one when rebuild() puts it into the column.
QWidget* rowBox()
{
    auto* box = new QWidget;
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(rowSpacing);
    return box;
}

} // namespace

AgendaView::AgendaView(CatCalendar& cal, Clock& clock, Workspace& workspace, QWidget* parent)
    : QWidget(parent)
    , cal_(cal)
    , clock_(clock)
    , workspace_(workspace)
    , column_(new QVBoxLayout(this))
    , rowBox_(rowBox())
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
    // One label for each reason, made once and in the order of the texts. They stay hidden until
    // nameUnread() finds files for them.
    for (qsizetype i = 0; i < unreadTexts().size(); ++i) {
        auto* line = new LineLabel(UiFont::system(10), white(0.55), this);
        line->setAlignment(Qt::AlignHCenter);
        line->hide();
        column_->addWidget(line);
        unread_ << line;
    }
    column_->addWidget(eventsButton_, 0, Qt::AlignHCenter);
    column_->addWidget(rowBox_);
    column_->addWidget(emptySpace_);
    empty_->setAlignment(Qt::AlignHCenter);
    column_->addWidget(empty_, 0, Qt::AlignHCenter);
    column_->addWidget(remindersButton_, 0, Qt::AlignHCenter);
    column_->addStretch(1);

    connect(eventsButton_, &PlainButton::clicked, &cal_, &CatCalendar::requestEvents);
    connect(remindersButton_, &PlainButton::clicked, &cal_, &CatCalendar::requestReminders);
}

// The search always ends inside the loop as long as each reason has a text; past it the behaviour
// is undefined.
LineLabel& AgendaView::unreadLabel(UnreadCalendar::Why why) const
{
    for (qsizetype i = 0; i < unreadTexts().size(); ++i)
        if (unreadTexts()[i].first == why)
            return *unread_[i];
    Q_UNREACHABLE();
}

void AgendaView::rebuild(const QDateTime& now)
{
    // A row may be the sender of what brought us here: the old ones go on the
    // next turn, all at once with their box.
    QWidget* box = rowBox();
    // replaceWidget() hands back the layout item of the old box, which the caller has to delete.
    // The box itself is not deleted with it.
    delete column_->replaceWidget(rowBox_, box);
    // Until it is deleted the old box is still a child of this view, out of the layout, and would
    // be painted over the new one.
    rowBox_->hide();
    rowBox_->deleteLater();
    rowBox_ = box;
    // These lists point at rows that are about to go, so they are emptied now, before retime() or
    // a click can reach them through the view. Their sizes also tell makeRows() where to go on, so
    // they must start from zero.
    events_.clear();
    reminders_.clear();
    madeHeight_ = 0;
    shownEvents_ = cal_.events();
    shownReminders_ = cal_.reminders();
    // makeRow() marks each row by now_, so this comes before makeRows().
    now_ = now;
    makeRows();
    nameUnread();

    const bool nothing = shownEvents_.isEmpty() && shownReminders_.isEmpty();
    eventsButton_->setVisible(!cal_.eventsAccess());
    // Without access to events an empty list doesn't mean a free day, so the button asking for
    // access shows instead of the text.
    const bool empty = nothing && cal_.eventsAccess();
    empty_->setVisible(empty);
    emptySpace_->setVisible(empty);
    // The two requests don't show together: reminders are asked for here only once events are
    // allowed.
    const bool asksReminders = !cal_.remindersAccess() && cal_.eventsAccess();
    remindersButton_->setVisible(asksReminders);
    // The new rows are already marked; this is for the empty day's text, which depends on the
    // shown day.
    retime(now);
}

// Goes on from the number of rows made, so it can be called at any time and does nothing once all
// exist or enough reach below the view. Take a viewport 400 high and rows that add 40 each.
// Unscrolled, 0 + 400 + 600 = 1000 is wanted, and one batch of 40 rows gives 1600. The next batch
// comes when the agenda is scrolled by more than 600.
void AgendaView::makeRows()
{
    // What the page shows (the scroll area's viewport is the parent), and a
    // good way below it.
    const QWidget* viewport = parentWidget();
    // y() is negative once the agenda is scrolled up inside the viewport, so -y() is the part
    // above it.
    const int wanted = -y() + (viewport ? viewport->height() : 0) + lookAhead;
    const qsizetype items = shownEvents_.size() + shownReminders_.size();
    while (events_.size() + reminders_.size() < items && madeHeight_ < wanted) {
        const qsizetype end = std::min(items, events_.size() + reminders_.size() + rowBatch);
        // Events and reminders share one numbering, events first. With 30 events and 20 reminders,
        // number 35 is reminder 5, and the second batch ends at 50, not 80.
        for (qsizetype i = events_.size() + reminders_.size(); i < end; ++i) {
            if (i < shownEvents_.size())
                makeRow(shownEvents_[i]);
            else
                makeRow(shownReminders_[i - shownEvents_.size()]);
        }
    }
}

void AgendaView::makeRow(const CalendarEvent& event)
{
    // The row gets the box as its parent, so it is deleted with it.
    auto* row = new EventRow(event, CalendarLook::calendarColor(cal_, event.calendarId),
                             CatCalendar::meetingURL(event), rowBox_);
    connect(row, &EventRow::clicked, this, [this, row] { cal_.open(row->calendarEvent()); });
    connect(row, &EventRow::joinClicked, this, [this](const QUrl& link) {
        // The link comes from the calendar's data, so only web links are passed on to be opened;
        // others are ignored.
        if (LinkDetector::isWebLink(link))
            workspace_.openUrl(link);
    });
    row->setState(AgendaRow::of(event, now_, cal_.day(), clock_.timeZone()));
    rowBox_->layout()->addWidget(row);
    events_ << row;
    // The height is read before the layout has run, so it counts on the row having its height from
    // the start.
    madeHeight_ += row->height() + rowSpacing;
}

void AgendaView::makeRow(const CalendarReminder& reminder)
{
    auto* row = new ReminderRow(reminder, CalendarLook::calendarColor(cal_, reminder.calendarId), rowBox_);
    connect(row, &ReminderRow::clicked, this, [this, row] { cal_.open(row->reminder()); });
    // The row's look isn't changed here: it follows from the service's lists at the next
    // rebuild().
    connect(row, &ReminderRow::checkClicked, this, [this, row] { cal_.complete(row->reminder()); });
    row->setState(AgendaRow::of(reminder, now_, cal_.day(), clock_.timeZone()));
    rowBox_->layout()->addWidget(row);
    reminders_ << row;
    madeHeight_ += row->height() + rowSpacing;
}

void AgendaView::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Scrolled: the rows near the new end are made.
    makeRows();
}

// Counts all files of a reason but names only the first ones, to bound the line and its tooltip.
// With 23 files too large, 20 are named and the text ends with "и ещё 3". Lines without files are
// hidden.
void AgendaView::nameUnread()
{
    QList<QStringList> names(unreadTexts().size());
    QList<qsizetype> counts(unreadTexts().size(), 0);
    for (const UnreadCalendar& calendar : cal_.unread()) {
        const qsizetype reason = std::find_if(unreadTexts().cbegin(), unreadTexts().cend(),
                                              [&](const auto& text) { return text.first == calendar.why; }) -
                                 unreadTexts().cbegin();
        // The count goes up for each file, named or not; the rest is worked out from it below.
        if (++counts[reason] <= namedUnread)
            names[reason] << QStringLiteral("«%1»").arg(calendar.name);
    }
    for (qsizetype i = 0; i < unreadTexts().size(); ++i) {
        QString text = unreadTexts()[i].second + names[i].join(QStringLiteral(", "));
        if (counts[i] > namedUnread)
            text += QStringLiteral(" и ещё %1").arg(counts[i] - namedUnread);
        LineLabel* line = unread_[i];
        line->setText(text);
        line->setToolTip(UiFont::tip(text));
        line->setVisible(counts[i] > 0);
    }
}

void AgendaView::retime(const QDateTime& now)
{
    // Rows made later by scrolling take this moment, so they agree with those marked now.
    now_ = now;
    const QTimeZone zone = clock_.timeZone();
    // Past midnight the shown day is no longer today.
    const bool today = CalendarDays::sameDay(cal_.day(), now, zone);
    empty_->setText(today ? QStringLiteral("Сегодня свободно") : QStringLiteral("В этот день пусто"));
    for (EventRow* row : events_)
        row->setState(AgendaRow::of(row->calendarEvent(), now, cal_.day(), zone));
    for (ReminderRow* row : reminders_)
        row->setState(AgendaRow::of(row->reminder(), now, cal_.day(), zone));
}
