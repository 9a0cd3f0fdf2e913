/*
 * Checks the arithmetic of calendar days in a time zone whose clock changes. Day, midnight and
 * clock reading are judged in the zone passed along, while QDateTime compares instants, so the
 * expected values can be written in UTC whatever zone a result is in. Many inputs sit on the days
 * when Berlin, New York or São Paulo shift their clocks, where a day is not 24 hours long. The
 * offsets come from time zone data, which must know these zones for the tests to pass.
 */
#include "platform/time/CalendarDays.h"

#include <gtest/gtest.h>

namespace {

const QTimeZone berlin(QByteArrayLiteral("Europe/Berlin"));
const QTimeZone newYork(QByteArrayLiteral("America/New_York"));

QDateTime utc(int y, int mo, int d, int h, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc());
}

std::string text(const QDateTime& t) { return t.toUTC().toString(Qt::ISODate).toStdString(); }

TEST(CalendarDays, DaysAroundAClockChangeAreTwentyThreeOrTwentyFiveHoursLong)
{
    // during is some moment inside the day, start its local midnight and hours its length. Berlin
    // on 29 March: midnight is 23:00 UTC the evening before, at UTC+1, and the next midnight is
    // 22:00 UTC, at UTC+2, which makes 23 hours.
    const struct {
        const char* what;
        QTimeZone zone;
        QDateTime during;
        QDateTime start;
        qint64 hours;
    } cases[] = {
        {"Berlin, spring forward", berlin, utc(2026, 3, 29, 12), utc(2026, 3, 28, 23), 23},
        {"Berlin, fall back", berlin, utc(2026, 10, 25, 12), utc(2026, 10, 24, 22), 25},
        {"Berlin, a plain winter day", berlin, utc(2026, 3, 2, 8), utc(2026, 3, 1, 23), 24},
        {"New York, spring forward", newYork, utc(2026, 3, 8, 20), utc(2026, 3, 8, 5), 23},
        {"New York, fall back", newYork, utc(2026, 11, 1, 20), utc(2026, 11, 1, 4), 25},
    };
    for (const auto& c : cases) {
        const QDateTime start = CalendarDays::startOfDay(c.during, c.zone);
        EXPECT_EQ(start, c.start) << c.what << ": " << text(start);
        // Adding days lands on the start of the target day, not at the same time of day, so the
        // distance from start is the length of the whole day.
        const QDateTime next = CalendarDays::addingDays(c.during, 1, c.zone);
        EXPECT_EQ(start.secsTo(next), c.hours * 3600) << c.what << ": " << text(next);
        EXPECT_EQ(CalendarDays::addingDays(next, -1, c.zone), start) << c.what;
    }
}

TEST(CalendarDays, AWeekAheadCrossesTheChangeAtMidnights)
{
    // Friday 11:00 in Berlin; adding 0 days already goes back to that day's midnight. The clock
    // changes on the Sunday, so adding plain 24-hour steps to that midnight would show 01:00 from
    // Monday on.
    const QDateTime friday = utc(2026, 3, 27, 10);
    for (int i = 0; i < 7; ++i) {
        const QDateTime day = CalendarDays::addingDays(friday, i, berlin).toTimeZone(berlin);
        EXPECT_EQ(day.date(), QDate(2026, 3, 27).addDays(i));
        EXPECT_EQ(day.time(), QTime(0, 0)) << i;
    }
}

TEST(CalendarDays, ADayWithoutMidnightStartsAtItsFirstHour)
{
    // São Paulo moved its clocks from midnight to one in the morning in 2018.
    const QTimeZone saoPaulo(QByteArrayLiteral("America/Sao_Paulo"));
    const QDateTime start = CalendarDays::startOfDay(utc(2018, 11, 4, 15), saoPaulo);
    // Midnight at UTC-3 is 03:00 UTC, the very moment the clock jumps to 01:00 at UTC-2, so that
    // is the first time this day has.
    EXPECT_EQ(start, utc(2018, 11, 4, 3)) << text(start);
    EXPECT_EQ(start.toTimeZone(saoPaulo).time(), QTime(1, 0));
}

TEST(CalendarDays, SameDayIsDecidedByTheLocalDate)
{
    const QDateTime lateEvening = utc(2026, 3, 2, 22, 30);
    const QDateTime hourLater = utc(2026, 3, 2, 23, 30);
    EXPECT_TRUE(CalendarDays::sameDay(lateEvening, hourLater, QTimeZone::utc()));
    EXPECT_FALSE(CalendarDays::sameDay(lateEvening, hourLater, berlin)) << "23:30 and 00:30 in Berlin";
    // 00:00 at UTC+2 and 23:59 at UTC+1 are 24 hours 59 minutes apart and still share the date.
    EXPECT_TRUE(CalendarDays::sameDay(utc(2026, 10, 24, 22), utc(2026, 10, 25, 22, 59), berlin))
        << "both ends of a 25-hour day";
}

