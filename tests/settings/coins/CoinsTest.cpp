/*
 * Runs the coin ledger through launches, days, purchases and damaged storage without real time or
 * input. The ledger is built from the fixture's fakes and reads its state from the defaults when
 * constructed; start() then begins the day, with its gift, first visit and quests. Events come in
 * through track(), award() and buy(), while key presses and idle time are picked up by a poll as
 * virtual time advances. A test sees the outcome in the balance, the history, the stored keys and
 * the notices gathered in `earned`. Building a second ledger on the same defaults stands for a
 * relaunch.
 */
#include "settings/coins/Coins.h"

#include "cat/training/Training.h"
#include "platform/desktop/InputIdle.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/Defaults.h"
#include "settings/coins/CoinLists.h"
#include "support/FakeKeyCounter.h"
#include "support/LogCapture.h"
#include "support/QtPrint.h"
#include "support/ScriptedRandom.h"
#include "support/VirtualTime.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Idle time as the test sets it.
struct SetIdle final : InputIdle {
    double seconds = 0;
    double secondsSinceInput() override { return seconds; }
};

// One notice from onEarn. The list of them runs oldest first, while the ledger's history runs
// newest first.
struct Earned {
    qint64 amount;
    QString text;
    friend bool operator==(const Earned&, const Earned&) = default;
};

// The ledger on virtual time (Monday 9:00 in Moscow) with its own defaults,
// a fake key counter and idle time; quest draws come from `random`.
class CoinsTest : public ::testing::Test {
protected:
    VirtualTime time;
    Defaults defaults;
    ScriptedRandom random;
    FakeKeyCounter keys;
    SetIdle idle;
    // Built from time and defaults, so it must be declared after them. Members are destroyed in
    // reverse order, and the ledger below therefore goes before the services it was given.
    Training training{time, defaults};
    std::unique_ptr<Coins> coins;
    std::vector<Earned> earned;
    bool hide = true;

    // Makes a ledger on whatever the defaults hold now, which is how tests relaunch or pick up
    // values they have just set. The new ledger is complete before the assignment destroys the old
    // one. It is not started: no gift, visit or new quests until coins->start().
    void make()
    {
        coins = std::make_unique<Coins>(Coins::Services{time, time, random, defaults, training, keys, idle});
        coins->onEarn = [this](qint64 amount, const QString& text) { earned.push_back({amount, text}); };
        coins->hideEnabled = [this] { return hide; };
    }

    // Today's quests drawn as the pools' items at these indices.
    void drawQuests(int chore, int rest, int big)
    {
        // The ranges are the pool sizes, four, two and two. As the tests below show, chore 0 is
        // pet3 and 3 is play, rest 0 is type2000 and 1 is breakTime, big 0 is type6000 and 1 is
        // hide.
        random.pushInteger(chore, 0, 3);
        random.pushInteger(rest, 0, 1);
        if (hide) // a pool of one draws nothing
            random.pushInteger(big, 0, 1);
    }

    void start(int chore = 0, int rest = 0, int big = 0)
    {
        // The draws are queued first, because start() takes them as soon as it finds a new day.
        // `hide` must be set before this too, as it decides whether there is a third draw.
        drawQuests(chore, rest, big);
        make();
        coins->start();
    }

    QList<QuestKind> kinds() const
    {
        QList<QuestKind> kinds;
        for (const Quest& quest : coins->quests())
            kinds.append(quest.kind);
        return kinds;
    }

    // Throws when today's list lacks the kind, so a wrong draw fails the test instead of giving
    // back some other quest.
    const Quest& quest(QuestKind kind) const
    {
        for (const Quest& quest : coins->quests())
            if (quest.kind == kind)
                return quest;
        throw std::logic_error("no such quest");
    }

