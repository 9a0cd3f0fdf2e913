#pragma once

#include "tabs/calendar/DayStrip.h"

#include <QWidget>

#include <array>

class DayButton;
class PlainButton;

// The calendar page's top row: seven days from today sharing the width, then
// the button that opens the form for a new item (and closes it again).
class DayStripView : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 4;
    static constexpr int addSide = 32;

    explicit DayStripView(QWidget* parent = nullptr);

    void setDays(const std::array<DayStrip::Day, DayStrip::length>& days);
    // While adding, the add button reads as a cancel.
    void setAdding(bool adding);

    DayButton& dayButton(int offset) const { return *days_[std::size_t(offset)]; }
    PlainButton& addButton() const { return *add_; }

Q_SIGNALS:
    void dayChosen(const QDateTime& start);
    void addClicked();

private:
    std::array<DayButton*, DayStrip::length> days_;
    PlainButton* add_;
};
