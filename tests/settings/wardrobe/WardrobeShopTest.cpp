/*
 * Drives the wardrobe's shop without a window: what is listed, owned and worn, the question before
 * a purchase, and the callbacks after a change. A tap on an owned item wears it at once, while a
 * tap on one not owned leaves a pending purchase. alert() words that purchase, and dismiss() or
 * confirm() ends it. The shop, the ledger and the tests share one store of defaults, so a value
 * written there directly shows in the shop too.
 */
#include "settings/wardrobe/WardrobeShop.h"

#include "settings/LedgerOnFakes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The shop over a started ledger (a fresh user: 3 coins, the yarn ball) on a
// July day, counting the callbacks it makes.
class WardrobeShopTest : public ::testing::Test, protected LedgerOnFakes {
protected:
    // operator[] adds a missing name with 0, so a test can also compare a callback that never ran.
    std::map<QString, int> calls;
    std::unique_ptr<WardrobeShop> shop;

    void SetUp() override
    {
        coins.start();
        SettingsActions actions;
        // Each pair joins a member pointer to a name, so one lambda body serves all six callbacks.
        // The name is captured as a QString of the lambda's own, because the callbacks outlive
        // this loop.
        for (auto [field, name] : {std::pair{&SettingsActions::skin, "skin"},
                                   {&SettingsActions::hat, "hat"},
                                   {&SettingsActions::neck, "neck"},
                                   {&SettingsActions::bed, "bed"},
                                   {&SettingsActions::yarn, "yarn"},
                                   {&SettingsActions::scarf, "scarf"}})
            actions.*field = [this, name = QString::fromLatin1(name)] { ++calls[name]; };
        shop = std::make_unique<WardrobeShop>(coins, defaults, time, actions);
    }

    // award() takes a difference, so the target is worked out from what is held: with a fresh
    // user's 3 coins, setBalance(49) awards 46.
    void setBalance(qint64 balance) { coins.award(balance - coins.balance(), QStringLiteral("тест")); }

    // Returns a copy of the item as it is listed now. Look it up again after a purchase to see the
    // new owned and selected flags. A name that isn't listed throws, which fails the test instead
    // of passing on an empty item.
    ShopItem item(ShopGrid grid, const char* raw) const
    {
        for (const ShopItem& item : shop->items(grid))
            if (item.raw == QLatin1StringView(raw))
                return item;
        throw std::logic_error("not listed");
    }

    QStringList titles(ShopGrid grid) const
    {
        QStringList titles;
        for (const ShopItem& item : shop->items(grid))
            titles.append(item.title);
        return titles;
    }

    // Goes through the grids in the order of ShopGrid. The list is compared in that order, so
    // reordering the enum changes the expected titles.
    QStringList selected() const
    {
        QStringList titles;
        for (const ShopGrid grid : allCases<ShopGrid>())
            for (const ShopItem& item : shop->items(grid))
                if (item.selected)
                    titles.append(item.title);
        return titles;
    }
};

TEST_F(WardrobeShopTest, AFreshUserWearsTheFreeItemsAndTheYarnBall)
{
    // No costume is among the titles: with a cat worn, nothing is selected in that grid.
    EXPECT_EQ(selected(), (QStringList{QStringLiteral("Рыжий"), QStringLiteral("Без шапки"),
                                       QStringLiteral("Ничего"), QStringLiteral("Без лежанки")}));
    EXPECT_TRUE(shop->yarn());
    EXPECT_EQ(shop->yarnLabel(), QStringLiteral("Клубок в язычке"));
    for (const char* free : {"ginger"})
        EXPECT_TRUE(item(ShopGrid::coats, free).owned);
    EXPECT_FALSE(item(ShopGrid::coats, "gray").owned);
    EXPECT_EQ(item(ShopGrid::beds, "box").price, 0);
    EXPECT_EQ(item(ShopGrid::costumes, "dragonRuby").title, QStringLiteral("Рубиновый дракон"));
    EXPECT_TRUE(item(ShopGrid::costumes, "dragonRuby").owned);
}

