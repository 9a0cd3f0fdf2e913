#include "tabs/calendar/IcsWalks.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

struct Rule {
    const char* text;
    bool occurs;
};

const Rule rules[] = {
    {"FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30", false},
    {"FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=31", false},
    {"FREQ=DAILY;BYMONTH=4,6,9,11;BYMONTHDAY=31", false},
    {"FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=-30", false},
    {"FREQ=MINUTELY;BYMONTH=6;BYYEARDAY=1", false},
    {"FREQ=DAILY;BYYEARDAY=-1;BYMONTHDAY=30", false},
    // libical's clock has no second 60: by seconds, it is never matched.
    {"FREQ=SECONDLY;BYSECOND=60;BYMINUTE=59;BYHOUR=23;BYMONTHDAY=29;BYMONTH=2", false},
    {"FREQ=SECONDLY;BYSECOND=60;BYMINUTE=59;BYHOUR=23;BYMONTHDAY=31;BYMONTH=12", false},
    {"FREQ=SECONDLY;BYSECOND=60", false},
    {"FREQ=SECONDLY;BYSECOND=59,60", true},
    // Coarser rules make second 60 the next minute's first.
    {"FREQ=MINUTELY;BYSECOND=60", true},
    {"FREQ=DAILY;BYSECOND=60;BYMINUTE=59;BYHOUR=23", true},
    {"FREQ=SECONDLY;BYSECOND=0;BYMINUTE=59;BYHOUR=23;BYMONTHDAY=29;BYMONTH=2", true},
    {"FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=29", true},
    {"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29;BYDAY=MO", true},
    {"FREQ=YEARLY;BYYEARDAY=366", true},
    {"FREQ=MONTHLY;BYMONTHDAY=-31;BYMONTH=1", true},
    {"FREQ=MONTHLY;BYDAY=5FR", true},
    {"FREQ=WEEKLY;BYDAY=MO,WE", true},
    {"FREQ=DAILY", true},
};

IcsWalks::Walk walkOf(const char* rule, const char* start, const char* low = nullptr, const char* high = nullptr)
{
    IcsWalks::Walk w;
    w.rule = icalrecurrencetype_from_string(rule);
    w.start = icaltime_from_string(start);
    if (low)
        w.low = icaltime_from_string(low);
    if (high)
        w.high = icaltime_from_string(high);
    return w;
}

std::vector<std::string> readings(const IcsWalks::Walk& w)
{
    std::vector<std::string> texts;
    for (const icaltimetype& t : w.found)
        texts.emplace_back(icaltime_as_ical_string(t));
    return texts;
}

} // namespace

TEST(IcsWalks, RulesNoDayOrTimeCanMatchAreKnownBeforeLibicalLooks)
{
    for (const Rule& r : rules)
        EXPECT_EQ(IcsWalks::canOccur(icalrecurrencetype_from_string(r.text)), r.occurs) << r.text;
}

// A week asked long after the start: libical, told where to begin, begins
// there whatever the rule's steps; the walk keeps them.
TEST(IcsWalks, RulesOfHoursMinutesAndSecondsKeepTheirStepsInALaterWeek)
{
    struct Case {
        const char* rule;
        const char* start;
        std::vector<std::string> first; // from Monday 30 March 2026
    };
    const Case cases[] = {
        // 10:00, 15:00, 20:00, 01:00… lands on 03:00 on the 30th.
        {"FREQ=HOURLY;INTERVAL=5", "20260327T100000", {"20260330T030000", "20260330T080000", "20260330T130000"}},
        {"FREQ=HOURLY;INTERVAL=5;BYMINUTE=15,45", "20260327T100000",
         {"20260330T031500", "20260330T034500", "20260330T081500"}},
        // Midnight is 3720 minutes after the start: 531 steps of 7 and 3 minutes.
        {"FREQ=MINUTELY;INTERVAL=7", "20260327T100000", {"20260330T000400", "20260330T001100", "20260330T001800"}},
        {"FREQ=SECONDLY;INTERVAL=7", "20260327T100003", {"20260330T000005", "20260330T000012", "20260330T000019"}},
        {"FREQ=HOURLY;BYHOUR=1,2,9", "20260327T100000", {"20260330T010000", "20260330T020000", "20260330T090000"}},
        {"FREQ=DAILY;INTERVAL=2", "20260327T100000", {"20260331T100000", "20260402T100000", "20260404T100000"}},
    };
    for (const Case& c : cases) {
        IcsWalks::Walk w = walkOf(c.rule, c.start, "20260330T000000", "20260406T000000");
        const std::atomic<bool> stop = false;
        IcsWalks::walk(w, 10000, stop);
        std::vector<std::string> found = readings(w);
        found.resize(std::min(found.size(), c.first.size()));
        EXPECT_EQ(found, c.first) << c.rule;
    }
}

