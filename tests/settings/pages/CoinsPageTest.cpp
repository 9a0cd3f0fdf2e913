/*
 * Checks the coin history page: which ledger entries become rows, in what order, and how an
 * entry's amount, tone and date are written. The base class supplies the ledger `coins` and the
 * clock `time`. A page built on them follows the ledger, so entries added later turn up in
 * `rows()`, newest first. The last test formats single entries through the static `row`, with no
 * page at all.
 */
#include "settings/pages/CoinsPage.h"

#include "settings/LedgerOnFakes.h"
#include "settings/coins/CoinEntry.h"

#include <gtest/gtest.h>

namespace {

// Protected inheritance still lets the test bodies, which derive from this fixture, use `coins`
// and `time` directly.
struct CoinsPageTest : ::testing::Test, protected LedgerOnFakes {};

TEST_F(CoinsPageTest, AFirstLaunchShowsTheFirstVisitOverTheGift)
{
    CoinsPage page(coins, time);
    EXPECT_TRUE(page.showsEmptyHistory());
    EXPECT_TRUE(page.rows().isEmpty());

    coins.start();
    // A copy of the two rows as they are now; the checks after the purchase ask the page again.
    const QList<CoinsPage::Row> rows = page.rows();
    EXPECT_FALSE(page.showsEmptyHistory());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].text, QStringLiteral("Первый раз за день"));
    EXPECT_EQ(rows[0].amount, QStringLiteral("+3"));
    EXPECT_EQ(rows[0].tone, CoinsPage::Tone::credit);
    EXPECT_EQ(rows[0].date, QStringLiteral("6 июл., 12:00"));
    EXPECT_EQ(rows[1].text, QStringLiteral("Подарок: клубок"));
    EXPECT_EQ(rows[1].amount, QStringLiteral("0"));
    EXPECT_EQ(rows[1].tone, CoinsPage::Tone::none);

    // A purchase comes in on top, red, while the page is open.
    coins.award(60, QStringLiteral("тест"));
    // The award comes first because the launch brings only 3 coins, too few for a price of 50. The
    // four rows are then the gift, the first visit, the award and the purchase.
    ASSERT_TRUE(coins.buy(QStringLiteral("skin.gray"), 50, QStringLiteral("Серый")));
    EXPECT_EQ(page.rows().size(), 4);
    EXPECT_EQ(page.rows()[0].text, QStringLiteral("Покупка: Серый"));
    EXPECT_EQ(page.rows()[0].amount, QStringLiteral("-50"));
    EXPECT_EQ(page.rows()[0].tone, CoinsPage::Tone::debit);
}

TEST_F(CoinsPageTest, OnlyTheNewestSixtyOfAFullHistoryShow)
{
    coins.start();
    // With the launch's two entries this makes 202, and the ledger keeps 200, so the two oldest
    // have dropped out.
    for (int i = 1; i <= 200; ++i)
        coins.award(i, QStringLiteral("медаль %1").arg(i));
    ASSERT_EQ(coins.history().size(), 200);
    CoinsPage page(coins, time);
    const QList<CoinsPage::Row> rows = page.rows();
    ASSERT_EQ(rows.size(), 60);
    EXPECT_EQ(rows.first().text, QStringLiteral("медаль 200"));
    // Sixty rows counted down from 200 end at 200 - 60 + 1 = 141; one more award moves the window
    // on by one, to 142.
    EXPECT_EQ(rows.last().text, QStringLiteral("медаль 141"));
    coins.award(1, QStringLiteral("ещё"));
    EXPECT_EQ(page.rows().size(), 60);
    EXPECT_EQ(page.rows().first().text, QStringLiteral("ещё"));
    EXPECT_EQ(page.rows().last().text, QStringLiteral("медаль 142"));
}

TEST_F(CoinsPageTest, AMomentReadsInTheClocksZoneAndAnAmountCarriesItsSign)
{
    struct Case {
        QDateTime moment;
        const char* zone;
        qint64 amount;
        const char* date;
        const char* shown;
    } const cases[] = {
        {QDateTime(QDate(2026, 3, 5), QTime(9, 7), QTimeZone("Europe/Moscow")), "Europe/Moscow", 8, "5 мар., 09:07",
         "+8"},
        // 23:30 in Moscow is already the next day in Tokyo.
        {QDateTime(QDate(2026, 12, 31), QTime(23, 30), QTimeZone("Europe/Moscow")), "Asia/Tokyo", -120,
         "1 янв., 05:30", "-120"},
        {QDateTime(QDate(2026, 5, 15), QTime(0, 0), QTimeZone("Europe/Moscow")), "Europe/Moscow", 0, "15 мая, 00:00",
         "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        // An entry holds only a point in time, so the zone comes from the clock and must be set
        // before the row is made. In the second case 23:30 in Moscow plus six hours is 05:30 on 1
        // January in Tokyo.
        time.setTimeZone(QTimeZone(c.zone));
        // `CoinEntry` takes seconds as a real number, hence the division of the milliseconds by
        // 1000.0.
        const CoinEntry entry{double(c.moment.toMSecsSinceEpoch()) / 1000.0, c.amount, QStringLiteral("x")};
        const CoinsPage::Row row = CoinsPage::row(entry, time);
        EXPECT_EQ(row.date, QString::fromUtf8(c.date));
        EXPECT_EQ(row.amount, QString::fromUtf8(c.shown));
    }
    EXPECT_EQ(CoinsPage::medalsText(), QStringLiteral("+5 / +10 / +15"));
}

} // namespace
