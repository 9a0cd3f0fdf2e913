#pragma once

#include <QWidget>

class Clock;
class Haptics;
class PlainButton;
class QLineEdit;
class Scheduler;
class TimeWheel;

// The timers tab's setting area: three drum wheels for hours, minutes and
// seconds over a band that marks their centre line, a name field and the
// start button; over its top right corner the way back to the large timer.
class TimerPickArea : public QWidget {
    Q_OBJECT
public:
    static constexpr double fieldWidth = 92;
    static constexpr double rowHeight = 26;
    static constexpr double gap = 8;
    static constexpr double rowGap = 6;

    TimerPickArea(Clock& clock, Scheduler& scheduler, Haptics& haptics, QWidget* parent = nullptr);

    TimeWheel& hours() const { return *hours_; }
    TimeWheel& minutes() const { return *minutes_; }
    TimeWheel& seconds() const { return *seconds_; }
    QLineEdit& nameField() const { return *name_; }
    PlainButton& startButton() const { return *start_; }
    PlainButton& backButton() const { return *back_; }

    // The wheels' length in seconds.
    qint64 total() const;
    // The wheels turned to a length (hours, minutes, seconds), as a reading.
    void showLength(qint64 seconds);
    void setBackShown(bool shown);

Q_SIGNALS:
    // The start button or Return in the name field.
    void startAsked();
    void backAsked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The start button is dimmed and disabled while the wheels stand at 0.
    void followTotal();

    TimeWheel* hours_;
    TimeWheel* minutes_;
    TimeWheel* seconds_;
    QLineEdit* name_;
    PlainButton* start_;
    PlainButton* back_;
};
