/*
 * Drives the score keeper with submitted games and reads the results from its answers, its
 * callbacks and the lists in its store. Bronze, silver and gold pay 5, 10 and 15 coins, once each,
 * and a lower score later takes nothing back. Rewards without a receiver wait in the store until
 * handOverPending finds callbacks. Damaged stored values are logged and dropped, and passed levels
 * from all chapters together raise the map hub's medals.
 */
#include "games/kinds/GameStats.h"
#include "support/QtPrint.h"
#include "platform/storage/Defaults.h"
#include "support/LogCapture.h"

#include <QSignalSpy>

#include <limits>

#include <gtest/gtest.h>

namespace {

// A stats keeper whose rewards are written down in the order they come.
struct Rewards {
    // Declared before the keeper that is built on it, since members are made in this order and
    // destroyed in reverse.
    Defaults store;
    GameStats stats{store};
    QStringList paid;

    Rewards()
    {
        stats.onMedalCoins = [this](int coins, const QString& reason) {
            paid << QStringLiteral("coins %1 %2").arg(coins).arg(reason);
        };
        stats.onTraining = [this](int points) { paid << QStringLiteral("training %1").arg(points); };
        stats.onPlayed = [this] { paid << QStringLiteral("quest"); };
    }
};

} // namespace

TEST(GameStats, FirstAndLaterGamesOfTheRunner)
{
    Rewards r;
    QSignalSpy changed(&r.stats, &GameStats::changed);

    auto first = r.stats.submit(GameKind::runner, 16);
    EXPECT_TRUE(first.newRecord);
    EXPECT_EQ(first.newMedals, (std::vector<int>{0}));
    EXPECT_EQ(r.stats.record(GameKind::runner), 16);
    EXPECT_EQ(r.stats.medalCount(GameKind::runner), 1);
    // Medal coins come first, then training, then the quest; comparing the whole list checks that
    // order too.
    EXPECT_EQ(r.paid, (QStringList{"coins 5 Кот-бегун: бронза", "training 10", "quest"}));
    EXPECT_EQ(changed.count(), 1);

    r.paid.clear();
    auto second = r.stats.submit(GameKind::runner, 12);
    EXPECT_FALSE(second.newRecord);
    EXPECT_TRUE(second.newMedals.empty());
    EXPECT_EQ(r.stats.record(GameKind::runner), 16);
    EXPECT_EQ(r.paid, (QStringList{"training 10", "quest"}));
    EXPECT_EQ(changed.count(), 1);

    // Equal to the record is no record; silver and gold come in one go.
    r.paid.clear();
    auto third = r.stats.submit(GameKind::runner, 16);
    EXPECT_FALSE(third.newRecord);
    auto fourth = r.stats.submit(GameKind::runner, 60);
    EXPECT_EQ(fourth.newMedals, (std::vector<int>{1, 2}));
    // Silver's 10 and gold's 15 arrive as one payment of 25 that names both. The filter leaves out
    // the training and quest lines of this game and the one before it.
    EXPECT_EQ(r.paid.filter(QStringLiteral("coins")), (QStringList{"coins 25 Кот-бегун: серебро, золото"}));
    EXPECT_EQ(r.stats.medalCount(GameKind::runner), 3);
}

TEST(GameStats, MedalsByScoreAgainstTheStoredCount)
{
    struct Case {
        GameKind kind;
        int score;
        std::vector<int> medals;
        int coins;
    };
    // A level also pays the map hub's bronze for its first passed level (5).
    const std::vector<Case> cases{
        {GameKind::city, 1150, {0, 1, 2}, 35}, {GameKind::pong, 0, {}, 0},
        {GameKind::pong, 3, {0, 1, 2}, 30},    {GameKind::chase, 59, {0}, 5},
        {GameKind::murburg, 7, {0, 1}, 15},
    };
    for (const Case& c : cases) {
        // A fresh store for each row, so that no row's medals count in the next: the bronze that
        // city brings the hub would otherwise be missing from murburg's new medals.
        Rewards r;
        int coins = 0;
        // Replaces the recording callback with a sum, however many payments come: city's 1150
        // gives 5 + 10 + 15 for its own medals and 5 for the hub's bronze, 35 in all.
        r.stats.onMedalCoins = [&](int amount, const QString&) { coins += amount; };
        EXPECT_EQ(r.stats.submit(c.kind, c.score).newMedals, c.medals) << caseName(c.kind) << c.score;
        EXPECT_EQ(coins, c.coins) << caseName(c.kind) << c.score;
        EXPECT_EQ(r.stats.medalCount(c.kind), int(c.medals.size()));
    }
    Rewards r;
    r.stats.submit(GameKind::city, 1150);
    r.stats.submit(GameKind::city, 300); // medals are never taken away
    EXPECT_EQ(r.stats.medalCount(GameKind::city), 3);
    EXPECT_EQ(r.stats.record(GameKind::city), 1150);
}

