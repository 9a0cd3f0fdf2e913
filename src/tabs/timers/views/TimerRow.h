#pragma once

#include "tabs/timers/RunningTimer.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class CatTimer;
class PlainButton;

// One line of the timers tab's list: a small ring in the timer's colour, its
// name, the time left, a pause or continue button and a reset button. It
// shows the timer record and the moment the tab hands it; a click on the row
// itself asks the tab to show the timer large.
class TimerRow : public QWidget {
    Q_OBJECT
public:
    static constexpr double rowHeight = 34;

    explicit TimerRow(CatTimer& timer, QWidget* parent = nullptr);

    // The timer as the engine has it, at the tab's current tick.
    void setTimer(const RunningTimer& t, const QDateTime& now);
    const RunningTimer& timer() const { return t_; }
    double timeLeft() const { return t_.timeLeft(now_); }
    double progress() const { return t_.progress(now_); }

    PlainButton* pauseButton() const { return pause_; }
    PlainButton* resetButton() const { return reset_; }

    std::function<void()> onSelect;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CatTimer& engine_;
    RunningTimer t_;
    QDateTime now_;
    PlainButton* pause_;
    PlainButton* reset_;
};