    // Today already begun, after the welcome and the first visit, with
    // `earnedToday` coins earned and these quests.
    void dayBegun(int earnedToday, const QList<Quest>& quests)
    {
        // With the day, the visit and the welcome stored as done, start() pays nothing and keeps
        // the given quests, so no draws are queued. The balance is set to the day's earnings,
        // which lets a test follow both from one number.
        const QString today = time.localNow().date().toString(Qt::ISODate);
        defaults.set(QStringLiteral("coins.welcomed"), true);
        defaults.set(QStringLiteral("coins.day"), today);
        defaults.set(QStringLiteral("coins.visitDay"), today);
        defaults.set(QStringLiteral("coins.dayEarned"), qint64(earnedToday));
        defaults.set(QStringLiteral("coins.balance"), qint64(earnedToday));
        defaults.set(QStringLiteral("coins.quests"), CoinLists::encode(quests));
        make();
        coins->start();
    }

    void setLocalTime(const QDate& day, const QTime& at) { time.setWallTime(QDateTime(day, at, time.timeZone())); }
};

TEST_F(CoinsTest, FirstLaunchGivesTheYarnBallAndTheFirstVisit)
{
    start();
    // The gift is credited before the visit, so it comes second in the history but first in
    // `earned`. It is worth 0 coins and still gets a line and a notice.
    ASSERT_EQ(coins->history().size(), 2);
    EXPECT_EQ(coins->history()[0].text, QStringLiteral("Первый раз за день"));
    EXPECT_EQ(coins->history()[0].amount, 3);
    EXPECT_EQ(coins->history()[1].text, QStringLiteral("Подарок: клубок"));
    EXPECT_EQ(coins->history()[1].amount, 0);
    EXPECT_EQ(coins->balance(), 3);
    EXPECT_EQ(coins->earnedToday(), 3);
    EXPECT_TRUE(coins->owns(Coins::yarnKey));
    EXPECT_EQ(defaults.boolean(QStringLiteral("setting.yarn")), true);
    EXPECT_EQ(earned, (std::vector<Earned>{{0, QStringLiteral("подарок: клубок!")},
                                           {3, QStringLiteral("+3 монеты")}}));
    EXPECT_EQ(kinds(), (QList<QuestKind>{QuestKind::pet3, QuestKind::type2000, QuestKind::type6000}));

    // A second launch the same day gives nothing again.
    earned.clear();
    // The defaults are kept and no draws are queued: the day is already stored, so neither gift
    // nor visit comes again.
    make();
    coins->start();
    EXPECT_EQ(coins->balance(), 3);
    EXPECT_EQ(coins->history().size(), 2);
    EXPECT_TRUE(earned.empty());
}

TEST_F(CoinsTest, LoadingWritesNothing)
{
    // No start() here: reading alone must not leave any coin key behind in the defaults.
    make();
    EXPECT_TRUE(defaults.keys().filter(QStringLiteral("coins.")).isEmpty());
}

TEST_F(CoinsTest, TheCapStopsCappedCreditsAndMedalsPassIt)
{
    // The daily cap is 35, so 33 leaves room for 2. The typing quest would pay 10 and is cut to 2;
    // the petting quest after it finds no room at all.
    dayBegun(33, {{QuestKind::pet3, 0, false}, {QuestKind::type2000, 0, false}, {QuestKind::type6000, 0, false}});
    ASSERT_EQ(coins->quests().size(), 3);
    // Typed after the start, so all 1000 count, and the advance of 30 seconds brings the poll that
    // reads them. The quest is done at 1000 characters.
    keys.type(1000);
    time.advance(30);
    EXPECT_TRUE(quest(QuestKind::type2000).done);
    ASSERT_FALSE(coins->history().isEmpty()) << coins->earnedToday() << " " << coins->balance();
    EXPECT_EQ(coins->history()[0].text, QStringLiteral("Задание: Напечатай 1000 символов"));
    EXPECT_EQ(coins->history()[0].amount, 2);
    EXPECT_EQ(coins->earnedToday(), 35);
    EXPECT_EQ(coins->balance(), 35);

    const int lines = int(coins->history().size());
    earned.clear();
    // The third pet finishes the quest even though nothing can be paid for it: progress does not
    // depend on the cap.
    for (int i = 0; i < 3; ++i)
        coins->track(CoinEvent::pet);
    EXPECT_TRUE(quest(QuestKind::pet3).done);
    EXPECT_EQ(coins->history().size(), lines) << "a refused credit writes no line";
    EXPECT_TRUE(earned.empty());

    // A medal goes to the balance alone, 35 + 15 = 50, and leaves the day's earnings at 35, so it
    // uses up none of the cap.
    coins->award(15, QStringLiteral("Змейка: серебро"));
    EXPECT_EQ(coins->balance(), 50);
    EXPECT_EQ(coins->earnedToday(), 35);
    EXPECT_EQ(earned, (std::vector<Earned>{{15, QStringLiteral("+15 монет")}}));
    coins->award(0, QStringLiteral("ничего"));
    // One line more than before, from the medal: an award of 0 leaves no trace.
    EXPECT_EQ(coins->history().size(), lines + 1);
}

