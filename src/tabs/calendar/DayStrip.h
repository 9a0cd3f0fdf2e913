#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <array>

// The calendar page's strip of seven days from today, as it reads at `now`
// with `shown` the service's shown day: a day outside the seven selects none.
namespace DayStrip {

constexpr int length = 7;

struct Day {
    QDateTime start; // the day's first instant
    QString name;    // "сегодня", else the short weekday name
    int number = 0;  // the day of the month
    bool selected = false;

    bool operator==(const Day&) const = default;
};

std::array<Day, length> days(const QDateTime& now, const QDateTime& shown, const QTimeZone& zone);

} // namespace DayStrip
