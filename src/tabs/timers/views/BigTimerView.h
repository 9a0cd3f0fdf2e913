#pragma once

#include "platform/time/Scheduler.h"
#include "tabs/timers/RunningTimer.h"

#include <QWidget>

class CatTimer;
class Clock;
class PlainButton;

// One timer shown large in the timers tab: a ring with the time left in it,
// the name, the length it was set to, quick additions, pause or continue and
// reset; over the top right corner a way to set up one more timer.
class BigTimerView : public QWidget {
    Q_OBJECT
public:
    static constexpr double ringSide = 76;
    static constexpr double ringLine = 5;
    static constexpr double topHeight = 84;
    static constexpr double gap = 8;

    BigTimerView(CatTimer& timer, Clock& clock, Scheduler& scheduler, QWidget* parent = nullptr);

    void setTimer(const RunningTimer& t);
    const RunningTimer& timer() const { return t_; }
    // The ring's square.
    QRectF ringBox() const;
    // The time left as the ring's middle shows it, and its share of white.
    QString ringText() const;
    double ringTextOpacity() const;
    // Seconds between redraws; 0 while the timer is paused or the view hidden.
    double redrawInterval() const { return redraw_.isActive() ? 1.0 : 0.0; }

Q_SIGNALS:
    void moreAsked();
    // A secondary click on the ring, at a point on the screen.
    void colorMenuAsked(QPoint at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void follow();
    // Places the buttons; the additions follow the name's lines.
    void layOut();
    QRectF textColumn() const;
    double nameWidth() const;

    CatTimer& engine_;
    Clock& clock_;
    Scheduler& scheduler_;
    RunningTimer t_;
    TimerHandle redraw_;
    PlainButton* plusMinute_;
    PlainButton* plusFive_;
    PlainButton* pause_;
    PlainButton* reset_;
    PlainButton* more_;
};
