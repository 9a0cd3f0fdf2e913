#pragma once

#include "platform/time/Scheduler.h"

#include <QWidget>

class Clock;

// Four green bars bouncing beside a playing track's title, each at its own
// pace; they do not follow the beat. They move only while shown.
class EqualizerBars final : public QWidget {
    Q_OBJECT
public:
    EqualizerBars(Clock& clock, Scheduler& scheduler, QWidget* parent = nullptr);

    // Bar `index`'s height as a share of the full height at `seconds`:
    // 0.3 … 1, eased in and out, back and forth.
    static double scale(int index, double seconds);

    QSize sizeHint() const override { return {13, 10}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Clock& clock_;
    Scheduler& scheduler_;
    TimerHandle frames_;
};
