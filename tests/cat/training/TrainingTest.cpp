/*
 * Drives Training through gains, day changes and restarts, and checks its levels, daily cap,
 * unlocked tricks, stored values, log lines and signals. Stored values go into the defaults first,
 * then a Training is built from them, since it reads them at creation. Time moves only when a test
 * advances it, which makes dates and day boundaries exact. Building a second Training over the
 * same defaults stands for a restart of the program.
 */
#include "cat/training/Training.h"

#include "platform/storage/Defaults.h"
#include "support/LogCapture.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One recorded onLevelUp call. Equality also compares the order of the tricks, so expected lists
// must follow the order of unlocking.
struct LevelUp {
    int level;
    QList<Trick> tricks;
    friend bool operator==(const LevelUp&, const LevelUp&) = default;
};

// Training on virtual time (Monday 2 March 2026, 09:00 in Moscow) with its
// own defaults; level-ups and log lines are recorded.
class TrainingTest : public ::testing::Test {
protected:
    VirtualTime time;
    Defaults defaults;
    LogCapture log;
    std::vector<LevelUp> levelUps;
    // Declared last so that it is destroyed first, while the time and defaults it was built with
    // still exist.
    std::unique_ptr<Training> training;

    void make()
    {
        // A repeated call replaces the previous training, and signal connections made to the old
        // object go with it. The time, defaults, log and recorded level-ups stay.
        training = std::make_unique<Training>(time, defaults);
        training->onLevelUp = [this](int level, const QList<Trick>& tricks) { levelUps.push_back({level, tricks}); };
    }

    // A training that already holds `xp`, `today` of them gained today.
    void makeWith(qint64 xp, qint64 today)
    {
        defaults.set(QStringLiteral("training.xp"), xp);
        defaults.set(QStringLiteral("training.today"), today);
        // The day must match the virtual date, or the stored count for today would be dropped to 0
        // at creation.
        defaults.set(QStringLiteral("training.day"), QStringLiteral("2026-03-02"));
        make();
    }

    void nextDay() { time.advance(24 * 3600); }
};

TEST_F(TrainingTest, LevelsStartAtTheirTotalsAndStopAtTen)
{
    // Each level takes 20 points more than the one before: 20, 40, 60 and so on up to 180 between
    // 720 and 900. One point below a start still belongs to the previous level.
    const qint64 starts[] = {0, 20, 60, 120, 200, 300, 420, 560, 720, 900};
    for (int level = 1; level <= 10; ++level) {
        EXPECT_EQ(Training::levelStart(level), starts[level - 1]);
        EXPECT_EQ(Training::levelFor(starts[level - 1]), level);
        if (level > 1) {
            EXPECT_EQ(Training::levelFor(starts[level - 1] - 1), level - 1);
        }
    }
    EXPECT_EQ(Training::levelFor(100000), 10);
}

TEST_F(TrainingTest, ProgressAndPointsToTheNextLevel)
{
    // Progress is the share of the current level already earned: 40 points are 20 into the 40 that
    // level 2 spans, giving 0.5, and 899 is 179 into the 180 of level 9. At level 10 progress
    // stays full and nothing remains to the next level.
    const struct {
        qint64 xp;
        int level;
        double progress;
        qint64 toNext;
    } cases[] = {
        {0, 1, 0.0, 20}, {19, 1, 0.95, 1}, {40, 2, 0.5, 20}, {899, 9, 179.0 / 180, 1},
        {900, 10, 1.0, 0}, {5000, 10, 1.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xp);
        makeWith(c.xp, 0);
        EXPECT_EQ(training->level(), c.level);
        EXPECT_DOUBLE_EQ(training->progress(), c.progress);
        EXPECT_EQ(training->toNext(), c.toNext);
    }
}

TEST_F(TrainingTest, TheDailyCapTrimsAGainAndThenRefusesTheRestOfTheDay)
{
    // With 140 of the daily 150 used, only 10 of the 20 points fit.
    makeWith(500, 140);
    training->gain(20);
    EXPECT_EQ(training->xp(), 510);
    EXPECT_EQ(training->today(), 150);
    EXPECT_EQ(log.lines("training"), QStringList{QStringLiteral("+10 опыта, всего 510 уровень 7")});

    int changes = 0;
    // Connected after the first gain, so the counter sees only the refused one.
    QObject::connect(training.get(), &Training::changed, [&] { ++changes; });
    training->gain(5);
    EXPECT_EQ(training->xp(), 510);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(log.lines("training").size(), 1) << "a refused gain logs nothing";
    EXPECT_EQ(defaults.integer(QStringLiteral("training.xp")), 510);
    EXPECT_EQ(defaults.integer(QStringLiteral("training.today")), 150);
}

TEST_F(TrainingTest, TheDayRollsOverOnTheFirstGainOfANewDay)
{
    // The count starts at the cap, so the gain of 3 is accepted only if the new day resets it
    // before the cap is applied.
    makeWith(500, 150);
    nextDay();
    EXPECT_EQ(training->today(), 150) << "nothing happens until a gain";
    EXPECT_EQ(defaults.string(QStringLiteral("training.day")), QStringLiteral("2026-03-02"));

    training->gain(3);
    EXPECT_EQ(defaults.string(QStringLiteral("training.day")), QStringLiteral("2026-03-03"));
    EXPECT_EQ(training->today(), 3);
    EXPECT_EQ(training->xp(), 503);

    // A restart the same day picks up today's count; the next day it starts afresh.
    make();
    EXPECT_EQ(training->today(), 3);
    nextDay();
    make();
    EXPECT_EQ(training->today(), 0);
}

