/*
 * Draws four bars whose heights depend on nothing but the clock: paintEvent() asks scale() for
 * each bar at the current uptime, so a late frame does not shift the motion. The frame timer runs
 * from showEvent() to hideEvent() and does no more than request repaints.
 */
#include "system/music/views/EqualizerBars.h"

#include "platform/time/Clock.h"
#include "shell/SystemColors.h"

#include <QPainter>

#include <cmath>

namespace {

struct Bar {
    double x;
    double duration; // one way, low to high
    double offset;
};
// The last bar ends at 10.5 + 2 = 12.5, within the width of 13 that sizeHint() gives.
constexpr Bar bars[]{{0, 0.42, 0}, {3.5, 0.31, 0.17}, {7, 0.53, 0.34}, {10.5, 0.37, 0.51}};
constexpr double barWidth = 2;
constexpr double frameSeconds = 1.0 / 30;

} // namespace

EqualizerBars::EqualizerBars(Clock& clock, Scheduler& scheduler, QWidget* parent)
    : QWidget(parent), clock_(clock), scheduler_(scheduler)
{
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

double EqualizerBars::scale(int index, double seconds)
{
    const Bar& bar = bars[index];
    // Up in one duration, down in the next.
    const double phase = std::fmod((seconds + bar.offset) / bar.duration, 2.0);
    // Folds the second half back down: bar 0 at 0.63 s has phase 1.5, so `along` is 0.5, `eased`
    // is 0.5 and the height is 0.65.
    const double along = phase <= 1 ? phase : 2 - phase;
    const double eased = along * along * (3 - 2 * along);
    return 0.3 + 0.7 * eased;
}

void EqualizerBars::showEvent(QShowEvent* event)
{
    frames_ = scheduler_.every(frameSeconds, [this] { update(); });
    QWidget::showEvent(event);
}

void EqualizerBars::hideEvent(QHideEvent* event)
{
    frames_.cancel();
    QWidget::hideEvent(event);
}

void EqualizerBars::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor green = SystemColors::green;
    green.setAlphaF(0.85);
    const double now = clock_.uptime();
    for (int i = 0; i < 4; ++i) {
        const double tall = height() * scale(i, now);
        painter.setPen(Qt::NoPen);
        painter.setBrush(green);
        painter.drawRoundedRect(QRectF(bars[i].x, height() - tall, barWidth, tall), 1, 1);
    }
}
