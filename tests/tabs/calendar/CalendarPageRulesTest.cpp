/*
 * Checks the plain calculations behind the calendar page through tables of cases, with no widget,
 * service or clock. The current moment, the day shown and the time zone are passed in as
 * arguments, so each case fixes its own "now". AgendaRow::of turns an event or a reminder into
 * text and flags, DayStrip::days lays out the week from today, and AddForm gives the prefilled
 * time, the start as an instant and the labels of the lengths. The helpers below build the inputs
 * around one Monday.
 */
#include "support/QtPrint.h"
#include "tabs/calendar/AddForm.h"
#include "tabs/calendar/AgendaRow.h"
#include "tabs/calendar/DayStrip.h"

#include <gtest/gtest.h>

// The calendar page's rules on Monday 2 March 2026 in Moscow, apart from any
// drawing: what a row shows at a moment, the strip, the form's times.
namespace {

// Moscow keeps one offset all year, so its days are all of 24 hours; Berlin is there for the tests
// that need the clocks to change.
const QTimeZone moscow(QByteArrayLiteral("Europe/Moscow"));
const QTimeZone berlin(QByteArrayLiteral("Europe/Berlin"));

// Days come before seconds: at(10, 59, 0, 59) is 10:59:59 on the Monday itself, and a negative day
// goes back before it.
QDateTime at(int hour, int minute, int days = 0, int second = 0)
{
    return QDateTime(QDate(2026, 3, 2).addDays(days), QTime(hour, minute, second), moscow);
}
QDateTime day(int days = 0)
{
    return at(0, 0, days);
}
QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

CalendarEvent event(const QDateTime& start, const QDateTime& end, bool allDay = false)
{
    CalendarEvent e;
    e.title = QStringLiteral("Стендап");
    e.start = start;
    e.end = end;
    e.allDay = allDay;
    return e;
}

// A time needs a day as well: dueTime is built on dueDay, which stays null when no day is given.
CalendarReminder reminder(std::optional<int> days, std::optional<QTime> time = std::nullopt)
{
    CalendarReminder r;
    r.title = QStringLiteral("Корм");
    if (days)
        r.dueDay = QDate(2026, 3, 2).addDays(*days);
    if (time)
        r.dueTime = QDateTime(r.dueDay, *time, moscow);
    return r;
}

} // namespace

TEST(CalendarPageRules, EventsAreOngoingFromTheirStartAndPastOnlyAfterTheirEnd)
{
    const CalendarEvent standup = event(at(10, 0), at(11, 0));
    // Written by hand: it ends before it starts, so it is drawn as ending at its start.
    const CalendarEvent backwards = event(at(10, 0), at(9, 0));
    // An all-day event ends at the midnight after its day, the start of the next one.
    const CalendarEvent holiday = event(day(), day(1), true);
    // An event is under way from its start up to but not including its end, and past strictly
    // after the end, so at 11:00:00 sharp it is neither. An end before the start is drawn as the
    // start, which leaves no moment under way: at 10:00 the backwards event is neither, at 10:01
    // it is past. An all-day event gets neither flag, even a day later.
    const struct {
        const char* what;
        CalendarEvent event;
        QDateTime now;
        const char* when;
        bool ongoing;
        bool past;
    } cases[] = {
        {"a minute before", standup, at(9, 59), "10:00–11:00", false, false},
        {"at the exact start", standup, at(10, 0), "10:00–11:00", true, false},
        {"a second before the end", standup, at(10, 59, 0, 59), "10:00–11:00", true, false},
        {"at the exact end", standup, at(11, 0), "10:00–11:00", false, false},
        {"a second after the end", standup, at(11, 0, 0, 1), "10:00–11:00", false, true},
        {"ending before its start, at the start", backwards, at(10, 0), "10:00–10:00", false, false},
        {"ending before its start, after it", backwards, at(10, 1), "10:00–10:00", false, true},
        {"all day, in the morning", holiday, at(9, 0), "весь день", false, false},
        {"all day, the day after", holiday, at(9, 0, 1), "весь день", false, false},
    };
    for (const auto& c : cases) {
        const AgendaRow row = AgendaRow::of(c.event, c.now, day(), moscow);
        EXPECT_EQ(row.when, str(c.when)) << c.what;
        EXPECT_EQ(row.ongoing, c.ongoing) << c.what;
        EXPECT_EQ(row.past, c.past) << c.what;
        EXPECT_FALSE(row.overdue) << c.what;
    }
}