TEST_F(CoinsTest, AMedalNearTheTopOfTheBalanceTellsAndKeepsWhatFits)
{
    constexpr qint64 most = CoinLists::mostCoins;
    const struct {
        qint64 balance;
        qint64 award;
        qint64 added; // 0: nothing told, nothing kept
    } cases[] = {
        {most - 10, 15, 10},
        {most - 10, 10, 10},
        {0, most + 5, most},
        {most, 1, 0},
    };
    for (const auto& c : cases) {
        // Set behind the ledger's back, then read by the new one that make() builds. Clearing the
        // history lets each case expect exactly one line, and leaving out start() keeps the first
        // visit from adding coins.
        defaults.set(QStringLiteral("coins.balance"), c.balance);
        defaults.remove(QStringLiteral("coins.history"));
        earned.clear();
        make();
        coins->award(c.award, QStringLiteral("Змейка: золото"));
        const std::string at = std::to_string(c.balance) + " + " + std::to_string(c.award);
        EXPECT_EQ(coins->balance(), c.balance + c.added) << at;
        if (c.added == 0) {
            EXPECT_TRUE(earned.empty()) << at;
            EXPECT_TRUE(coins->history().isEmpty()) << at;
            continue;
        }
        // The notice tells what was added, not what was awarded: 15 coins at 10 below the limit
        // are told and stored as 10.
        EXPECT_EQ(earned, (std::vector<Earned>{{c.added, QStringLiteral("+%1 монет").arg(c.added)}})) << at;
        ASSERT_EQ(coins->history().size(), 1) << at;
        EXPECT_EQ(coins->history()[0].amount, c.added) << at;
    }
}

TEST_F(CoinsTest, TheThirdQuestIsHideOnlyWhenHidingIsOn)
{
    for (const bool on : {false, true}) {
        for (const int big : {0, 1}) {
            // With hiding off the third pool has one kind and takes no draw, so there is no second
            // case to try.
            if (!on && big == 1)
                continue;
            // Forgetting the stored day makes start() draw again; otherwise the quests of the
            // round before would stay.
            defaults.remove(QStringLiteral("coins.day"));
            hide = on;
            start(3, 1, big);
            EXPECT_EQ(kinds(), (QList<QuestKind>{QuestKind::play, QuestKind::breakTime,
                                                 big ? QuestKind::hide : QuestKind::type6000}))
                << on << big;
        }
    }
    // Each kind of a pool equally likely: a draw at the top of the range picks the last.
    hide = false;
    defaults.remove(QStringLiteral("coins.day"));
    random.push(0.999);
    // Two draws are enough, since the third pool has a single kind now. The first, near 1, gives
    // the last of four chores; the second, 0, the first of its pool.
    random.push(0.0);
    make();
    coins->start();
    EXPECT_EQ(kinds(), (QList<QuestKind>{QuestKind::play, QuestKind::type2000, QuestKind::type6000}));
}