TEST_F(TrainingTest, ALevelUpReportsEveryTrickItUnlocksAndNeverSitOrLie)
{
    // A gain makes at most one report, carrying the final level and the tricks of all levels
    // passed. From 15, a gain of 45 reaches 60, so level 3 is reported with the tricks of levels 2
    // and 3. Levels 9 and 10 unlock nothing but are still reported, with an empty list.
    const struct {
        qint64 xp;
        int gain;
        std::vector<LevelUp> reported;
    } cases[] = {
        {19, 4, {{2, {Trick::paw}}}},
        {15, 45, {{3, {Trick::paw, Trick::beg}}}},
        {0, 19, {}},
        {60, 10, {}},
        {890, 150, {{10, {}}}},
        {700, 150, {{9, {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xp);
        levelUps.clear();
        makeWith(c.xp, 0);
        training->gain(c.gain);
        EXPECT_EQ(levelUps, c.reported);
    }
    // From 410 to 560 the cat passes 420 (7) and reaches 560 (8).
    levelUps.clear();
    makeWith(410, 0);
    training->gain(150);
    EXPECT_EQ(levelUps, (std::vector<LevelUp>{{8, {Trick::bow, Trick::dig}}}));
}

TEST_F(TrainingTest, AGainLogsItsFourItems)
{
    makeWith(20, 0);
    training->gain(3);
    EXPECT_EQ(log.lines("training"), QStringList{QStringLiteral("+3 опыта, всего 23 уровень 2")});
}

TEST_F(TrainingTest, DaysCountsLocalDaysFromTheStartCountingTheFirst)
{
    make();
    EXPECT_EQ(training->days(), 1);
    EXPECT_EQ(defaults.date(QStringLiteral("training.since")), time.now()) << "written at the first creation";
    time.advance(14 * 3600 + 59 * 60); // 23:59 the same day
    EXPECT_EQ(training->days(), 1);
    // One more minute crosses midnight, and the second day begins although less than 24 hours have
    // passed since the start.
    time.advance(60);
    EXPECT_EQ(training->days(), 2);
    // This lands on 8 March, and 2 to 8 March counted with both ends is 7 days.
    time.advance(5 * 24 * 3600);
    make();
    EXPECT_EQ(training->days(), 7) << "the stored start is kept";
}

TEST_F(TrainingTest, UnreadableStoredValuesFallBackAndLogOnceEach)
{
    const QString xp = QStringLiteral("training.xp");
    const QString today = QStringLiteral("training.today");
    const QString day = QStringLiteral("training.day");
    const QString since = QStringLiteral("training.since");
    // A bad total becomes 0 without touching today's count, and a count outside 0 to 150 is
    // clamped to the nearer end. An unreadable day resets the count to 0 because it can't be tied
    // to today.
    const struct {
        const char* what;
        QString key;
        Defaults::Value value;
        qint64 xp;
        int today;
    } cases[] = {
        {"a fraction", xp, 12.5, 0, 40},
        {"a negative total", xp, qint64(-5), 0, 40},
        {"text", xp, QStringLiteral("сто"), 0, 40},
        {"a whole real", xp, 300.0, 300, 40},
        {"today above the cap", today, qint64(400), 100, 150},
        {"today below zero", today, qint64(-3), 100, 0},
        {"a day that is not a date", day, QStringLiteral("вчера"), 100, 0},
        {"a day of another type", day, qint64(20260302), 100, 0},
        {"a start that is not a date", since, QStringLiteral("давно"), 100, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The defaults outlive each case, so all four keys get good values before one is spoiled.
        // Any log line then comes from that key alone.
        defaults.set(xp, qint64(100));
        defaults.set(today, qint64(40));
        defaults.set(day, QStringLiteral("2026-03-02"));
        defaults.set(since, time.now().addDays(-3));
        defaults.set(c.key, c.value);
        log.clear();
        make();
        EXPECT_EQ(training->xp(), c.xp);
        EXPECT_EQ(training->today(), c.today);
        // Only the case of 300.0 expects 300: a real without a fraction is accepted as a whole
        // number and logs nothing.
        const bool wellFormedReal = c.xp == 300;
        EXPECT_EQ(log.lines("training").size(), wellFormedReal ? 0 : 1) << log.lines().join(u'\n').toStdString();
        if (c.key == since) {
            // The good start three days back would give 4 days, so 1 shows that it was replaced.
            EXPECT_EQ(training->days(), 1);
            EXPECT_EQ(defaults.date(since), time.now()) << "the start becomes now and is written";
        }
    }
}

TEST_F(TrainingTest, GainsNotifyAndSaveOnlyOnRealChanges)
{
    make();
    int changes = 0;
    QObject::connect(training.get(), &Training::changed, [&] { ++changes; });
    // Zero and negative gains leave the total alone and emit no signal.
    training->gain(0);
    training->gain(-4);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(training->xp(), 0);
    training->gain(2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(defaults.integer(QStringLiteral("training.xp")), 2);
}

} // namespace
