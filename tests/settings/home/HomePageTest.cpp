/*
 * Checks what the home page shows, stores and reports, over real coin and training services with
 * scripted input and time. A test calls make(), which seeds the coin keys, starts Coins and only
 * then builds the page; the test then drives its widgets or changes the shared state. Page,
 * services and test use one scoped defaults store, so a value set there must show in a page
 * already built.
 */
#include "settings/home/HomePage.h"

#include "cat/training/Training.h"
#include "settings/coins/CoinLists.h"
#include "settings/coins/Coins.h"
#include "support/FakeHotKeys.h"
#include "support/FakeInputIdle.h"
#include "support/FakeKeyCounter.h"
#include "support/QtPrint.h"
#include "support/ScopedDefaults.h"
#include "support/ScriptedRandom.h"
#include "support/VirtualTime.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

class HomePageTest : public ::testing::Test {
protected:
    VirtualTime time{QDateTime(QDate(2026, 7, 6), QTime(12, 0), QTimeZone("Europe/Moscow"))};
    ScopedDefaults defaults;
    ScriptedRandom random;
    FakeKeyCounter keys;
    FakeInputIdle idle{time};
    FakeHotKeys hotKeys;
    Training training{time, defaults.store()};
    // Owned here because the page works on *coins, which has to outlive it; a second make()
    // destroys the Coins an earlier page was given.
    std::unique_ptr<Coins> coins;
    int names = 0;
    QList<CatPage> opened;

    std::unique_ptr<HomePage> make(const QList<Quest>& quests = {})
    {
        const QString today = time.localNow().date().toString(Qt::ISODate);
        // Seeded before start(), so that Coins finds the welcome and today's visit already behind
        // it and the page lists exactly the quests passed in.
        defaults->set(text("coins.welcomed"), true);
        defaults->set(text("coins.day"), today);
        defaults->set(text("coins.visitDay"), today);
        defaults->set(text("coins.quests"), CoinLists::encode(quests));
        coins = std::make_unique<Coins>(Coins::Services{time, time, random, defaults.store(), training, keys, idle});
        coins->start();
        SettingsActions actions;
        actions.name = [this] { ++names; };
        return std::make_unique<HomePage>(HomePage::Sources{defaults.store(), *coins, training, nullptr, hotKeys}, actions,
                                          [this](CatPage page) { opened << page; });
    }

    // Takes only direct children named quest, so a widget deeper in a row cannot add to the count,
    // and keeps child order, which lets a test address a row by its quest's index.
    static QList<QWidget*> questRows(const HomePage& page)
    {
        return page.quests()->findChildren<QWidget*>(text("quest"), Qt::FindDirectChildrenOnly);
    }
};

TEST_F(HomePageTest, LevelAndRankFollowTheExperience)
{
    struct Case {
        qint64 xp;
        int days;
        const char* shown;
    };
    // Pairs around a threshold pin it down: 19 is still level 1 and 20 is level 2, 899 is level 9
    // and 900 is level 10, where 50000 stays too. The days cover the Russian plurals: 1 and 21
    // take день, 2 and 3 take дня, 5 and 100 take дней, and so does 11 although it ends in 1.
    const Case cases[] = {
        {0, 1, "Уровень 1 · Котёнок · 1 день вместе"},   {19, 2, "Уровень 1 · Котёнок · 2 дня вместе"},
        {20, 5, "Уровень 2 · Котёнок · 5 дней вместе"},  {60, 5, "Уровень 3 · Ученик · 5 дней вместе"},
        {560, 21, "Уровень 8 · Мастер · 21 день вместе"}, {899, 11, "Уровень 9 · Звезда · 11 дней вместе"},
        {900, 100, "Уровень 10 · Легенда · 100 дней вместе"}, {50000, 3, "Уровень 10 · Легенда · 3 дня вместе"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xp);
        EXPECT_EQ(HomePage::levelText(c.xp, c.days), text(c.shown));
    }
}

TEST_F(HomePageTest, TheNameIsStoredAsTypedAndEachChangeTellsTheApp)
{
    const auto page = make();
    EXPECT_EQ(page->nameField()->text(), QString());
    EXPECT_EQ(page->nameField()->placeholderText(), text("Как зовут кота?"));
    // Cyrillic letters as a keyboard layout types them (QTest knows ASCII keys only).
    for (const QChar letter : text("Мур ")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(page->nameField(), &press);
    }
    // One call for each of the four presses, the trailing space included; Return then adds a fifth
    // although the text stays the same.
    EXPECT_EQ(names, 4);
    EXPECT_EQ(defaults->string(text("setting.catName")), text("Мур "));
    QTest::keyClick(page->nameField(), Qt::Key_Return);
    EXPECT_EQ(names, 5);

    // A name changed elsewhere shows, and is not a change of this field.
    defaults->set(text("setting.catName"), text("Барсик"));
    EXPECT_EQ(page->nameField()->text(), text("Барсик"));
    EXPECT_EQ(names, 5);
}

TEST_F(HomePageTest, ThePortraitAndTheLevelLeadToTheirPages)
{
    const auto page = make();
    EXPECT_EQ(page->portrait()->toolTip(), text("Гардероб"));
    QTest::mouseClick(page->portrait(), Qt::LeftButton);
    EXPECT_EQ(page->levelButton()->toolTip(), text("Трюки и опыт"));
    page->levelButton()->click();
    EXPECT_EQ(opened, (QList<CatPage>{CatPage::wardrobe, CatPage::tricks}));

    EXPECT_TRUE(page->levelButton()->text().startsWith(text("Уровень 1 · Котёнок")));
    // Crosses the thresholds at 20 and 60 in one step, so the level goes from 1 to 3, and the
    // button of the open page has to follow without a rebuild.
    training.gain(60);
    EXPECT_TRUE(page->levelButton()->text().startsWith(text("Уровень 3 · Ученик"))) << page->levelButton()->text().toStdString();
}

TEST_F(HomePageTest, OnlyOpenQuestsWithAGoalAboveOneShowTheirProgress)
{
    // The first quest stands at 1 of 3 and is open, the second is done, the third has a goal of 1:
    // only the first meets both conditions for a bar.
    const auto page = make({{QuestKind::pet3, 1, false}, {QuestKind::shelf2, 2, true}, {QuestKind::note, 0, false}});
    const QList<QWidget*> rows = questRows(*page);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_NE(rows[0]->findChild<QProgressBar*>(), nullptr);
    EXPECT_EQ(rows[1]->findChild<QProgressBar*>(), nullptr); // done
    EXPECT_EQ(rows[2]->findChild<QProgressBar*>(), nullptr); // goal 1
    QStringList texts;
    for (const QLabel* label : rows[0]->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(text("1 из 3"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(text("+%1").arg(Quest::reward(QuestKind::pet3)))) << texts.join(u'|').toStdString();
    // The label is picked by its place in the row, so a label added ahead of it would shift this
    // check.
    EXPECT_TRUE(rows[1]->findChildren<QLabel*>()[1]->font().strikeOut());
}

TEST_F(HomePageTest, NoQuestsDrawnShowsOnlyTheHeaderAndTheNote)
{
    const auto page = make();
    EXPECT_TRUE(questRows(*page).isEmpty());
}

} // namespace