TEST_F(WardrobeShopTest, NotEnoughCoinsGivesTheNotice)
{
    // One coin short of the price, the highest balance that is still refused.
    setBalance(49);
    shop->tap(item(ShopGrid::coats, "gray"));
    // The purchase is pending even though it can't be paid for, since the notice comes from
    // alert() as the question does.
    ASSERT_TRUE(shop->pending());
    const PurchaseAlert alert = shop->alert();
    EXPECT_FALSE(alert.enough);
    EXPECT_EQ(alert.title, QStringLiteral("Не хватает монет"));
    EXPECT_EQ(alert.message,
              QStringLiteral("Нужно 50, есть 49. Монеты дают задания дня — раздел «Главная»."));
    shop->dismiss();
    EXPECT_FALSE(shop->pending());
    EXPECT_EQ(coins.balance(), 49);
    EXPECT_EQ(calls["skin"], 0);
}

TEST_F(WardrobeShopTest, ExactlyEnoughCoinsBuysAfterTheQuestion)
{
    // The boundary: 50 coins for a price of 50 are enough and leave 0.
    setBalance(50);
    shop->tap(item(ShopGrid::coats, "gray"));
    const PurchaseAlert alert = shop->alert();
    EXPECT_TRUE(alert.enough);
    EXPECT_EQ(alert.title, QStringLiteral("Купить «Серый» за 50 монет?"));
    EXPECT_EQ(alert.message, QStringLiteral("Останется 0."));

    shop->dismiss(); // "Отмена"
    EXPECT_EQ(coins.balance(), 50);
    EXPECT_FALSE(item(ShopGrid::coats, "gray").owned);

    shop->tap(item(ShopGrid::coats, "gray"));
    shop->confirm();
    EXPECT_EQ(coins.balance(), 0);
    const ShopItem gray = item(ShopGrid::coats, "gray");
    EXPECT_TRUE(gray.owned);
    EXPECT_TRUE(gray.selected);
    // A single confirm() pays, marks the coat as owned and wears it, with one callback for all of
    // that.
    EXPECT_EQ(calls["skin"], 1);
    EXPECT_FALSE(shop->pending());

    // Later taps wear it at once.
    shop->tap(item(ShopGrid::coats, "ginger"));
    shop->tap(item(ShopGrid::coats, "gray"));
    EXPECT_FALSE(shop->pending());
    // One call from the purchase and one from each of the two taps: 1 + 2 = 3.
    EXPECT_EQ(calls["skin"], 3);
}

TEST_F(WardrobeShopTest, AConfirmationThatNoLongerAffordsWearsNothing)
{
    setBalance(60);
    shop->tap(item(ShopGrid::hats, "beanie"));
    // 40 coins go elsewhere between the question and the answer, leaving 60 − 40 = 20. confirm()
    // has to go by the balance it finds then, not by the one at the tap.
    coins.buy(QStringLiteral("hat.bow"), 40, QStringLiteral("Бант"));
    shop->confirm();
    EXPECT_FALSE(coins.owns(QStringLiteral("hat.beanie")));
    EXPECT_EQ(calls["hat"], 0);
}

TEST_F(WardrobeShopTest, SeasonalHatsAreListedOnlyInTheirSeason)
{
    struct Case {
        QDate date;
        bool pumpkin;
        bool santa;
    };
    // Each season is tried on its first and last day and on the days just outside: 15 October to
    // 10 November, and 20 December to 10 January. 1 January covers the turn of the year, where the
    // season's end has a smaller month than its start.
    const Case cases[] = {
        {{2026, 10, 14}, false, false}, {{2026, 10, 15}, true, false},  {{2026, 11, 10}, true, false},
        {{2026, 11, 11}, false, false}, {{2026, 12, 19}, false, false}, {{2026, 12, 20}, false, true},
        {{2027, 1, 1}, false, true},    {{2027, 1, 10}, false, true},   {{2027, 1, 11}, false, false},
    };
    for (const Case& c : cases) {
        // Noon in the clock's own zone keeps the date the same as in the table. The shop isn't
        // rebuilt, so its list must follow the clock at each call.
        time.setWallTime(QDateTime(c.date, QTime(12, 0), time.timeZone()));
        const QStringList hats = titles(ShopGrid::hats);
        EXPECT_EQ(hats.contains(QStringLiteral("Тыква")), c.pumpkin) << c.date.toString().toStdString();
        EXPECT_EQ(hats.contains(QStringLiteral("Новогодняя шапка")), c.santa)
            << c.date.toString().toStdString();
    }
}

