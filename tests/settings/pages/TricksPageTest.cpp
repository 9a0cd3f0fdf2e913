/*
 * Checks the tricks page over a `Training` object that takes its experience from a store and its
 * days from a virtual clock. One test walks through the level thresholds and compares the texts,
 * the percentage and which tricks are open. The others change the training under an open page,
 * click the buttons to see the trick reach the supplied action, and read the voice hint for
 * several names.
 */
#include "settings/pages/TricksPage.h"

#include "cat/training/Training.h"
#include "support/ScopedDefaults.h"
#include "support/VirtualTime.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

struct TricksPageTest : ::testing::Test {
    ScopedDefaults defaults;
    VirtualTime time;
    QList<Trick> asked;

    // Builds a page whose trick action records into `asked`. The training is taken by reference,
    // so a test declares it before the page.
    std::unique_ptr<TricksPage> open(Training& training)
    {
        SettingsActions actions;
        actions.trick = [this](Trick trick) { asked.append(trick); };
        return std::make_unique<TricksPage>(training, actions);
    }
};

TEST_F(TricksPageTest, TheLevelRankAndLocksFollowExperience)
{
    struct Case {
        qint64 xp;
        const char* level;
        const char* rank;
        int openTricks; // the first n in menu order
        // The share of the way from this level's threshold to the next, rounded down. At 80
        // experience level 3 runs from 20 + 40 = 60 to 80 + 40 = 120, so 20 of 60 gives 33; at
        // 559, one point short of level 8, it is 99 and not 100. The top level shows 100.
        int percent;
        const char* progress;
    } const cases[] = {
        {0, "Уровень 1", "Котёнок", 2, 0, "До 2 уровня — 20 опыта · сегодня 0 из 150"},
        {19, "Уровень 1", "Котёнок", 2, 95, "До 2 уровня — 1 опыта · сегодня 0 из 150"},
        {20, "Уровень 2", "Котёнок", 3, 0, "До 3 уровня — 40 опыта · сегодня 0 из 150"},
        {80, "Уровень 3", "Ученик", 4, 33, "До 4 уровня — 40 опыта · сегодня 0 из 150"},
        {559, "Уровень 7", "Мастер", 8, 99, "До 8 уровня — 1 опыта · сегодня 0 из 150"},
        {560, "Уровень 8", "Мастер", 9, 0, "До 9 уровня — 160 опыта · сегодня 0 из 150"},
        {720, "Уровень 9", "Звезда", 9, 0, "До 10 уровня — 180 опыта · сегодня 0 из 150"},
        {900, "Уровень 10", "Легенда", 9, 100, "Высший уровень — кот умеет всё"},
        {5000, "Уровень 10", "Легенда", 9, 100, "Высший уровень — кот умеет всё"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xp);
        // Stored before `Training` is built, so it is loaded as old experience, and the line still
        // says 0 earned today.
        defaults->set(QStringLiteral("training.xp"), c.xp);
        Training training(time, defaults.store());
        auto page = open(training);
        EXPECT_EQ(page->levelText(), QString::fromUtf8(c.level));
        EXPECT_EQ(page->rankText(), QString::fromUtf8(c.rank));
        EXPECT_EQ(page->progressPercent(), c.percent);
        EXPECT_EQ(page->progressLine(), QString::fromUtf8(c.progress));
        int i = 0;
        // Each trick has either a button or a lock text naming its level, not both; the counter
        // makes the first `openTricks` in this order the open ones. Inside the loop the local
        // `open` hides the fixture's method of that name.
        for (const Trick trick : allCases<Trick>()) {
            const bool open = i++ < c.openTricks;
            EXPECT_EQ(page->showButton(trick) != nullptr, open) << rawValue(trick).toStdString();
            EXPECT_EQ(page->lockText(trick),
                      open ? QString() : QStringLiteral("с %1 уровня").arg(unlockLevel(trick)));
        }
    }
    // Takes the current level, the experience still needed and today's gain, and names the level
    // after the current one.
    EXPECT_EQ(TricksPage::progressText(3, 40, 25), QStringLiteral("До 4 уровня — 40 опыта · сегодня 25 из 150"));
}

TEST_F(TricksPageTest, AGainRedrawsAndShowAsksTheHub)
{
    defaults->set(QStringLiteral("training.xp"), qint64(15));
    Training training(time, defaults.store());
    auto page = open(training);
    EXPECT_EQ(page->daysText(), QStringLiteral("1 день вместе"));
    EXPECT_EQ(page->showButton(Trick::paw), nullptr);
    // 15 + 5 = 20 is exactly the threshold of level 2, which unlocks `paw`. Only the 5 counts
    // towards today's 150.
    training.gain(5);
    EXPECT_EQ(page->levelText(), QStringLiteral("Уровень 2"));
    EXPECT_EQ(page->progressLine(), QStringLiteral("До 3 уровня — 40 опыта · сегодня 5 из 150"));
    // Asked for again, since there was no button before the gain, and asserted because the next
    // line clicks it.
    ASSERT_NE(page->showButton(Trick::paw), nullptr);
    page->showButton(Trick::paw)->click();
    page->showButton(Trick::sit)->click();
    EXPECT_EQ(asked, (QList<Trick>{Trick::paw, Trick::sit}));
    // Three days in seconds. The first day already counts as one, so this gives 1 + 3 = 4, read
    // after another gain has made the page redraw.
    time.advance(3 * 86400);
    training.gain(1);
    EXPECT_EQ(page->daysText(), QStringLiteral("4 дня вместе"));
}

TEST_F(TricksPageTest, TheVoiceHintNamesTheCat)
{
    Training training(time, defaults.store());
    struct Case {
        std::optional<QString> name;
        const char* says;
    } const cases[] = {{std::nullopt, "«Кот, сидеть»"},
                       {QString(), "«Кот, сидеть»"},
                       {QStringLiteral("Барсик"), "«Барсик, сидеть»"}};
    for (const Case& c : cases) {
        // The case without a name has to come first: nothing removes the key between rounds, so
        // once set it would stay.
        if (c.name)
            defaults->set(QStringLiteral("setting.catName"), *c.name);
        // Each round opens a new page, which lives only until the end of this statement, long
        // enough for its hint to be read.
        EXPECT_TRUE(open(training)->hint().contains(QString::fromUtf8(c.says))) << c.says;
    }
}

} // namespace
