/*
 * Clicks through the wardrobe page as a user would and checks its cards, its message box and the
 * sections it shows. Clicks go to cards by index, so the tests depend on the order of the items in
 * a grid. A click ends in the page's shop, and the result is read back from the page, the ledger
 * or the store. The last test checks the line with the balance and the day's earnings alone, over
 * a ledger of its own.
 */
#include "settings/wardrobe/WardrobeTab.h"

#include "settings/LedgerOnFakes.h"
#include "settings/wardrobe/CoinsLine.h"
#include "settings/wardrobe/ShopCardGrid.h"
#include "settings/wardrobe/WardrobeShop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The page over a started ledger holding 60 coins, without a sprite sheet
// (the cat's pictures stay empty; taps work the same).
class WardrobeTabTest : public ::testing::Test, protected LedgerOnFakes {
protected:
    int skins = 0;
    std::unique_ptr<WardrobeTab> page;

    void SetUp() override
    {
        coins.start();
        // A fresh user has 3 coins, and 3 + 57 = 60.
        coins.award(57, QStringLiteral("тест"));
        SettingsActions actions;
        actions.skin = [this] { ++skins; };
        page = std::make_unique<WardrobeTab>(coins, defaults, time, nullptr, actions);
        page->resize(650, 600);
        page->show();
        // Lets the page lay itself out before a test aims at cardRect(), which needs the grid's
        // real size.
        QCoreApplication::processEvents();
    }

    void tapCoat(int index)
    {
        ShopCardGrid* coats = page->grid(0);
        QTest::mouseClick(coats, Qt::LeftButton, {}, coats->cardRect(index).center().toPoint());
    }

    // Finds a button of the open message box by its visible text and gives null when there is
    // none. A box must be open, since alert() is used without a check.
    QPushButton* button(const QString& text) const
    {
        for (QAbstractButton* b : page->alert()->buttons())
            if (b->text() == text)
                return static_cast<QPushButton*>(b);
        return nullptr;
    }
};

TEST_F(WardrobeTabTest, ATapAsksAndBuyBuys)
{
    EXPECT_EQ(page->grid(0)->items().size(), 8);
    EXPECT_EQ(ShopCardGrid::status(page->grid(0)->items()[1]), QStringLiteral("50 монет"));
    tapCoat(1); // "Серый"
    ASSERT_TRUE(page->alert());
    EXPECT_EQ(page->alert()->text(), QStringLiteral("Купить «Серый» за 50 монет?"));
    EXPECT_EQ(page->alert()->informativeText(), QStringLiteral("Останется 10."));
    ASSERT_TRUE(button(QStringLiteral("Отмена")));
    button(QStringLiteral("Отмена"))->click();
    EXPECT_FALSE(page->shop().pending());
    EXPECT_EQ(coins.balance(), 60);

    tapCoat(1);
    // The same tap asks again after a cancel, and Enter would now buy.
    EXPECT_EQ(page->alert()->defaultButton(), button(QStringLiteral("Купить")));
    button(QStringLiteral("Купить"))->click();
    // 60 − 50 = 10, the amount the question named.
    EXPECT_EQ(coins.balance(), 10);
    EXPECT_EQ(skins, 1);
    const ShopItem gray = page->grid(0)->items()[1];
    EXPECT_TRUE(gray.selected);
    EXPECT_EQ(ShopCardGrid::status(gray), QStringLiteral("куплено"));

    tapCoat(3); // "Белый", 80: the notice
    EXPECT_EQ(page->alert()->text(), QStringLiteral("Не хватает монет"));
    // The window manager's bar writes the title in bold beside its buttons.
    QFont bold = page->alert()->font();
    bold.setBold(true);
    EXPECT_GE(page->alert()->width(),
              QFontMetrics(bold).horizontalAdvance(page->alert()->windowTitle()) + WardrobeTab::titleBarRoom)
        << "its title whole in the title bar";
    ASSERT_TRUE(button(QStringLiteral("Понятно")));
    button(QStringLiteral("Понятно"))->click();
    // Still the one call from the purchase: closing the notice wears nothing.
    EXPECT_EQ(skins, 1);
}

TEST_F(WardrobeTabTest, ADragonHidesTheCatsSectionsUntilACatComesBack)
{
    EXPECT_TRUE(page->showsCatWear());
    ShopCardGrid* costumes = page->grid(1);
    QTest::mouseClick(costumes, Qt::LeftButton, {}, costumes->cardRect(4).center().toPoint()); // emerald
    EXPECT_FALSE(page->showsCatWear());
    // Grid 1 holds the costumes. This one is worn without a question, so the sections go away
    // after a single click.
    EXPECT_FALSE(page->alert());
    EXPECT_EQ(ShopCardGrid::status(costumes->items()[4]), QStringLiteral("куплено"));
    // The first coat needs no purchase either, so one click brings the cat and its sections back.
    tapCoat(0);
    EXPECT_TRUE(page->showsCatWear());
}

TEST_F(WardrobeTabTest, TheYarnToggleAndTheScarfPickerShowTheStoredValues)
{
    EXPECT_TRUE(page->yarnToggle()->isChecked());
    EXPECT_EQ(page->yarnToggle()->text(), QStringLiteral("Клубок в язычке"));
    page->yarnToggle()->click();
    EXPECT_EQ(defaults.boolean(QStringLiteral("setting.yarn")), false);
    EXPECT_EQ(page->scarfPicker()->currentData().toString(), QStringLiteral("weather"));
    // Written past the page, which must follow the store while it is open.
    defaults.set(QStringLiteral("setting.scarf"), QStringLiteral("sometimes"));
    EXPECT_EQ(page->scarfPicker()->currentIndex(), -1) << "a rule that names nothing selects nothing";
}

TEST(CoinsLine, SaysTheBalanceAndTodaysEarnings)
{
    LedgerOnFakes ledger;
    Coins& coins = ledger.coins;
    coins.start();
    CoinsLine line(coins);
    EXPECT_EQ(line.balanceText(), QStringLiteral("3 монеты"));
    // The 3 coins a fresh user starts with count as earned today.
    EXPECT_EQ(line.todayText(), QStringLiteral("Сегодня 3 из 35"));
}

} // namespace
