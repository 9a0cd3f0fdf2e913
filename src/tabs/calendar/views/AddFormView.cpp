/*
 * Lays out the form once in the constructor, then drives it from a few state fields: the chosen
 * kind, the length, the calendar's id and the last error. Handlers change a field and call
 * refresh(), which alone decides what shows, so the controls can't drift from the state. begin()
 * resets the values for a new item. create() reads them, hands them to the service and keeps its
 * answer as the error; created() goes out only when there is none. The day and the list of
 * calendars are read from the service when needed and not kept here.
 */
#include "tabs/calendar/views/AddFormView.h"

#include "platform/core/Blanks.h"
#include "platform/time/Clock.h"
#include "shell/PlainButton.h"
#include "shell/SystemColors.h"
#include "shell/UiFont.h"
#include "tabs/calendar/AddForm.h"
#include "tabs/calendar/CatCalendar.h"
#include "tabs/calendar/views/CalendarLook.h"
#include "tabs/calendar/views/FieldBox.h"
#include "tabs/calendar/views/LineLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimeEdit>
#include <QVBoxLayout>

using CalendarLook::white;

namespace {

// Both segments have this fixed size, so the switch keeps its width when the chosen one turns to
// the heavier font.
constexpr int segmentWidth = 95;
constexpr int segmentHeight = 22;

PlainButton::Look segmentLook(bool chosen)
{
    PlainButton::Look look;
    look.radius = 6;
    look.fill = white(chosen ? 0.25 : 0.08);
    look.font = UiFont::system(11, chosen ? QFont::DemiBold : QFont::Normal);
    return look;
}

// Only the fill depends on the choice. The buttons get their fixed width from the hint of the
// unchosen look, so a font or inset that changed with the choice would no longer fit it.
PlainButton::Look durationLook(bool chosen)
{
    PlainButton::Look look;
    look.shape = PlainButton::Shape::capsule;
    look.fill = white(chosen ? 0.25 : 0.08);
    look.font = UiFont::system(10, QFont::Medium);
    look.inset = 6;
    return look;
}

// The faded look is only a hint: the button stays enabled, and a click without a title leads
// create() to focus the title field.
PlainButton::Look createLook(bool titled)
{
    PlainButton::Look look;
    look.shape = PlainButton::Shape::capsule;
    look.fill = CalendarLook::faded(SystemColors::green, titled ? 0.9 : 0.35);
    look.ink = QColor::fromRgbF(0, 0, 0, 0.85f);
    look.font = UiFont::system(11, QFont::DemiBold);
    look.inset = 14;
    return look;
}

PlainButton::Look cancelLook()
{
    PlainButton::Look look;
    look.ink = white(0.6);
    look.font = UiFont::system(11);
    return look;
}

QLineEdit* lineEdit(double size, const QString& placeholder)
{
    auto* field = new QLineEdit;
    field->setFrame(false);
    field->setFont(UiFont::system(size));
    field->setPlaceholderText(placeholder);
    return field;
}

// With a parent the layout is installed on that widget; without one it has to be added to another
// layout, as the row of actions is.
QHBoxLayout* row(int spacing, QWidget* parent = nullptr)
{
    auto* layout = new QHBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// A widget that holds a row and hides with it.
QWidget* rowWidget(QHBoxLayout*& layout, int spacing)
{
    auto* widget = new QWidget;
    layout = row(spacing, widget);
    return widget;
}

} // namespace

// The length starts at the first duration here and nowhere else, which is why begin() leaves the
// last choice standing. The item's other values are set by begin(), so it should run before the
// form is used for an item.
AddFormView::AddFormView(CatCalendar& cal, Clock& clock, QWidget* parent)
    : QWidget(parent)
    , cal_(cal)
    , clock_(clock)
    , minutes_(AddForm::firstDuration)
    , asEvent_(new PlainButton(QStringLiteral("Событие"), QString(), segmentLook(true)))
    , asReminderButton_(new PlainButton(QStringLiteral("Напоминание"), QString(), segmentLook(false)))
    , errorLabel_(new LineLabel(UiFont::system(10), CalendarLook::late()))
    , title_(lineEdit(13, QString()))
    , withTimeBox_(new QCheckBox(QStringLiteral("Ко времени")))
    , time_(new QTimeEdit)
    , calendars_(new QComboBox)
    , link_(lineEdit(11, QStringLiteral("Ссылка на звонок (необязательно)")))
    , cancel_(new PlainButton(QStringLiteral("Отмена"), QString(), cancelLook()))
    , create_(new PlainButton(QStringLiteral("Создать"), QString(), createLook(false)))
{
    // Child widgets inherit this palette for the roles they don't set themselves.
    setPalette(CalendarLook::darkPalette(palette()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);

    // The kind of item, and the service's last refusal.
    QHBoxLayout* choices = nullptr;
    choiceRow_ = rowWidget(choices, 6);
    auto* segments = new QWidget;
    QHBoxLayout* segmentRow = row(0, segments);
    for (PlainButton* segment : {asEvent_, asReminderButton_}) {
        segment->setCheckable(true);
        segment->setFixedSize(segmentWidth, segmentHeight);
        segmentRow->addWidget(segment);
    }
    // The handlers set the kind outright instead of toggling it, so a click on the segment already
    // chosen leaves it chosen.
    connect(asEvent_, &PlainButton::clicked, this, [this] { setAsReminder(false); });
    connect(asReminderButton_, &PlainButton::clicked, this, [this] { setAsReminder(true); });
    choices->addWidget(segments);
    choices->addStretch(1);
    errorLabel_->setAlignment(Qt::AlignRight);
    errorLabel_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    choices->addWidget(errorLabel_, 1);
    // The row has one height whether it holds the segments, the error or both, so an error beside
    // the segments doesn't push the form down.
    choiceRow_->setFixedHeight(segmentHeight);
    column->addWidget(choiceRow_);

    auto* titleBox = new FieldBox(title_, 7, 0.10, 8);
    titleBox->setFixedHeight(26);
    column->addWidget(titleBox);
    // setLook() is called on each edit, but the button's fixed size stays, since both looks share
    // a font and an inset.
    connect(title_, &QLineEdit::textChanged, this,
            [this] { create_->setLook(createLook(!title_->text().isEmpty())); });
    connect(title_, &QLineEdit::returnPressed, this, &AddFormView::create);

    // When: a reminder's time if wanted, an event's start and length.
    QHBoxLayout* when = nullptr;
    auto* whenRow = rowWidget(when, 8);
    withTimeBox_->setFont(UiFont::system(11));
    // Without focus of its own, a click on the box leaves the keyboard in the text field being
    // typed in.
    withTimeBox_->setFocusPolicy(Qt::NoFocus);
    connect(withTimeBox_, &QCheckBox::toggled, this, &AddFormView::refresh);
    when->addWidget(withTimeBox_);
    time_->setDisplayFormat(QStringLiteral("HH:mm"));
    time_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    time_->setFrame(false);
    time_->setFont(UiFont::system(12));
    time_->setAlignment(Qt::AlignCenter);
    timeBox_ = new FieldBox(time_, 6, 0.10, 4);
    timeBox_->setFixedSize(70, 22);
    when->addWidget(timeBox_);
    QHBoxLayout* lengths = nullptr;
    durationRow_ = rowWidget(lengths, 3);
    // Each button is kept under its minutes, so refresh() can mark the chosen one by key. The
    // header's durationButton() looks it up with at(), which throws for a length not in this list.
    for (const qint64 minutes : AddForm::durations) {
        auto* choice = new PlainButton(AddForm::durationLabel(minutes), QString(), durationLook(false));
        choice->setFixedSize(choice->sizeHint().width(), 20);
        connect(choice, &PlainButton::clicked, this, [this, minutes] { setMinutes(minutes); });
        lengths->addWidget(choice);
        durations_[minutes] = choice;
    }
    when->addWidget(durationRow_);
    when->addStretch(1);
    // This row itself is never hidden, only its contents. The fixed height keeps the rows below in
    // place when the time box comes and goes.
    whenRow->setFixedHeight(22);
    column->addWidget(whenRow);

    // Where an event goes, and its call.
    QHBoxLayout* where = nullptr;
    eventRow_ = rowWidget(where, 6);
    calendars_->setFixedWidth(150);
    calendars_->setFont(UiFont::system(11));
    calendars_->setFocusPolicy(Qt::NoFocus);
    // activated comes only from a choice by the user. The index also changes while fillCalendars()
    // empties and refills the list, and listening to that would overwrite the chosen id.
    connect(calendars_, &QComboBox::activated, this,
            [this](int index) { calID_ = calendars_->itemData(index).toString(); });
    where->addWidget(calendars_);
    auto* linkBox = new FieldBox(link_, 6, 0.08, 8);
    linkBox->setFixedHeight(22);
    connect(link_, &QLineEdit::returnPressed, this, &AddFormView::create);
    where->addWidget(linkBox, 1);
    eventRow_->setFixedHeight(22);
    column->addWidget(eventRow_);

    column->addStretch(1);
    // This layout has no widget yet, so the buttons get their parent when the column takes it in
    // below.
    QHBoxLayout* actions = row(6);
    actions->addStretch(1);
    cancel_->setFixedSize(cancel_->sizeHint().width() + 8, 24);
    connect(cancel_, &PlainButton::clicked, this, &AddFormView::cancelled);
    actions->addWidget(cancel_);
    create_->setFixedSize(create_->sizeHint().width(), 24);
    connect(create_, &PlainButton::clicked, this, &AddFormView::create);
    actions->addWidget(create_);
    column->addLayout(actions);

    // A change of access may add or remove the switch between the two kinds, so it only needs a
    // refresh; the chosen kind stays as it is.
    for (const auto signal : {&CatCalendar::eventsAccessChanged, &CatCalendar::remindersAccessChanged})
        connect(&cal_, signal, this, &AddFormView::refresh);
    connect(&cal_, &CatCalendar::calendarsChanged, this, &AddFormView::fillCalendars);
    fillCalendars();
    refresh();
}

// The id has to be set before fillCalendars(), which selects the entry by it. setError() already
// refreshes, but with the old kind, so the last refresh() is needed to show the new one.
void AddFormView::begin()
{
    title_->clear();
    link_->clear();
    setError(std::nullopt);
    withTimeBox_->setChecked(false);
    // An event is the default; without access to events the form starts as a reminder.
    asReminder_ = !cal_.eventsAccess();
    calID_ = cal_.newCalendarID();
    fillCalendars();
    time_->setTime(AddForm::prefill(clock_.now(), cal_.day(), clock_.timeZone()));
    refresh();
}

// The fields are left alone on both outcomes: after a refusal the user can correct them and try
// again, and after a success it is begin() that empties them.
bool AddFormView::create()
{
    const QString title = Blanks::trimmed(title_->text());
    if (title.isEmpty()) {
        focusTitle();
        return false;
    }
    if (asReminder_) {
        // No time means a reminder for the day as a whole. The time field keeps its value while
        // hidden, so the checkbox decides and not the field.
        const std::optional<QDateTime> time = withTime() ? std::optional(startOnDay()) : std::nullopt;
        setError(cal_.addReminder(title, cal_.day(), time));
    } else {
        // The calendar goes by the stored id, not by the box's current entry, so it is passed on
        // even when the list doesn't hold it.
        setError(cal_.addEvent(title, startOnDay(), minutes_, calID_, link_->text()));
    }
    // setError() has just replaced the previous error, so this tests the answer to this attempt
    // only.
    if (error_)
        return false;
    Q_EMIT created();
    return true;
}

void AddFormView::focusTitle()
{
    title_->setFocus(Qt::OtherFocusReason);
}

void AddFormView::setAsReminder(bool reminder)
{
    asReminder_ = reminder;
    refresh();
}

void AddFormView::setMinutes(qint64 minutes)
{
    minutes_ = minutes;
    refresh();
}

bool AddFormView::withTime() const
{
    return withTimeBox_->isChecked();
}

// The field holds only an hour and a minute. The day and the time zone are read at each call, so
// the result follows a change of the shown day.
QDateTime AddFormView::startOnDay() const
{
    return AddForm::startOnDay(time_->time(), cal_.day(), clock_.timeZone());
}

void AddFormView::setError(const std::optional<QString>& error)
{
    error_ = error;
    errorLabel_->setText(error.value_or(QString()));
    refresh();
}

// Runs again whenever the service's calendars change. The choice survives because it is kept as an
// id: an index could point at another calendar after the refill.
void AddFormView::fillCalendars()
{
    calendars_->clear();
    // The first entry added to an empty box becomes current by itself, so the index has to be set
    // after the loop even when it is to be none.
    for (const CalendarInfo& calendar : cal_.writable())
        calendars_->addItem(calendar.title, calendar.id);
    // A calendar the list does not hold shows none; the service then picks.
    calendars_->setCurrentIndex(calendars_->findData(calID_));
}

// Can be called at any time and in any state, since it derives everything afresh. It must not
// change the state fields, as most handlers end here.
void AddFormView::refresh()
{
    const bool both = cal_.eventsAccess() && cal_.remindersAccess();
    // The parent is the widget around both segments. They hide together, while the error label
    // beside them can still show.
    asEvent_->parentWidget()->setVisible(both);
    asEvent_->setChecked(!asReminder_);
    asEvent_->setLook(segmentLook(!asReminder_));
    asReminderButton_->setChecked(asReminder_);
    asReminderButton_->setLook(segmentLook(asReminder_));
    errorLabel_->setVisible(error_.has_value());
    // With access to one kind only there is nothing to choose, and the row appears just for an
    // error.
    choiceRow_->setVisible(both || error_);

    title_->setPlaceholderText(asReminder_ ? QStringLiteral("Что напомнить") : QStringLiteral("Название"));
    withTimeBox_->setVisible(asReminder_);
    // A reminder shows the time once the box is ticked. An event shows it for a length of at least
    // one minute: 30 shows the field, 0 hides it.
    timeBox_->setVisible(asReminder_ ? withTime() : minutes_ >= 1);
    durationRow_->setVisible(!asReminder_);
    for (const auto& [minutes, choice] : durations_)
        choice->setLook(durationLook(minutes == minutes_));
    eventRow_->setVisible(!asReminder_);
}