TEST(CalendarDays, DaysBetweenCountsLocalMidnightsPassed)
{
    // 23:30 and 00:30 in Berlin are a day apart; a 25-hour day is one day.
    EXPECT_EQ(CalendarDays::daysBetween(utc(2026, 3, 2, 22, 30), utc(2026, 3, 2, 23, 30), berlin), 1);
    EXPECT_EQ(CalendarDays::daysBetween(utc(2026, 3, 2, 23, 30), utc(2026, 3, 2, 22, 30), berlin), -1);
    EXPECT_EQ(CalendarDays::daysBetween(utc(2026, 10, 24, 22), utc(2026, 10, 25, 22, 59), berlin), 0);
    // One minute more than in the line before reaches local midnight, and the count goes to 1.
    EXPECT_EQ(CalendarDays::daysBetween(utc(2026, 10, 24, 22), utc(2026, 10, 25, 23), berlin), 1);
    // An invalid end gives no number at all, which a caller can tell from 0 days.
    EXPECT_EQ(CalendarDays::daysBetween(QDateTime(), utc(2026, 1, 1, 0), berlin), std::nullopt);
}

TEST(CalendarDays, ClockReadingsSkippedOrRepeatedResolveOnePredictableWay)
{
    using enum CalendarDays::Skipped;
    const QTimeZone saoPaulo(QByteArrayLiteral("America/Sao_Paulo"));
    // skipped chooses what happens to a reading the clock jumps over. For 02:30 in Berlin on 29
    // March, movedByGap takes the offset from before the jump, 01:30 UTC, and so shows 03:30,
    // while nextExisting gives the end of the gap, 01:00 UTC or 03:00. A repeated reading takes
    // its first showing either way: 02:30 on 25 October is 00:30 UTC at UTC+2, not 01:30.
    const struct {
        const char* what;
        QTimeZone zone;
        QDate day;
        QTime time;
        CalendarDays::Skipped skipped;
        QDateTime instant;
    } cases[] = {
        {"Berlin, winter", berlin, {2026, 3, 2}, {9, 30}, nextExisting, utc(2026, 3, 2, 8, 30)},
        {"Berlin, summer", berlin, {2026, 7, 1}, {9, 30}, movedByGap, utc(2026, 7, 1, 7, 30)},
        {"Berlin, skipped 02:30 moved to 03:30", berlin, {2026, 3, 29}, {2, 30}, movedByGap, utc(2026, 3, 29, 1, 30)},
        {"Berlin, skipped 02:30 to the next existing 03:00", berlin, {2026, 3, 29}, {2, 30}, nextExisting,
         utc(2026, 3, 29, 1, 0)},
        {"Berlin, skipped 02:00 to 03:00", berlin, {2026, 3, 29}, {2, 0}, nextExisting, utc(2026, 3, 29, 1, 0)},
        {"Berlin, skipped 02:59 to 03:00", berlin, {2026, 3, 29}, {2, 59}, nextExisting, utc(2026, 3, 29, 1, 0)},
        {"Berlin, 01:59 before the gap", berlin, {2026, 3, 29}, {1, 59}, nextExisting, utc(2026, 3, 29, 0, 59)},
        {"Berlin, 03:00 right after the gap", berlin, {2026, 3, 29}, {3, 0}, movedByGap, utc(2026, 3, 29, 1, 0)},
        {"Berlin, repeated 02:30 first showing", berlin, {2026, 10, 25}, {2, 30}, movedByGap, utc(2026, 10, 25, 0, 30)},
        {"Berlin, repeated 02:30 first showing either way", berlin, {2026, 10, 25}, {2, 30}, nextExisting,
         utc(2026, 10, 25, 0, 30)},
        {"Berlin, 03:00 after the repeat", berlin, {2026, 10, 25}, {3, 0}, nextExisting, utc(2026, 10, 25, 2, 0)},
        {"New York, skipped 02:30 moved", newYork, {2026, 3, 8}, {2, 30}, movedByGap, utc(2026, 3, 8, 7, 30)},
        {"New York, skipped 02:30 to 03:00", newYork, {2026, 3, 8}, {2, 30}, nextExisting, utc(2026, 3, 8, 7, 0)},
        {"New York, repeated 01:30", newYork, {2026, 11, 1}, {1, 30}, nextExisting, utc(2026, 11, 1, 5, 30)},
        {"New York, midnight", newYork, {2026, 11, 1}, {0, 0}, movedByGap, utc(2026, 11, 1, 4)},
        {"São Paulo, skipped midnight moved", saoPaulo, {2018, 11, 4}, {0, 30}, movedByGap, utc(2018, 11, 4, 3, 30)},
        {"São Paulo, skipped midnight to 01:00", saoPaulo, {2018, 11, 4}, {0, 30}, nextExisting,
         utc(2018, 11, 4, 3, 0)},
    };
    for (const auto& c : cases) {
        const QDateTime at = CalendarDays::at(c.day, c.time, c.zone, c.skipped);
        EXPECT_EQ(at, c.instant) << c.what << ": " << text(at);
    }
}

} // namespace