TEST(GameStats, TablesAreStoredAndReadBack)
{
    Defaults store;
    {
        GameStats stats(store);
        stats.onMedalCoins = [](int, const QString&) {};
        stats.onTraining = [](int) {};
        stats.submit(GameKind::runner, 16);
        stats.submit(GameKind::pong, 2);
    }
    // Entries are stored in order of name, not of play: the runner was submitted first. In the
    // medals table the number is how many were won.
    EXPECT_EQ(store.stringList(QStringLiteral("games.records")), (QStringList{"pong=2", "runner=16"}));
    EXPECT_EQ(store.stringList(QStringLiteral("games.medals")), (QStringList{"pong=2", "runner=1"}));

    GameStats again(store);
    EXPECT_EQ(again.record(GameKind::runner), 16);
    EXPECT_EQ(again.medalCount(GameKind::pong), 2);
    EXPECT_EQ(again.record(GameKind::fish), 0);
}

TEST(GameStats, OneDamagedEntryDoesNotEmptyTheTable)
{
    LogCapture log;
    Defaults store;
    store.set(QStringLiteral("games.records"),
              QStringList{"runner=16", "fish=lots", "=4", "pong", "chase=40"});
    store.set(QStringLiteral("games.medals"), QStringList{"runner=1", "snake=2.5"});
    GameStats stats(store);
    EXPECT_EQ(stats.record(GameKind::runner), 16);
    EXPECT_EQ(stats.record(GameKind::chase), 40);
    EXPECT_EQ(stats.record(GameKind::fish), 0);
    EXPECT_EQ(stats.medalCount(GameKind::runner), 1);
    EXPECT_EQ(stats.medalCount(GameKind::snake), 0);
    // Three bad records (fish=lots, =4 and pong) and one bad medal count (snake=2.5): one line for
    // each dropped entry.
    EXPECT_EQ(log.lines(QStringLiteral("games")).size(), 4);
    // Nothing is written at load; the next change writes the good entries.
    EXPECT_EQ(store.stringList(QStringLiteral("games.records"))->size(), 5);
    stats.submit(GameKind::fish, 3);
    EXPECT_EQ(store.stringList(QStringLiteral("games.records")),
              (QStringList{"chase=40", "fish=3", "runner=16"}));

    // A table that is not a list at all reads as empty.
    Defaults wrong;
    wrong.set(QStringLiteral("games.records"), qint64(12));
    EXPECT_TRUE(GameStats(wrong).records().isEmpty());
}

TEST(GameStats, RewardsWaitUntilTheirReceiversAreConnected)
{
    Defaults store;
    GameStats stats(store);
    // No callbacks are set yet, so these three games leave their rewards in the store: 15 coins
    // for the runner's bronze and silver, 5 for the fish's bronze, and 3 x 10 training points.
    stats.submit(GameKind::runner, 30);
    stats.submit(GameKind::fish, 15);
    stats.submit(GameKind::fish, 1);

    // Handed over only once there is somebody to take them, and only once.
    stats.handOverPending();
    QStringList paid;
    stats.onMedalCoins = [&](int coins, const QString& reason) {
        paid << QString::number(coins) + u' ' + reason;
    };
    stats.onTraining = [&](int points) { paid << QStringLiteral("training %1").arg(points); };
    GameStats reloaded(store); // they survive a restart
    reloaded.onMedalCoins = stats.onMedalCoins;
    reloaded.onTraining = stats.onTraining;
    reloaded.handOverPending();
    // Coins keep one payment with its reason for each game that won medals, while training is
    // added up into one sum.
    EXPECT_EQ(paid, (QStringList{"15 Кот-бегун: бронза, серебро", "5 Поймай рыбку: бронза", "training 30"}));
    paid.clear();
    reloaded.handOverPending();
    EXPECT_TRUE(paid.isEmpty());
    EXPECT_FALSE(store.contains(QStringLiteral("games.pendingCoins")));
    EXPECT_FALSE(store.contains(QStringLiteral("games.pendingTraining")));
}