TEST_F(WardrobeShopTest, AStoredSeasonalHatOutOfSeasonSelectsNothingAndKeepsItsNote)
{
    defaults.set(QStringLiteral("setting.hat"), QStringLiteral("santa"));
    for (const ShopItem& hat : shop->items(ShopGrid::hats))
        EXPECT_FALSE(hat.selected) << hat.raw.toStdString();
    // The note goes by the stored hat even while no card is marked. The crown has no season, so
    // its note is empty.
    EXPECT_EQ(shop->hatNote(), QStringLiteral("Новый год: 20 декабря — 10 января"));
    defaults.set(QStringLiteral("setting.hat"), QStringLiteral("crown"));
    EXPECT_EQ(shop->hatNote(), QString());
}

TEST_F(WardrobeShopTest, ADragonSetsTheAccessoriesAsideAndACatBringsThemBack)
{
    setBalance(200);
    // Bought straight from the ledger under the name the shop uses for this coat, so the later tap
    // finds it owned and asks nothing.
    coins.buy(QStringLiteral("skin.white"), 80, QStringLiteral("Белый"));
    defaults.set(QStringLiteral("setting.bed"), QStringLiteral("box"));
    defaults.set(QStringLiteral("setting.neck"), QStringLiteral("none"));
    shop->tap(item(ShopGrid::costumes, "dragonAzure"));
    EXPECT_TRUE(shop->dragonWorn());
    // Wearing the dragon leaves the stored bed alone. That is why the box is selected again below
    // without being chosen anew.
    EXPECT_EQ(defaults.string(QStringLiteral("setting.bed")), QStringLiteral("box"));
    shop->tap(item(ShopGrid::coats, "white"));
    EXPECT_FALSE(shop->dragonWorn());
    EXPECT_TRUE(item(ShopGrid::beds, "box").selected);
    EXPECT_FALSE(shop->pending());
    // A coat that names nothing counts as ginger.
    defaults.set(QStringLiteral("setting.skin"), QStringLiteral("tabby"));
    // The cat worn falls back to ginger, yet no card is marked in the list, ginger's included.
    EXPECT_EQ(shop->wornCoat(), CatSkin::ginger);
    for (const ShopItem& coat : shop->items(ShopGrid::coats))
        EXPECT_FALSE(coat.selected);
}

TEST_F(WardrobeShopTest, TheYarnBallIsBoughtFromItsToggle)
{
    shop->setYarn(false);
    EXPECT_FALSE(shop->yarn());
    EXPECT_EQ(calls["yarn"], 1);
    // A user who never had it: offered for sale.
    defaults.set(QStringLiteral("coins.owned"), QStringList());
    // A second ledger and shop read the same store after the owned list was emptied, so the ball
    // isn't owned here. This shop gets no actions, so changes must also work with empty callbacks.
    Coins other{{time, time, random, defaults, training, keys, idle}};
    WardrobeShop fresh(other, defaults, time, {});
    EXPECT_EQ(fresh.yarnLabel(), QStringLiteral("Клубок в язычке — 60 монет"));
    other.award(60 - other.balance(), QStringLiteral("тест"));
    fresh.setYarn(true);
    ASSERT_TRUE(fresh.pending());
    EXPECT_FALSE(fresh.yarn()) << "the toggle stays off until it is paid for";
    EXPECT_EQ(fresh.alert().title, QStringLiteral("Купить «Клубок» за 60 монет?"));
    // Paying also turns the toggle on; setYarn(true) isn't called a second time.
    fresh.confirm();
    EXPECT_TRUE(fresh.yarn());
    EXPECT_EQ(fresh.yarnLabel(), QStringLiteral("Клубок в язычке"));
    fresh.setYarn(false);
    // Switching off asks nothing, as there is nothing to pay for.
    EXPECT_FALSE(fresh.pending());
}

TEST_F(WardrobeShopTest, TheScarfCallbackFollowsEveryChangeButNotTheOpening)
{
    EXPECT_EQ(shop->scarf(), QStringLiteral("weather"));
    EXPECT_EQ(calls["scarf"], 0);
    shop->setScarf(QStringLiteral("always"));
    // Stores the same rule again, which is no change, so the count stays at 1.
    shop->setScarf(QStringLiteral("always"));
    EXPECT_EQ(calls["scarf"], 1);
    // Written to the store past the shop. The callback still runs, so it hangs on the stored value
    // and not on setScarf().
    defaults.set(QStringLiteral("setting.scarf"), QStringLiteral("never")); // elsewhere
    EXPECT_EQ(calls["scarf"], 2);
}

} // namespace
