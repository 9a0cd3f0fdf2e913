/*
 * Holds daysWord to a table of Russian day counts.
 */
#include "settings/DaysWord.h"

#include <gtest/gtest.h>

namespace {

TEST(DaysWord, TakesTheFormOfItsLastDigitsWithTheTeensApart)
{
    // The last digit picks the form, as in 21, 22 and 25, but 11, 12 and 14 take the plural, after
    // a hundred too. Negative counts take that plural whatever their digit: -21 does not follow
    // 21.
    const std::pair<qint64, const char*> table[] = {
        {0, "0 дней"},     {1, "1 день"},     {2, "2 дня"},       {4, "4 дня"},       {5, "5 дней"},
        {11, "11 дней"},   {12, "12 дней"},   {14, "14 дней"},    {20, "20 дней"},    {21, "21 день"},
        {22, "22 дня"},    {24, "24 дня"},    {25, "25 дней"},    {101, "101 день"},  {102, "102 дня"},
        {111, "111 дней"}, {112, "112 дней"}, {114, "114 дней"},  {121, "121 день"},  {122, "122 дня"},
        {-1, "-1 дней"},   {-3, "-3 дней"},   {-21, "-21 дней"},
    };
    for (const auto& [count, text] : table)
        EXPECT_EQ(daysWord(count), QString::fromUtf8(text)) << count;
}

} // namespace