TEST_F(CoinsTest, KeyPressesCountTowardsBothTypingQuests)
{
    // The counter already stands at 500 when the ledger starts, and that becomes the point from
    // which presses are counted.
    keys.type(500); // before the start: not counted
    start(0, 0, 0);
    keys.type(1500);
    time.advance(30);
    // The same 1500 presses go to both quests. The smaller one stops at its goal of 1000 and is
    // done, the larger one keeps all 1500.
    EXPECT_EQ(quest(QuestKind::type2000), (Quest{QuestKind::type2000, 1000, true}));
    EXPECT_EQ(quest(QuestKind::type6000), (Quest{QuestKind::type6000, 1500, false}));
    EXPECT_EQ(coins->history()[0].amount, 10);
    // Finishing a quest trains the cat by 8 besides paying 10 coins.
    EXPECT_EQ(training.today(), 8);

    // A counter that starts again counts its new count.
    keys.count = 600;
    time.advance(30);
    EXPECT_TRUE(quest(QuestKind::type6000).done);
}

TEST_F(CoinsTest, ABreakCountsWhenInputReturnsWithinAMinuteOfAPollThatSawIt)
{
    struct Case {
        double seenAfterBreak;
        bool done;
    };
    for (const Case c : {Case{10, true}, Case{90, false}}) {
        // Writes fresh quests and relaunches for each case, as the first one leaves the break
        // quest done.
        dayBegun(0, {{QuestKind::pet3, 0, false}, {QuestKind::breakTime, 0, false}, {QuestKind::type6000, 0, false}});
        // 320 seconds without input is past the five minutes asked for. The poll only notes the
        // break here; it takes a later poll with recent input to end it.
        idle.seconds = 320;
        time.advance(30);
        EXPECT_FALSE(quest(QuestKind::breakTime).done) << "the poll that sees the break never ends it";
        // 10 seconds since input is within the minute and completes the quest. 90 seconds is not,
        // and the break goes on waiting.
        idle.seconds = c.seenAfterBreak;
        time.advance(30);
        EXPECT_EQ(quest(QuestKind::breakTime).done, c.done) << c.seenAfterBreak;
    }
    // Still pending after the 90 s poll: input seen later ends it.
    idle.seconds = 5;
    time.advance(30);
    EXPECT_TRUE(quest(QuestKind::breakTime).done);
    EXPECT_EQ(coins->history()[0].text, QStringLiteral("Задание: Сделай перерыв 5 минут"));
}

TEST_F(CoinsTest, FindingTheCatTwicePaysOnceAndTrainsTwice)
{
    // Has to be on before start(), or the hide quest would not be in the pool from which draw 1
    // picks it.
    hide = true;
    start(0, 0, 1); // hide
    coins->track(CoinEvent::found);
    coins->track(CoinEvent::found);
    EXPECT_TRUE(quest(QuestKind::hide).done);
    // 3 for the first visit, 11 for the quest and 3 for the find. The second find pays nothing.
    EXPECT_EQ(coins->balance(), 3 + 11 + 3);
    // The quest is credited before the find that completed it, so the find is the newer line.
    EXPECT_EQ(coins->history()[0].text, QStringLiteral("Нашёл кота в прятках"));
    EXPECT_EQ(coins->history()[1].text, QStringLiteral("Задание: Найди кота в прятках"));
    // Each find trains by 10, paid or not, and the quest adds its 8 once.
    EXPECT_EQ(training.today(), 10 + 8 + 10);
}

