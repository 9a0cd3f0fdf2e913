#pragma once

#include "platform/time/Scheduler.h"

#include <QWidget>

#include <optional>

class Clock;
class Haptics;

// A drum-shaped number picker: two-digit numbers in a column, the chosen one
// in the middle, fading out above and below, and the unit at the right. The
// number changes by dragging the column (one step per 20 points, upwards
// raises it), by scrolling over it, or by a click on a visible number; each
// change slides the numbers, ticks when haptics are on and, except single
// drag steps, writes a line under "timer".
class TimeWheel : public QWidget {
    Q_OBJECT
public:
    static constexpr double wheelHeight = 92;
    static constexpr double rowHeight = 20;
    static constexpr int reach = 3; // numbers shown on each side of the chosen one
    static constexpr double dragStart = 3;
    static constexpr double scrollStep = 20; // points of precise scrolling per step
    static constexpr int wheelNotch = 120;   // units of a mouse wheel's notch
    // Without gesture phases a precise scroll starts anew after this pause.
    static constexpr double scrollPause = 0.3;
    static constexpr double slideDuration = 0.12;

    // The numbers lower … upper − 1; `unit` shows at the right and names the wheel in the log.
    TimeWheel(int lower, int upper, const QString& unit, Clock& clock, Scheduler& scheduler, Haptics& haptics,
              QWidget* parent = nullptr);

    int value() const { return value_; }
    // Puts the number in place at once, without a log line or a tick: a
    // reading, not the user's change.
    void setValue(int value);
    // The user's change: kept within the range; nothing when that is the
    // number shown; a log line with `why` unless it is empty.
    void set(int wanted, const QString& why);

    QString unit() const { return unit_; }
    // The number a drag started from, while one goes on.
    std::optional<int> dragFrom() const { return dragFrom_; }
    // Precise scrolling not yet turned into a step.
    double scrollRemainder() const { return precise_; }
    // The numbers drawn, top to bottom.
    QList<int> shownNumbers() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int clamp(int value) const;
    void slideFrom(double offset);
    // The number whose cell holds the height y, if one is shown there.
    std::optional<int> numberAt(double y) const;

    int lower_;
    int upper_;
    QString unit_;
    Clock& clock_;
    Scheduler& scheduler_;
    Haptics& haptics_;
    int value_;

    std::optional<int> dragFrom_;
    QPointF pressAt_;
    bool pressed_ = false;
    bool dragging_ = false;

    double precise_ = 0;
    int notches_ = 0;
    double lastScroll_ = -1e9;

    double offset_ = 0; // where the cells stand during a slide, in points
    TimerHandle slide_;
};