TEST(CalendarPageRules, RemindersShowTheirDueTextAndTurnOverdue)
{
    // The text depends on the day shown and the overdue flag on the current moment, so the two are
    // set apart here. On the shown day a timed reminder gives its time and a date-only one
    // nothing; on another day both give the date. A date-only reminder is late once its day is
    // over, a timed one once its minute has passed, but not at that exact moment.
    const struct {
        const char* what;
        CalendarReminder reminder;
        QDateTime now;
        int shownDay;
        const char* when;
        bool overdue;
    } cases[] = {
        {"no due date", reminder(std::nullopt), at(9, 0), 0, "", false},
        {"date only, the shown day", reminder(0), at(9, 0), 0, "", false},
        {"date only, the shown day at its last second", reminder(0), at(23, 59, 0, 59), 0, "", false},
        {"date only, yesterday", reminder(-1), at(9, 0), 0, "1 мар.", true},
        {"date only, tomorrow", reminder(1), at(9, 0), 0, "3 мар.", false},
        {"date only, shown tomorrow", reminder(1), at(9, 0), 1, "", false},
        {"date only, today while tomorrow shows", reminder(0), at(9, 0), 1, "2 мар.", false},
        {"timed, passed on the shown day", reminder(0, QTime(8, 30)), at(9, 0), 0, "08:30", true},
        {"timed, exactly now", reminder(0, QTime(9, 0)), at(9, 0), 0, "09:00", false},
        {"timed, later today", reminder(0, QTime(9, 30)), at(9, 0), 0, "09:30", false},
        {"timed, yesterday", reminder(-1, QTime(20, 0)), at(9, 0), 0, "1 мар.", true},
        {"timed, today while tomorrow shows", reminder(0, QTime(8, 0)), at(9, 0), 1, "2 мар.", true},
        {"timed, next January", reminder(306, QTime(8, 0)), at(9, 0), 0, "2 янв.", false},
    };
    for (const auto& c : cases) {
        // The third argument is midnight of the day shown; 306 days after 2 March, as in the last
        // case, is 2 January, written without its year.
        const AgendaRow row = AgendaRow::of(c.reminder, c.now, day(c.shownDay), moscow);
        EXPECT_EQ(row.title, str("Корм")) << c.what;
        EXPECT_EQ(row.when, str(c.when)) << c.what;
        EXPECT_EQ(row.overdue, c.overdue) << c.what;
        EXPECT_FALSE(row.ongoing || row.past) << c.what;
    }
}

TEST(CalendarPageRules, ItemsWithoutTitleGetTheirKindsName)
{
    // Rows must not come out blank: an event and a reminder with an empty title each get a wording
    // of their own.
    CalendarEvent untitled = event(at(10, 0), at(11, 0));
    untitled.title.clear();
    CalendarReminder unnamed = reminder(0);
    unnamed.title.clear();
    EXPECT_EQ(AgendaRow::of(untitled, at(9, 0), day(), moscow).title, str("Без названия"));
    EXPECT_EQ(AgendaRow::of(unnamed, at(9, 0), day(), moscow).title, str("Напоминание"));
}