TEST_F(CoinsTest, Purchases)
{
    start();
    // The ledger holds its balance in memory, so the stored value takes effect with the new ledger
    // made below. One coin short of 60 tests the edge of the price.
    defaults.set(QStringLiteral("coins.balance"), qint64(59));
    make();
    EXPECT_FALSE(coins->buy(QStringLiteral("toy.other"), 60, QStringLiteral("Клубок")));
    EXPECT_EQ(coins->balance(), 59);
    EXPECT_FALSE(coins->owns(QStringLiteral("toy.other")));

    // buy() returns true when the item may be used, not when coins were spent: a free item and one
    // already owned both succeed at no cost.
    EXPECT_TRUE(coins->buy(QStringLiteral("hat.pumpkin"), 0, QStringLiteral("Тыква")));
    EXPECT_FALSE(coins->owns(QStringLiteral("hat.pumpkin"))) << "a free item is never stored";
    EXPECT_TRUE(coins->buy(Coins::yarnKey, 60, QStringLiteral("Клубок"))) << "owned before: no charge";
    EXPECT_EQ(coins->balance(), 59);

    earned.clear();
    EXPECT_TRUE(coins->buy(QStringLiteral("skin.gray"), 50, QStringLiteral("Серый")));
    EXPECT_EQ(coins->balance(), 9);
    EXPECT_TRUE(coins->owns(QStringLiteral("skin.gray")));
    // The date is taken from the entry itself, so only the amount and the text are compared. A
    // purchase is written as a negative amount.
    EXPECT_EQ(coins->history()[0], (CoinEntry{coins->history()[0].date, -50, QStringLiteral("Покупка: Серый")}));
    // Spending makes no notice, although it does get a history line.
    EXPECT_TRUE(earned.empty());
    EXPECT_TRUE(defaults.stringList(QStringLiteral("coins.owned"))->contains(QStringLiteral("skin.gray")));
    EXPECT_EQ(defaults.integer(QStringLiteral("coins.balance")), 9);
}

TEST_F(CoinsTest, APurchaseIsSavedInOneWrite)
{
    const QString path = AppPaths::configFolder() + QStringLiteral("/coins-purchase.json");
    // A file left by an earlier run would already hold the purchase and upset the checks before
    // the write.
    QFile::remove(path);
    {
        Defaults store(path, time);
        store.set(QStringLiteral("coins.balance"), qint64(80));
        // Puts the 80 coins into the file at once, so the old state is there to be found when the
        // purchase has not been written yet.
        store.save();
        Coins ledger(Coins::Services{time, time, random, store, training, keys, idle});
        ASSERT_TRUE(ledger.buy(QStringLiteral("skin.white"), 80, QStringLiteral("Белый")));
        // Nothing of it reaches the file before the turn ends...
        Defaults before(path, time);
        // A second Defaults on the same path reads the file, not the memory of `store`. Old
        // balance, no owned list and no history together show that no part of the purchase was
        // written early.
        EXPECT_EQ(before.integer(QStringLiteral("coins.balance")), 80);
        EXPECT_FALSE(before.contains(QStringLiteral("coins.owned")));
        EXPECT_FALSE(before.contains(QStringLiteral("coins.history")));
        // The write waits for the event loop; this turn lets it run while ledger and store are
        // still alive.
        QCoreApplication::processEvents();
    }
    // ...and all of it after.
    Defaults after(path, time);
    EXPECT_EQ(after.integer(QStringLiteral("coins.balance")), 0);
    EXPECT_EQ(after.stringList(QStringLiteral("coins.owned")), QStringList{QStringLiteral("skin.white")});
    EXPECT_EQ(CoinLists::decodeHistory(*after.bytes(QStringLiteral("coins.history"))).items.size(), 1);
}

TEST_F(CoinsTest, TheHistoryKeepsTwoHundredLines)
{
    start();
    // The start leaves 2 lines, the gift and the first visit, so 198 awards fill the history to
    // exactly 200 with the gift still last.
    for (int i = 0; i < 198; ++i)
        coins->award(1, QString::number(i));
    ASSERT_EQ(coins->history().size(), 200);
    EXPECT_EQ(coins->history().last().text, QStringLiteral("Подарок: клубок"));
    // The line that makes 201 pushes out the oldest one, the gift, and the first visit becomes the
    // last.
    coins->award(1, QStringLiteral("новый"));
    EXPECT_EQ(coins->history().size(), 200);
    EXPECT_EQ(coins->history().first().text, QStringLiteral("новый"));
    EXPECT_EQ(coins->history().last().text, QStringLiteral("Первый раз за день"));
    make();
    EXPECT_EQ(coins->history().size(), 200);
}

