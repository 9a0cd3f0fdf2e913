/*
 * Holds a copy of the nearest timer and paints its progress as a line inside a black band. Changes
 * in the engine, the tuck state or the widget's visibility all lead to follow(), which retakes the
 * copy, sets the repaint schedule and reports when drawing starts or stops. Between such changes a
 * tick only repaints, and paintEvent() works out the progress from the copy and the clock.
 */
#include "tabs/timers/views/TimerStripView.h"

#include "platform/time/Clock.h"
#include "shell/NotchShape.h"
#include "shell/TongueState.h"
#include "tabs/timers/CatTimer.h"

#include <QPainter>

#include <algorithm>

TimerStripView::TimerStripView(TongueState& tongue, CatTimer& timer, Clock& clock, Scheduler& scheduler,
                               QWidget* parent)
    : QWidget(parent)
    , tongue_(tongue)
    , timer_(timer)
    , clock_(clock)
    , scheduler_(scheduler)
    , collapsed_(tongue.collapsed())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&timer, &CatTimer::timersChanged, this, &TimerStripView::follow);
    connect(&timer, &CatTimer::ringColorChanged, this, &TimerStripView::follow);
    // The slide changes the state sixty times a second; only the tuck matters here.
    connect(&tongue, &TongueState::changed, this, [this] {
        if (tongue_.collapsed() != collapsed_) {
            collapsed_ = tongue_.collapsed();
            follow();
        }
    });
    follow();
}

double TimerStripView::interval(double total)
{
    // A 1800 s timer gives 5 s between redraws; a 60 s one would give 0.17 s and is held at 1 s.
    return std::max(total / 180 * 0.5, 1.0);
}

double TimerStripView::barWidth(double width, double progress)
{
    // At width 200 and progress 0.25 this is 196 * 0.25 = 49; at progress 0 it stays 2.
    return std::max((width - 2 * inset) * progress, 2.0);
}

void TimerStripView::follow()
{
    const bool drew = shown_.has_value();
    shown_ = collapsed_ && !timer_.ringColor() ? timer_.nearest() : std::nullopt;
    const double wanted = shown_ && isVisible() ? interval(shown_->total) : 0;
    // An unchanged interval keeps its running schedule, so frequent engine signals do not start
    // the wait over.
    if (wanted != redrawInterval_) {
        redrawInterval_ = wanted;
        redraw_ = wanted > 0 ? scheduler_.every(wanted, [this] { update(); }) : TimerHandle();
    }
    update();
    // The constructor's own call emits before anyone can connect, so an owner reads shown() for
    // the starting state.
    if (drew != shown_.has_value())
        Q_EMIT drawsChanged(shown_.has_value());
}

void TimerStripView::showEvent(QShowEvent* event)
{
    follow();
    QWidget::showEvent(event);
}

void TimerStripView::hideEvent(QHideEvent* event)
{
    follow();
    QWidget::hideEvent(event);
}

void TimerStripView::paintEvent(QPaintEvent*)
{
    if (!shown_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    painter.fillPath(NotchShape::path(area, cornerRadius), Qt::black);

    const double progress = shown_->progress(clock_.now());
    const QRectF line(inset, (area.height() - lineHeight) / 2, barWidth(area.width(), progress), lineHeight);
    painter.setOpacity(shown_->paused() ? pausedOpacity : 1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(CatTimer::color(shown_->color));
    painter.drawRoundedRect(line, lineHeight / 2, lineHeight / 2);
}
