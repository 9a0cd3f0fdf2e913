#pragma once

#include <QDateTime>
#include <QTimeZone>

// Where models get the time from; never the system clock directly.
class Clock {
public:
    virtual ~Clock() = default;

    // Monotonic seconds that keep counting while the machine sleeps.
    virtual double uptime() const = 0;
    // Wall time.
    virtual QDateTime now() const = 0;
    virtual QTimeZone timeZone() const = 0;

    // Wall time in the clock's time zone: the date a person would name.
    QDateTime localNow() const { return now().toTimeZone(timeZone()); }
};

class SystemClock final : public Clock {
public:
    double uptime() const override;
    QDateTime now() const override;
    QTimeZone timeZone() const override;
};
