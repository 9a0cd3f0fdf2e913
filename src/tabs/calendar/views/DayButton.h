#pragma once

#include "tabs/calendar/DayStrip.h"

#include <QAbstractButton>
#include <QFont>

// One day of the calendar page's strip: its name over its number, on a
// rounded rectangle that is lighter while the day is shown.
class DayButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int stripHeight = 32;

    explicit DayButton(QWidget* parent = nullptr);

    // The day's name, small as the design has it and still read.
    static QFont nameFont();

    const DayStrip::Day& day() const { return day_; }
    void setDay(const DayStrip::Day& day);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DayStrip::Day day_;
};