TEST_F(CoinsTest, UnownedPricedChoicesGoBackToTheFreeOnes)
{
    struct Case {
        const char* key;
        const char* stored;
        const char* expected;
    };
    const Case cases[] = {
        {"setting.hat", "crown", "none"},   {"setting.hat", "santa", "santa"},
        {"setting.hat", "pumpkin", "pumpkin"}, {"setting.skin", "gray", "ginger"},
        {"setting.skin", "hero", "hero"},    {"setting.skin", "dragonRuby", "dragonRuby"},
        {"setting.neck", "glasses", "none"}, {"setting.neck", "collar", "collar"}, // owned below
        {"setting.bed", "house", "none"},    {"setting.bed", "box", "box"},
    };
    // Owned items are stored as "slot.item", so this entry covers the value "collar" of
    // "setting.neck" and no other choice in the table.
    defaults.set(QStringLiteral("coins.owned"), QStringList{QStringLiteral("neck.collar")});
    for (const Case& c : cases) {
        defaults.set(QString::fromLatin1(c.key), QString::fromLatin1(c.stored));
        // Makes the ledger without starting it, because start() would give the yarn ball and the
        // last check needs it unowned.
        make();
        coins->validateSelections();
        EXPECT_EQ(defaults.string(QString::fromLatin1(c.key)), QString::fromLatin1(c.expected)) << c.key << c.stored;
    }
    // A switch, not a named choice: with the ball not owned, it goes back to off.
    defaults.set(QStringLiteral("setting.yarn"), true);
    make();
    coins->validateSelections();
    EXPECT_EQ(defaults.boolean(QStringLiteral("setting.yarn")), false);
}

TEST_F(CoinsTest, EventsEitherSideOfMidnight)
{
    start(0, 0, 0); // pet3
    const QDate monday = time.localNow().date();
    // Two seconds before midnight, so the pet counts for Monday's quest. Nothing has told the
    // ledger of the new day when the next event arrives.
    setLocalTime(monday, QTime(23, 59, 58));
    coins->track(CoinEvent::pet);
    EXPECT_EQ(quest(QuestKind::pet3).progress, 1);
    earned.clear();
    // Tuesday's draws are queued before the event that needs them. The second quest differs from
    // Monday's, which shows that the list was really drawn anew.
    drawQuests(0, 1, 0);
    setLocalTime(monday.addDays(1), QTime(0, 0, 2));
    // The event itself starts the new day and is counted after that. In the other order the pet
    // would go to Monday's quest and be lost with it.
    coins->track(CoinEvent::pet);
    EXPECT_EQ(kinds(), (QList<QuestKind>{QuestKind::pet3, QuestKind::breakTime, QuestKind::type6000}));
    EXPECT_EQ(quest(QuestKind::pet3).progress, 1) << "the new day's quest, counted after the rollover";
    // Only Tuesday's visit: Monday's 3 coins no longer count towards the day.
    EXPECT_EQ(coins->earnedToday(), 3);
    EXPECT_EQ(earned, (std::vector<Earned>{{3, QStringLiteral("+3 монеты")}}));
    EXPECT_EQ(defaults.string(QStringLiteral("coins.day")), monday.addDays(1).toString(Qt::ISODate));
}

