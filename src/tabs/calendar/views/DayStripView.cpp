/*
 * Lays out the day buttons and the add button in one row and turns their clicks into the strip's
 * own signals. It keeps no state of its own beyond the buttons: the owner passes in the days and
 * the adding flag.
 */
#include "tabs/calendar/views/DayStripView.h"

#include "shell/PlainButton.h"
#include "shell/UiFont.h"
#include "tabs/calendar/views/CalendarLook.h"
#include "tabs/calendar/views/DayButton.h"

#include <QHBoxLayout>

namespace {

PlainButton::Look addLook(bool adding)
{
    PlainButton::Look look;
    look.radius = 7;
    look.fill = CalendarLook::white(adding ? 0.18 : 0.10);
    look.font = UiFont::system(12, QFont::DemiBold);
    return look;
}

} // namespace

DayStripView::DayStripView(QWidget* parent)
    : QWidget(parent)
    , add_(new PlainButton(QString(), QStringLiteral("plus"), addLook(false), this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    for (DayButton*& day : days_) {
        day = new DayButton(this);
        // Ignoring the width hint, together with the equal stretch, gives the days equal widths
        // whatever their names.
        day->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        row->addWidget(day, 1);
        // The capture copies the button's pointer, while its day is read at the click, so the
        // signal carries what setDays() put there last.
        connect(day, &DayButton::clicked, this, [this, day] { Q_EMIT dayChosen(day->day().start); });
    }
    add_->setFixedSize(addSide, addSide);
    row->addWidget(add_);
    connect(add_, &PlainButton::clicked, this, &DayStripView::addClicked);
    // Also gives the button its tooltip, which the constructor call does not set.
    setAdding(false);
}

void DayStripView::setDays(const std::array<DayStrip::Day, DayStrip::length>& days)
{
    for (std::size_t i = 0; i < days.size(); ++i)
        days_[i]->setDay(days[i]);
}

void DayStripView::setAdding(bool adding)
{
    add_->setLook(addLook(adding));
    add_->setSymbol(adding ? QStringLiteral("xmark") : QStringLiteral("plus"));
    add_->setToolTip(adding ? QStringLiteral("Отмена")
                            : QStringLiteral("Новое событие или напоминание на этот день"));
}
