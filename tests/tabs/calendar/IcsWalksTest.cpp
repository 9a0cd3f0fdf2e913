#include "tabs/calendar/IcsWalks.h"

#include <gtest/gtest.h>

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
    {"FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=29", true},
    {"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29;BYDAY=MO", true},
    {"FREQ=YEARLY;BYYEARDAY=366", true},
    {"FREQ=MONTHLY;BYMONTHDAY=-31;BYMONTH=1", true},
    {"FREQ=MONTHLY;BYDAY=5FR", true},
    {"FREQ=WEEKLY;BYDAY=MO,WE", true},
    {"FREQ=DAILY", true},
};

} // namespace

TEST(IcsWalks, RulesNoDayCanMatchAreKnownBeforeLibicalLooks)
{
    for (const Rule& r : rules)
        EXPECT_EQ(IcsWalks::canOccur(icalrecurrencetype_from_string(r.text)), r.occurs) << r.text;
}
