/*
 * Lets the user set a timer's length on three wheels, name it and ask for the start. A change on a
 * wheel runs through followTotal, which recomputes the length and switches the start button; the
 * owner reads total and the name field when startAsked arrives. resizeEvent places the children,
 * and paintEvent draws the backgrounds beneath them from the same geometry. Starting the timer is
 * left to whoever listens to the signals.
 */
#include "tabs/timers/views/TimerPickArea.h"

#include "shell/PlainButton.h"
#include "shell/SystemColors.h"
#include "shell/UiFont.h"
#include "tabs/timers/views/TimeWheel.h"
#include "tabs/timers/views/TimerButtons.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace {

// The same height as a TimeWheel row, so the band frames just the chosen numbers.
constexpr double bandHeight = 20;
constexpr double radius = 7;
constexpr int fieldInset = 8;
const QColor faint = QColor::fromRgbF(1, 1, 1, 0.10f);

// Fill and ink are dimmed together; followTotal replaces the whole look when the state changes.
PlainButton::Look startLook(bool enabled)
{
    QColor fill = SystemColors::green;
    fill.setAlphaF(enabled ? 0.9f : 0.3f);
    return {.shape = PlainButton::Shape::rounded,
            .radius = radius,
            .fill = fill,
            .ink = QColor::fromRgbF(0, 0, 0, enabled ? 0.85f : 0.40f),
            .font = UiFont::system(12, QFont::DemiBold),
            .symbolSize = 11};
}

} // namespace

TimerPickArea::TimerPickArea(Clock& clock, Scheduler& scheduler, Haptics& haptics, QWidget* parent)
    : QWidget(parent)
    , hours_(new TimeWheel(0, 24, QStringLiteral("ч"), clock, scheduler, haptics, this))
    , minutes_(new TimeWheel(0, 60, QStringLiteral("мин"), clock, scheduler, haptics, this))
    , seconds_(new TimeWheel(0, 60, QStringLiteral("с"), clock, scheduler, haptics, this))
    , name_(new QLineEdit(this))
    , start_(new PlainButton(QStringLiteral("Старт"), QStringLiteral("play.fill"), startLook(true), this))
    , back_(TimerButtons::corner(QStringLiteral("chevron.backward"), QStringLiteral("Назад к таймеру"), this))
{
    hours_->setObjectName(QStringLiteral("hours"));
    minutes_->setObjectName(QStringLiteral("minutes"));
    seconds_->setObjectName(QStringLiteral("seconds"));
    name_->setObjectName(QStringLiteral("name"));
    start_->setObjectName(QStringLiteral("start"));
    back_->setObjectName(QStringLiteral("back"));

    // The field draws no frame and, with the transparent base below, no background of its own:
    // paintEvent fills a rounded shape behind it.
    name_->setFrame(false);
    // Typing starts with a click into the field; the page takes no focus on showing.
    name_->setFocusPolicy(Qt::ClickFocus);
    name_->setFont(UiFont::system(12));
    name_->setPlaceholderText(QStringLiteral("Название"));
    name_->setTextMargins(fieldInset, 0, fieldInset, 0);
    QPalette palette = name_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgbF(1, 1, 1, 0.55f));
    name_->setPalette(palette);
    back_->hide();

    for (TimeWheel* wheel : {hours_, minutes_, seconds_})
        connect(wheel, &TimeWheel::valueChanged, this, &TimerPickArea::followTotal);
    connect(start_, &PlainButton::clicked, this, &TimerPickArea::startAsked);
    // Return raises the signal whatever the total is; it does not pass through the start button
    // and its enabled state.
    connect(name_, &QLineEdit::returnPressed, this, &TimerPickArea::startAsked);
    connect(back_, &PlainButton::clicked, this, &TimerPickArea::backAsked);
    // The wheels were built before the connections, so no signal has set the button yet; this
    // matches it to their starting numbers.
    followTotal();
}

qint64 TimerPickArea::total() const
{
    // 1 h, 30 min and 5 s give 3600 + 1800 + 5 = 5405. The wheels' ranges put the largest total at
    // 86399.
    return qint64(hours_->value()) * 3600 + qint64(minutes_->value()) * 60 + seconds_->value();
}

void TimerPickArea::showLength(qint64 seconds)
{
    // The reverse of total: 5405 gives 5405 / 3600 = 1, 90 % 60 = 30 and 5405 % 60 = 5. Hours are
    // not wrapped, so only lengths from 0 to 86399 fit the wheels' ranges.
    hours_->setValue(int(seconds / 3600));
    minutes_->setValue(int(seconds / 60 % 60));
    seconds_->setValue(int(seconds % 60));
}

void TimerPickArea::setBackShown(bool shown)
{
    back_->setVisible(shown);
}

void TimerPickArea::followTotal()
{
    const bool enabled = total() > 0;
    start_->setEnabled(enabled);
    start_->setLook(startLook(enabled));
}

void TimerPickArea::resizeEvent(QResizeEvent* event)
{
    const int wheelsHeight = int(TimeWheel::wheelHeight);
    // Whole-number division can lose up to two points, and the last wheel takes them: a width of
    // 200 gives 66, 66 and 68.
    const int third = width() / 3;
    hours_->setGeometry(0, 0, third, wheelsHeight);
    minutes_->setGeometry(third, 0, third, wheelsHeight);
    seconds_->setGeometry(2 * third, 0, width() - 2 * third, wheelsHeight);
    const int rowTop = wheelsHeight + int(gap);
    name_->setGeometry(0, rowTop, int(fieldWidth), int(rowHeight));
    const int startLeft = int(fieldWidth + rowGap);
    start_->setGeometry(startLeft, rowTop, width() - startLeft, int(rowHeight));
    // The button overlaps the seconds wheel. It is created after the wheels, and Qt stacks later
    // siblings above earlier ones, so it stays on top and gets the clicks.
    const int side = int(TimerButtons::cornerSide);
    back_->setGeometry(width() - side, 0, side, side);
    QWidget::resizeEvent(event);
}

void TimerPickArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shapes;
    // Centred on the wheels' height: (92 − 20) / 2 puts the band from 36 to 56. A parent paints
    // before its children, so the numbers are drawn over it.
    shapes.addRoundedRect(QRectF(0, (TimeWheel::wheelHeight - bandHeight) / 2, width(), bandHeight), radius,
                          radius);
    shapes.addRoundedRect(QRectF(name_->geometry()), radius, radius);
    painter.fillPath(shapes, faint);
}