// A clock set back a day and forward again paid the day's first visit twice
// (and a find in hide-and-seek): each calendar day pays them once, whatever
// the clock does, across restarts too.
TEST_F(CoinsTest, EachCalendarDayPaysItsFirstVisitAndItsFindOnceHoweverTheClockMoves)
{
    // Counts history lines by text, so the checks do not depend on quest rewards or on the
    // balance.
    const auto paid = [this](const QString& text) {
        return std::count_if(coins->history().begin(), coins->history().end(),
                             [&](const CoinEntry& entry) { return entry.text == text; });
    };
    const auto visits = [&] { return paid(QStringLiteral("Первый раз за день")); };
    const auto finds = [&] { return paid(QStringLiteral("Нашёл кота в прятках")); };
    start();
    const QDate monday = time.localNow().date();
    // Monday has now paid one visit and one find, which is where the totals in the table begin.
    coins->track(CoinEvent::found);
    struct Step {
        const char* what;
        int day; // from Monday
        bool restart;
        qsizetype visits; // paid so far
        qsizetype finds;
    };
    // The totals grow only on a day not seen before: Sunday makes 2, Tuesday 3 and the day a year
    // back 4. Coming back to any of them, restarted or not, adds nothing.
    const Step steps[] = {
        {"back a day, to a day not yet visited", -1, false, 2, 2},
        {"forward again", 0, false, 2, 2},
        {"back again", -1, false, 2, 2},
        {"a restart there", -1, true, 2, 2},
        {"on to a new day", 1, false, 3, 3},
        {"back to Monday, restarted", 0, true, 3, 3},
        {"a year back", -365, false, 4, 4},
        {"and forward to Tuesday", 1, true, 4, 4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        setLocalTime(monday.addDays(step.day), QTime(10, 0));
        if (step.restart) {
            make();
            coins->start();
        }
        // The event makes the ledger notice the moved clock, and so pays the visit too. Without a
        // restart nothing else in the step does this.
        coins->track(CoinEvent::found);
        EXPECT_EQ(visits(), step.visits);
        EXPECT_EQ(finds(), step.finds);
    }

    // As an older version left it: the last day paid alone.
    for (const QString& key : defaults.keys())
        defaults.remove(key);
    earned.clear();
    setLocalTime(monday, QTime(10, 0));
    // Leaves "coins.visitDay" as the only record of a paid visit. Sunday then pays its own 3
    // coins, and back on Monday that single stored day must still count as paid.
    dayBegun(3, {});
    setLocalTime(monday.addDays(-1), QTime(10, 0));
    coins->track(CoinEvent::pet);
    setLocalTime(monday, QTime(10, 0));
    coins->track(CoinEvent::pet);
    EXPECT_EQ(earned, (std::vector<Earned>{{3, QStringLiteral("+3 монеты")}})) << "Sunday's visit only";
}

TEST_F(CoinsTest, StoredListsAreReadEntryByEntryAndTheDamagedValueIsKept)
{
    LogCapture log;
    start(0, 0, 0);
    // The entry of unknown kind is dropped and the ones around it are kept. The last has its keys
    // in another order, which makes no difference.
    const QByteArray quests =
        R"([{"kind":"pet3","progress":2,"done":false},{"kind":"dance","progress":0,"done":false},)"
        R"({"done":false,"progress":5,"kind":"type2000"}])";
    const QByteArray history = R"([{"date":1.5e9,"amount":3,"text":"a"},{"date":"x","amount":1,"text":"b"},7])";
    defaults.set(QStringLiteral("coins.quests"), quests);
    defaults.set(QStringLiteral("coins.history"), history);
    defaults.set(QStringLiteral("coins.balance"), QStringLiteral("many")); // the wrong type reads as absent
    // Not started, so what is compared is exactly what was read from storage.
    make();
    EXPECT_EQ(coins->quests(), (QList<Quest>{{QuestKind::pet3, 2, false}, {QuestKind::type2000, 5, false}}));
    EXPECT_EQ(coins->history(), (QList<CoinEntry>{{1.5e9, 3, QStringLiteral("a")}}));
    EXPECT_EQ(coins->balance(), 0);

    // One copy per damaged list; the balance of the wrong type gets none and just reads as 0. The
    // count needs a folder without earlier copies, which is why each is removed after its check.
    const QStringList copies = QDir(AppPaths::dataFolder()).entryList({QStringLiteral("coins.*.unreadable-*")});
    ASSERT_EQ(copies.size(), 2) << copies.join(u' ').toStdString();
    for (const QString& name : copies) {
        QFile copy(AppPaths::dataFolder() + u'/' + name);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        // The copy holds the bytes as they were stored, with the entries that could not be read.
        EXPECT_EQ(copy.readAll(), name.startsWith(QStringLiteral("coins.quests")) ? quests : history);
        copy.remove();
    }
    EXPECT_EQ(log.lines(QStringLiteral("coins")).size(), 2);
}

// A defaults file as a launch left it, with today's quest list and the
// history damaged; two launches that day read it.
TEST_F(CoinsTest, ADamagedListIsCopiedOnceAndWhatWasReadIsWhatTheNextLaunchFinds)
{
    const QString path = AppPaths::configFolder() + QStringLiteral("/coins-damaged.json");
    const QString today = time.localNow().date().toString(Qt::ISODate);
    const QByteArray quests = R"([{"kind":"pet3","progress":1,"done":false},{"kind":"dance"},7])";
    const QByteArray history = R"([{"date":1.5e9,"amount":3,"text":"a"},{"date":"x"}])";
    // The file keeps each value under its type's name, as in {"bool": true}, and byte arrays as
    // base64 text.
    const auto tagged = [](const char* type, const QJsonValue& value) { return QJsonObject{{QLatin1StringView(type), value}}; };
    const auto bytes = [](const QByteArray& b) { return QString::fromLatin1(b.toBase64()); };
    // The fixture is written with a plain QFile, which does not create missing folders.
    AppPaths::ensureFolder(AppPaths::configFolder());
    AppPaths::ensureFolder(AppPaths::dataFolder());
    QFile fixture(path);
    ASSERT_TRUE(fixture.open(QIODevice::WriteOnly));
    fixture.write(QJsonDocument(QJsonObject{{QStringLiteral("coins.welcomed"), tagged("bool", true)},
                                            {QStringLiteral("coins.day"), tagged("string", today)},
                                            {QStringLiteral("coins.visitDay"), tagged("string", today)},
                                            {QStringLiteral("coins.quests"), tagged("bytes", bytes(quests))},
                                            {QStringLiteral("coins.history"), tagged("bytes", bytes(history))}})
                      .toJson());
    fixture.close();

    const QDir data(AppPaths::dataFolder());
    const QStringList pattern{QStringLiteral("coins.*.unreadable-*")};
    // Copies left in the folder would match the pattern and spoil the exact list compared at the
    // end.
    for (const QString& name : data.entryList(pattern))
        QFile::remove(data.filePath(name));
    for (int launch = 1; launch <= 2; ++launch) {
        {
            Defaults store(path, time);
            Coins ledger(Coins::Services{time, time, random, store, training, keys, idle});
            // The stored day is today, so start() neither pays nor draws, and the quest list stays
            // at the one readable entry.
            ledger.start();
            EXPECT_EQ(ledger.quests(), (QList<Quest>{{QuestKind::pet3, 1, false}})) << launch;
            EXPECT_EQ(ledger.history(), (QList<CoinEntry>{{1.5e9, 3, QStringLiteral("a")}})) << launch;
        } // saved on the way out
        // Moves the clock by a minute, so a second copy would be stamped 060100 and show up beside
        // the first instead of hiding behind the same name.
        time.advance(60);
    }
    // 9:00 in Moscow is 06:00 in UTC. The first launch saves the readable entries on its way out,
    // so the second finds nothing damaged to copy.
    EXPECT_EQ(data.entryList(pattern),
              (QStringList{QStringLiteral("coins.history.unreadable-20260302-060000.json"),
                           QStringLiteral("coins.quests.unreadable-20260302-060000.json")}))
        << "one copy each, stamped with the first launch's time in UTC";
    for (const QString& name : data.entryList(pattern))
        QFile::remove(data.filePath(name));
}

TEST_F(CoinsTest, ChangesNotifyOnlyWhenAValueChanges)
{
    start(0, 0, 0);
    int questChanges = 0, balanceChanges = 0;
    // Connected after the start, so the signals of drawing quests and paying the visit are not
    // counted.
    QObject::connect(coins.get(), &Coins::questsChanged, [&] { ++questChanges; });
    QObject::connect(coins.get(), &Coins::balanceChanged, [&] { ++balanceChanges; });
    time.advance(30); // a poll without keys
    coins->track(CoinEvent::note); // no note quest today
    EXPECT_EQ(questChanges, 0);
    // The first of three pets moves the quest's progress but pays nothing yet, hence one quest
    // signal and none for the balance.
    coins->track(CoinEvent::pet);
    EXPECT_EQ(questChanges, 1);
    EXPECT_EQ(balanceChanges, 0);
}

} // namespace
