#pragma once

#include "platform/time/Scheduler.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

class CatTimer;
class Clock;

// The pixel alarm clock in the tongue's bottom-left corner, over the nearest
// timer: its hand sweeps once round the dial over the timer's length and the
// time left counts down above it; a paused timer is drawn at half strength; a
// ring shakes the clock and reads "стоп". It fills the space the tongue
// offers and lets every click through.
class TongueClockView : public QWidget {
    Q_OBJECT
public:
    enum class Look { none, ringing, running, paused };

    // What one frame shows.
    struct Face {
        double progress = 0; // the elapsed share: where the hand points
        qint64 color = 0;    // palette index of the text and the hand
        QString text;
        double shake = 0; // points the picture moves right (left when negative)
        bool dim = false;
    };

    static constexpr double leftInset = 6;
    static constexpr double bottomInset = 3;
    static constexpr double textGap = 1;
    static constexpr double runningFrame = 1;
    static constexpr double ringingFrame = 0.08;

    TongueClockView(CatTimer& timer, Clock& clock, Scheduler& scheduler, QWidget* parent = nullptr);

    Look look() const;
    // The face at `at`; none when nothing is to be shown.
    std::optional<Face> face(const QDateTime& at) const;
    // While a ring goes on the picture moves a point right on odd frames of
    // 0.08 s counted from 2001-01-01 and a point left on even ones.
    static double shake(const QDateTime& at);
    // Seconds between redraws of the look shown now; 0 while it stands still
    // or the view is hidden.
    double redrawInterval() const { return redrawInterval_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Picks the redraw schedule of the look and redraws.
    void follow();

    CatTimer& timer_;
    Clock& clock_;
    Scheduler& scheduler_;
    TimerHandle redraw_;
    double redrawInterval_ = 0;
};