TEST(GameStats, ADamagedTrainingSumIsDroppedNotOverflowed)
{
    // Adding 10 to the largest qint64 would overflow, a sum of points cannot be negative, and
    // 5'000'000'000 does not fit the int that onTraining takes.
    for (const qint64 stored : {std::numeric_limits<qint64>::max(), qint64(-5), qint64(5'000'000'000)}) {
        Defaults store;
        store.set(QStringLiteral("games.pendingTraining"), stored);
        GameStats stats(store);
        LogCapture log;
        stats.submit(GameKind::runner, 1);
        // The game's own points are kept: the sum starts again from them instead of adding them to
        // the bad value.
        EXPECT_EQ(store.integer(QStringLiteral("games.pendingTraining")), GameStats::trainingPerGame) << stored;
        EXPECT_EQ(log.lines(QStringLiteral("games")).size(), 1) << stored;

        // Changed behind the live keeper's back, so the sum must be read from the store at
        // hand-over; a remembered 10 would be handed on and fail the test.
        store.set(QStringLiteral("games.pendingTraining"), stored);
        QList<int> handed;
        stats.onTraining = [&](int points) { handed << points; };
        stats.handOverPending();
        EXPECT_TRUE(handed.isEmpty()) << stored;
    }
}

TEST(GameStats, PassedLevelsRaiseTheMapHubsMedalsOnce)
{
    Rewards r;
    QSignalSpy changed(&r.stats, &GameStats::changed);
    // 1, 7 and 21 passed levels, from any chapters; a level passed again adds nothing.
    std::vector<GameKind> levels;
    for (const GameKindChapter& chapter :
         {GameKinds::cityLevels, GameKinds::witchLevels, GameKinds::guardLevels, GameKinds::dragonLevels})
        levels.insert(levels.end(), chapter.begin(), chapter.end());
    // Plays the levels from index from up to, but not including, to: pass(14, 20) is six games.
    const auto pass = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            r.stats.submit(levels[i], 1); // a passed level's lowest score: no medal of its own
    };

    pass(0, 1);
    EXPECT_EQ(r.stats.passedLevels(), 1);
    EXPECT_EQ(r.stats.medalCount(GameKind::murburg), 1);
    EXPECT_EQ(r.paid, (QStringList{"coins 5 Мурбург: бронза", "training 10", "quest"}));
    r.paid.clear();
    pass(0, 1);
    EXPECT_EQ(r.paid, (QStringList{"training 10", "quest"}));

    r.paid.clear();
    pass(14, 20); // six levels of the guard's chapter: seven in all
    EXPECT_EQ(r.stats.passedLevels(), 7);
    EXPECT_EQ(r.stats.medalCount(GameKind::murburg), 2);
    EXPECT_EQ(r.paid.filter(QStringLiteral("coins")), (QStringList{"coins 10 Мурбург: серебро"}));
    // Training and the quest only for each game played, never for the hub.
    EXPECT_EQ(r.paid.filter(QStringLiteral("training")).size(), 6);
    EXPECT_EQ(r.paid.filter(QStringLiteral("quest")).size(), 6);

    r.paid.clear();
    // 13 levels here and one in the next call join the 7 so far to make 21. No medal lies between
    // 7 and 21, so gold is the only coin payment.
    pass(1, 14);
    pass(20, 21);
    EXPECT_EQ(r.stats.passedLevels(), 21);
    EXPECT_EQ(r.stats.medalCount(GameKind::murburg), 3);
    EXPECT_EQ(r.paid.filter(QStringLiteral("coins")), (QStringList{"coins 15 Мурбург: золото"}));
    // The hub's medals rise with the count of passed levels; no record of its own is stored along
    // the way.
    EXPECT_EQ(r.stats.record(GameKind::murburg), 0);

    // The level's own answer names only its own medals.
    EXPECT_TRUE(r.stats.submit(levels[27], 1).newMedals.empty());
    EXPECT_EQ(r.stats.medalCount(GameKind::murburg), 3);
    EXPECT_GE(changed.count(), 21);
}
