#pragma once

#include "platform/time/Scheduler.h"
#include "tabs/timers/RunningTimer.h"

#include <QWidget>

#include <optional>

class CatTimer;
class Clock;
class TongueState;

// The nearest timer's progress under the notch while the tongue is tucked
// away: a black band that continues the notch, and in it a line in the
// timer's colour growing from left to right. Clear while the tongue is out,
// while a timer rings and while no timer exists. It lets every click through.
class TimerStripView : public QWidget {
    Q_OBJECT
public:
    static constexpr double cornerRadius = 2;
    static constexpr double inset = 2;
    static constexpr double lineHeight = 2;
    static constexpr double pausedOpacity = 0.45;

    TimerStripView(TongueState& tongue, CatTimer& timer, Clock& clock, Scheduler& scheduler,
                   QWidget* parent = nullptr);

    // The timer drawn, as it was when the strip last looked; none while clear.
    const std::optional<RunningTimer>& shown() const { return shown_; }
    // Seconds between redraws; 0 while clear or hidden.
    double redrawInterval() const { return redrawInterval_; }

    // A timer's length over 360, never under a second.
    static double interval(double total);
    // The line's width in a strip `width` wide: never under 2 points.
    static double barWidth(double width, double progress);

Q_SIGNALS:
    // Whether the strip draws anything: a window without a compositor shows
    // its clear parts black, so the strip's window is mapped only then.
    void drawsChanged(bool draws);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void follow();

    TongueState& tongue_;
    CatTimer& timer_;
    Clock& clock_;
    Scheduler& scheduler_;
    std::optional<RunningTimer> shown_;
    bool collapsed_ = false;
    TimerHandle redraw_;
    double redrawInterval_ = 0;
};