TEST(CalendarPageRules, TheStripStartsTodayAndSelectsOnlyADayOfItsOwn)
{
    // One minute before midnight the strip still starts on the current day. Its first name is
    // "сегодня" in place of the weekday, and the names go on from Tuesday.
    const auto strip = DayStrip::days(at(23, 59), day(2), moscow);
    QStringList names;
    QList<int> numbers;
    for (const DayStrip::Day& d : strip) {
        names << d.name;
        numbers << d.number;
    }
    EXPECT_EQ(names, (QStringList{str("сегодня"), str("вт"), str("ср"), str("чт"), str("пт"), str("сб"),
                                  str("вс")}));
    EXPECT_EQ(numbers, (QList<int>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(strip[1].start, day(1));

    // The shown moment is matched by its day and not by its exact time, so 15:00 today selects the
    // first day. The strip covers seven days, so day 7 is already outside.
    const struct {
        const char* what;
        QDateTime shown;
        int selected; // -1: none
    } cases[] = {
        {"today", day(), 0},
        {"later today", at(15, 0), 0},
        {"the day after tomorrow", day(2), 2},
        {"the seventh day", day(6), 6},
        {"a week on", day(7), -1},
        {"yesterday", day(-1), -1},
    };
    for (const auto& c : cases) {
        const auto days = DayStrip::days(at(9, 0), c.shown, moscow);
        // With -1 the comparison is false for all the days, which checks that none is selected.
        for (int i = 0; i < DayStrip::length; ++i)
            EXPECT_EQ(days[std::size_t(i)].selected, i == c.selected) << c.what << ", day " << i;
    }
}

TEST(CalendarPageRules, TheFormOpensAtTheNextHalfHourAndNeverOnTomorrowsMidnight)
{
    // Today the form takes the half hour strictly after now: 10:29 gives 10:30, but 10:30 gives
    // 11:00. From 23:30 on the next one would be 00:00, which on the shown day lies in the past,
    // so 23:59 is taken. On any other day the current time has no say and the form offers 10:00.
    const struct {
        const char* what;
        QDateTime now;
        int shownDay;
        QTime prefill;
    } cases[] = {
        {"10:00:40", at(10, 0, 0, 40), 0, {10, 30}},
        {"10:29", at(10, 29), 0, {10, 30}},
        {"10:30", at(10, 30), 0, {11, 0}},
        {"10:45:59", at(10, 45, 0, 59), 0, {11, 0}},
        {"23:29", at(23, 29), 0, {23, 30}},
        {"23:30, tomorrow's midnight", at(23, 30), 0, {23, 59}},
        {"23:40", at(23, 40), 0, {23, 59}},
        {"another day", at(10, 0, 0, 40), 3, {10, 0}},
        {"another day, late", at(23, 40), 1, {10, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddForm::prefill(c.now, day(c.shownDay), moscow), c.prefill) << c.what;
}

TEST(CalendarPageRules, TheStartTakesTheNextExistingTimeInAGapAndTheFirstOfTwo)
{
    // Expected values are written in UTC, where a moment has one reading. QDateTime compares
    // instants, so a 02:30 taken from the wrong side of the autumn change would differ by an hour.
    const auto utc = [](int month, int date, int hour, int minute) {
        return QDateTime(QDate(2026, month, date), QTime(hour, minute), Qt::UTC);
    };
    const auto berlinDay = [](int month, int date) { return QDate(2026, month, date).startOfDay(berlin); };
    // In 2026 Berlin's clocks jump from 02:00 to 03:00 on 29 March, at 01:00 UTC, so 02:30 does
    // not exist and becomes 03:00. On 25 October 02:30 comes twice, at 00:30 and 01:30 UTC, and
    // the first is taken. The given day counts by its date alone: 15 hours added to its midnight
    // change nothing.
    const struct {
        const char* what;
        QTime start;
        QDateTime day;
        QDateTime instant;
    } cases[] = {
        {"an ordinary day", {9, 30}, berlinDay(3, 2), utc(3, 2, 8, 30)},
        {"02:30, skipped in spring, is 03:00", {2, 30}, berlinDay(3, 29), utc(3, 29, 1, 0)},
        {"03:15 after the gap", {3, 15}, berlinDay(3, 29), utc(3, 29, 1, 15)},
        {"02:30, twice in autumn, is the first", {2, 30}, berlinDay(10, 25), utc(10, 25, 0, 30)},
        {"03:00 after the repeat", {3, 0}, berlinDay(10, 25), utc(10, 25, 2, 0)},
        {"seconds do not count", {9, 30, 45}, berlinDay(3, 2), utc(3, 2, 8, 30)},
        {"the day's time does not count", {9, 30}, berlinDay(3, 2).addSecs(15 * 3600), utc(3, 2, 8, 30)},
    };
    for (const auto& c : cases) {
        const QDateTime start = AddForm::startOnDay(c.start, c.day, berlin);
        EXPECT_EQ(start, c.instant) << c.what << ": " << start.toUTC().toString(Qt::ISODate).toStdString();
    }
}

TEST(CalendarPageRules, DurationLabels)
{
    QStringList labels;
    for (const qint64 minutes : AddForm::durations)
        labels << AddForm::durationLabel(minutes);
    // Labels follow the order of AddForm::durations, with the all-day choice last; an hour and a
    // half is written with a decimal comma.
    EXPECT_EQ(labels,
              (QStringList{str("15 мин"), str("30 мин"), str("1 ч"), str("1,5 ч"), str("весь день")}));
    // 45 minutes is not among the lengths offered, yet it can be labelled.
    EXPECT_EQ(AddForm::durationLabel(45), str("45 мин"));
}
