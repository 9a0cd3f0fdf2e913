/*
 * Draws one timer as a ring, a name and the time left, with buttons that act on the engine.
 * setTimer stores a record and a moment, and everything painted is worked out from that pair, so
 * the row has no clock of its own. A button click only calls the engine; the row looks different
 * once setTimer brings the changed record.
 */
#include "tabs/timers/views/TimerRow.h"

#include "shell/PlainButton.h"
#include "shell/UiFont.h"
#include "tabs/timers/CatTimer.h"
#include "tabs/timers/views/ProgressRing.h"
#include "tabs/timers/views/TimerButtons.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double sideInset = 6;
constexpr double gap = 7;
constexpr double ringSide = 18;
constexpr double ringLine = 2.5;
constexpr double cornerRadius = 8;

// Used for measuring, eliding and drawing alike, so the space worked out for the name fits what is
// painted.
QFont nameFont()
{
    return UiFont::system(10);
}
QFont timeFont()
{
    return UiFont::rounded(15, QFont::DemiBold);
}

} // namespace

// The row holds a default record until the first setTimer, which TimerListColumn::setContent
// provides through tick in the same call that creates the row.
TimerRow::TimerRow(CatTimer& timer, QWidget* parent)
    : QWidget(parent)
    , engine_(timer)
    , pause_(TimerButtons::small(QStringLiteral("pause.fill"), QStringLiteral("Пауза"), this))
    , reset_(TimerButtons::small(QStringLiteral("xmark"), QStringLiteral("Сброс"), this))
{
    setFixedHeight(int(rowHeight));
    setToolTip(QStringLiteral("Показать крупно"));
    // The record at the moment of the click says which way the button goes.
    connect(pause_, &PlainButton::clicked, this, [this] {
        if (t_.paused())
            engine_.resume(t_.id);
        else
            engine_.pause(t_.id);
    });
    connect(reset_, &PlainButton::clicked, this, [this] { engine_.stop(t_.id); });
}

void TimerRow::setTimer(const RunningTimer& t, const QDateTime& now)
{
    // Record and moment are kept together, so a repaint between two ticks, say after a resize,
    // shows the same time and the same ring.
    t_ = t;
    now_ = now;
    pause_->setSymbol(t.paused() ? QStringLiteral("play.fill") : QStringLiteral("pause.fill"));
    pause_->setToolTip(t.paused() ? QStringLiteral("Продолжить") : QStringLiteral("Пауза"));
    update();
}

void TimerRow::resizeEvent(QResizeEvent* event)
{
    // Placed from the right edge inwards: in a row 200 wide and 34 high, top is 6, reset stands at
    // 200 − 6 − 22 = 172 and pause at 172 − 7 − 22 = 143.
    const int side = int(TimerButtons::smallSide);
    const int top = (height() - side) / 2;
    const int resetX = width() - int(sideInset) - side;
    reset_->setGeometry(resetX, top, side, side);
    pause_->setGeometry(resetX - int(gap) - side, top, side, side);
    QWidget::resizeEvent(event);
}

void TimerRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(background, QColor::fromRgbF(1, 1, 1, 0.06f));

    const double middle = height() / 2.0;
    ProgressRing::paint(painter, QRectF(sideInset, middle - ringSide / 2, ringSide, ringSide), ringLine,
                        progress(), CatTimer::color(t_.color));

    const double textLeft = sideInset + ringSide + gap;
    // The text ends a gap before the pause button: with that at 143 it gets 143 − 7 − 31 = 105
    // points. In a very narrow row the width stops at 0 instead of turning negative.
    const double textWidth = std::max(0.0, pause_->x() - gap - textLeft);
    const QFontMetricsF nameMetrics(nameFont());
    const QFontMetricsF timeMetrics(timeFont());
    // The two lines are centred as one block, the name above the time.
    const double top = middle - (nameMetrics.height() + timeMetrics.height()) / 2;

    painter.setFont(nameFont());
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.55f));
    painter.drawText(QRectF(textLeft, top, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     UiFont::elided(nameFont(), t_.name, textWidth));

    painter.setFont(timeFont());
    painter.setPen(QColor::fromRgbF(1, 1, 1, t_.paused() ? 0.45f : 0.95f));
    UiFont::drawTabular(painter,
                        QRectF(textLeft, top + nameMetrics.height(), textWidth, timeMetrics.height()),
                        Qt::AlignLeft, CatTimer::text(timeLeft()));
}

void TimerRow::mousePressEvent(QMouseEvent* event)
{
    // Accepting the left press keeps it from going on to the parent; other buttons are passed on.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void TimerRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the row cancels the click, and onSelect may be unset. If the handler
    // makes the column drop this row, deleteLater keeps it alive until the call has returned.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onSelect)
        onSelect();
}
