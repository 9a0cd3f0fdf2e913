#include "shell/CoinWords.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

// Russian takes its form from the last two figures: 1 and 21 take one,
// 2-4 and 22 another, 0, 5-20 and the elevens to fourteens the third.
TEST(CoinWords, ACountTakesTheFormItsFiguresCallFor)
{
    const struct {
        qint64 n;
        const char* count;
        const char* paid; // "за …"
    } cases[] = {
        {0, "0 монет", "0 монет"},
        {1, "1 монета", "1 монету"},
        {2, "2 монеты", "2 монеты"},
        {3, "3 монеты", "3 монеты"},
        {4, "4 монеты", "4 монеты"},
        {5, "5 монет", "5 монет"},
        {11, "11 монет", "11 монет"},
        {12, "12 монет", "12 монет"},
        {14, "14 монет", "14 монет"},
        {20, "20 монет", "20 монет"},
        {21, "21 монета", "21 монету"},
        {22, "22 монеты", "22 монеты"},
        {111, "111 монет", "111 монет"},
        {101, "101 монета", "101 монету"},
        {1'000'000'000, "1000000000 монет", "1000000000 монет"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CoinWords::count(c.n), QString::fromUtf8(c.count)) << c.n;
        EXPECT_EQ(CoinWords::paid(c.n), QString::fromUtf8(c.paid)) << c.n;
    }
}