// libical searches for the next occurrence inside one call: for these,
// minute by minute or second by second until 2028 or 2582.
TEST(IcsWalks, AWalkEndsAtItsWeekOrWhenToldToStop)
{
    struct Case {
        const char* rule;
        const char* low;  // none: the whole rule, from its start
        const char* high;
        bool stopped;
    };
    const Case cases[] = {
        {"FREQ=SECONDLY;BYSECOND=60;BYMINUTE=59;BYHOUR=23;BYMONTHDAY=29;BYMONTH=2", "20260330T000000",
         "20260406T000000", false},
        {"FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=29", "20260330T000000", "20260331T000000", false},
        {"FREQ=SECONDLY;BYSECOND=60;BYMINUTE=59;BYHOUR=23;BYMONTHDAY=29;BYMONTH=2;COUNT=1", nullptr, nullptr, true},
        {"FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=29;COUNT=3", nullptr, nullptr, true},
        {"FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=29;BYDAY=MO", "20260330T000000", "22000101T000000", true},
    };
    for (const Case& c : cases) {
        IcsWalks::Walk w = walkOf(c.rule, "20260327T100000", c.low, c.high);
        std::atomic<bool> stop = false;
        std::thread walker([&] { IcsWalks::walk(w, 10000, stop); });
        stop = c.stopped;
        walker.join();
        EXPECT_TRUE(w.found.empty()) << c.rule;
    }
}

// A later day is walked from a step of the rule before it: a day before for
// rules whose BY parts pick hours or days (libical may skip some on the
// start's own day), the step just before for those of fixed steps or times
// inside each step, which keep every step. Either way the day holds what the
// walk from the rule's start gives there.
TEST(IcsWalks, ALaterDayHoldsWhatTheWalkFromTheStartGivesThere)
{
    const char* rules[] = {
        "FREQ=SECONDLY;INTERVAL=7",
        "FREQ=SECONDLY;INTERVAL=2",
        "FREQ=MINUTELY;INTERVAL=7",
        "FREQ=MINUTELY;BYSECOND=0,2,4,6,8,10,12,14,16,18,20,22,24,26,28,30,32,34,36,38,40,42,44,46,48,50,52,54,56,58",
        "FREQ=MINUTELY;INTERVAL=13;BYHOUR=9,10,11",
        "FREQ=HOURLY;INTERVAL=5;BYMINUTE=15,45",
        "FREQ=HOURLY;INTERVAL=3;BYMINUTE=0,30;BYSECOND=10",
        "FREQ=HOURLY;BYHOUR=1,2,9",
        "FREQ=MINUTELY;INTERVAL=90;BYDAY=MO,TU",
    };
    for (const char* rule : rules) {
        IcsWalks::Walk whole = walkOf(rule, "20260329T100003", nullptr, "20260331T000000");
        IcsWalks::Walk day = walkOf(rule, "20260329T100003", "20260330T000000", "20260331T000000");
        const std::atomic<bool> stop = false;
        IcsWalks::walk(whole, 1000000, stop);
        IcsWalks::walk(day, 1000000, stop);
        std::vector<std::string> expected;
        for (const std::string& reading : readings(whole))
            if (reading >= "20260330T000000")
                expected.push_back(reading);
        EXPECT_EQ(readings(day), expected) << rule;
    }
}

// A counted rule of fixed steps becomes the same rule ending at its last
// step, which a later day's walk reaches without counting from the start.
TEST(IcsWalks, ACountedRuleOfFixedStepsEndsAtItsLastStep)
{
    struct Case {
        const char* rule;
        const char* start;
        const char* until; // none: the rule stays counted
    };
    const Case cases[] = {
        {"FREQ=MINUTELY;COUNT=100000", "20260327T100000", "20260604T203900"},
        {"FREQ=SECONDLY;INTERVAL=2;COUNT=3", "20260327T100000", "20260327T100004"},
        {"FREQ=HOURLY;INTERVAL=5;COUNT=10", "20260327T230000", "20260329T200000"},
        {"FREQ=DAILY;COUNT=3", "20260327", "20260329"},
        {"FREQ=WEEKLY;INTERVAL=2;COUNT=3", "20260327T100000", "20260424T100000"},
        {"FREQ=DAILY;BYDAY=MO;COUNT=3", "20260327T100000", nullptr},
        {"FREQ=MINUTELY;BYSECOND=0,30;COUNT=3", "20260327T100000", nullptr},
        {"FREQ=MONTHLY;COUNT=3", "20260131T100000", nullptr},
        {"FREQ=MINUTELY;UNTIL=20260327T110000;COUNT=3", "20260327T100000", nullptr},
    };
    for (const Case& c : cases) {
        icalrecurrencetype rule = icalrecurrencetype_from_string(c.rule);
        const icalrecurrencetype before = rule;
        IcsWalks::uncount(rule, icaltime_from_string(c.start));
        if (!c.until) {
            EXPECT_EQ(rule.count, before.count) << c.rule;
            continue;
        }
        EXPECT_EQ(rule.count, 0) << c.rule;
        EXPECT_STREQ(icaltime_as_ical_string(rule.until), c.until) << c.rule;
        // Both give the same readings.
        const std::atomic<bool> stop = false;
        IcsWalks::Walk counted;
        counted.rule = before;
        counted.start = icaltime_from_string(c.start);
        IcsWalks::Walk ending = counted;
        ending.rule = rule;
        IcsWalks::walk(counted, 1000000, stop);
        IcsWalks::walk(ending, 1000000, stop);
        EXPECT_EQ(readings(ending), readings(counted)) << c.rule;
    }
}
