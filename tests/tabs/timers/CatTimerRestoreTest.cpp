/*
 * Checks what a timer engine brings back from its stored state when it is created anew. A test
 * plants a stored value or lets an earlier engine leave one, restarts the engine, wires its
 * callback and runs the due tasks, then compares lists, notices, log lines, the stored value and
 * the files on disk. Damage has three outcomes here: a state unreadable as a whole moves to a
 * file, a single bad timer is dropped once the full text is copied, and a state that cannot be
 * copied stays stored.
 */
#include "TimerFixture.h"

#include "platform/storage/AppPaths.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>

namespace {

class CatTimerRestore : public TimerFixture {
protected:
    QList<RunningTimer> missed;
    int missedReports = 0;

    // The report of missed timers is delivered by a due task, so the callback has to be set
    // between restart() and runDue(). missedReports is not reset here, which lets a test count
    // reports across several restarts.
    void restartAndWire()
    {
        restart();
        engine->onMissed = [this](const QList<RunningTimer>& timers) {
            missed = timers;
            ++missedReports;
        };
        time.runDue();
    }

    QStringList setAside() const
    {
        return QDir(AppPaths::dataFolder()).entryList({QStringLiteral("timer-state.unreadable-*")}, QDir::Files);
    }

    // Set-aside files lie on disk and would outlast the test. The tests that loop over cases also
    // call this at the top of each pass, so that finding exactly one file speaks for the current
    // case alone.
    void TearDown() override
    {
        for (const QString& name : setAside())
            QFile::remove(AppPaths::dataFolder() + QLatin1Char('/') + name);
    }
};

TEST_F(CatTimerRestore, ARestartBringsBackEveryListAndTheRunningTimerStillEnds)
{
    const QUuid runs = startTimer(str("Чай"), 300, 2);
    const QUuid rests = startTimer(str("Яйцо"), 420, 4);
    // After these 20 s the running timer has 280 s to go and the paused one is frozen at 420 - 20
    // = 400 s, the value checked after the restart.
    time.advance(20);
    engine->pause(rests);
    engine->toggleFavorite({str("Кофе"), 240, 1});
    const QList<RunningTimer> timers = engine->timers();
    const QList<TimerPreset> recent = engine->recent();

    int finished = 0;
    restartAndWire();
    // The callback is set on the engine made by the restart. The ASSERT inside leaves only the
    // lambda, so finished stays 0 if the list has the wrong size.
    engine->onFinish = [&](const QList<RunningTimer>& ended) {
        ASSERT_EQ(ended.size(), 1);
        EXPECT_EQ(ended.first().id, runs);
        ++finished;
    };
    EXPECT_EQ(engine->timers(), timers);
    EXPECT_EQ(engine->favorites(), (QList<TimerPreset>{{str("Кофе"), 240, 1}}));
    EXPECT_EQ(engine->recent(), recent);
    EXPECT_EQ(missedReports, 0);
    EXPECT_DOUBLE_EQ(timer(1).left, 400);

    // 279.9 + 0.1 makes up the 280 s that were left, so the end must come at the original moment
    // and not 300 s after the restart.
    time.advance(279.9);
    EXPECT_EQ(finished, 0);
    time.advance(0.1);
    EXPECT_EQ(finished, 1) << "the restored end timer was armed";
}

TEST_F(CatTimerRestore, TimersThatEndedWhileTheAppWasClosedAreReportedOnce)
{
    const QUuid gone = startTimer(str("Чай"), 60);
    const QUuid rests = startTimer(str("Яйцо"), 30);
    engine->pause(rests);
    int finished = 0;

    // With the engine destroyed before the clock moves, the 60 s timer cannot ring by itself. Its
    // end is first noticed by the engine that restart() creates an hour later.
    engine.reset();
    time.advance(3600); // nobody runs meanwhile
    log.clear();
    restart();
    engine->onFinish = [&](const QList<RunningTimer>&) { ++finished; };
    engine->onMissed = [this](const QList<RunningTimer>& timers) {
        missed = timers;
        ++missedReports;
    };
    EXPECT_EQ(missedReports, 0) << "the hub hears of them after it wired the engine";
    time.runDue();

    ASSERT_EQ(missedReports, 1);
    ASSERT_EQ(missed.size(), 1);
    EXPECT_EQ(missed.first().id, gone);
    ASSERT_EQ(engine->timers().size(), 1);
    EXPECT_EQ(timer(0).id, rests) << "a paused timer comes back however old";
    EXPECT_DOUBLE_EQ(timer(0).left, 30);
    EXPECT_EQ(log.lines("timer"), QStringList{str("время вышло, пока программа была закрыта [\"Чай\"]")});
    EXPECT_EQ(engine->ringColor(), std::nullopt) << "no ring for a timer long gone";
    EXPECT_EQ(finished, 0);
    // The missed timer has already left the stored state, which is why the second restart below
    // has nothing to report and the count stays at 1.
    EXPECT_EQ(saved()->timers, engine->timers());

    restartAndWire();
    EXPECT_EQ(missedReports, 1) << "reported once, not at every start";
}

TEST_F(CatTimerRestore, AnUnreadableStateIsSetAsideNotReplaced)
{
    // A valid state holding one preset. Stored as text instead of bytes it still counts as
    // unreadable, and the favorites must come back empty although the JSON itself is sound.
    const QByteArray good = CatTimer::Saved{{}, {{QStringLiteral("F"), 60, 0}}, {}}.toJson();
    const struct {
        const char* what;
        Defaults::Value stored;
        QByteArray kept; // what the set-aside file holds; the stored bytes when empty
    } cases[] = {
        {"broken JSON", QByteArray("{\"timers\":[{"), QByteArray()},
        {"an empty object", QByteArray("{}"), QByteArray()},
        {"a timer without its total", QByteArray(R"({"timers":[{"id":"6F1C2A3E-9B7D-4E21-8C5A-0123456789AB",)"
                                                 R"("name":"x","color":0,"seconds":5,"left":0}],)"
                                                 R"("favorites":[],"recent":[]})"),
         QByteArray()},
        {"the JSON kept as text", QString::fromUtf8(good), good},
    };
    for (const auto& c : cases) {
        TearDown();
        // std::get throws if the variant holds another type. The text case has a non-empty kept,
        // so the conditional does not reach std::get for it.
        const QByteArray kept = c.kept.isEmpty() ? std::get<QByteArray>(c.stored) : c.kept;
        defaults.set(QStringLiteral("timer.state"), c.stored);
        log.clear();
        QStringList told;
        restartAndWire();
        // The listener is attached after the state was read, yet the notice is expected at once:
        // notices raised earlier wait for the first listener.
        engine->notices().tellTo([&](const StoreNotices::Notice& n) { told << n.said; });

        EXPECT_EQ(told, QStringList{str("таймеры не читаются — отложил их")}) << c.what;
        EXPECT_TRUE(engine->timers().isEmpty()) << c.what;
        EXPECT_TRUE(engine->favorites().isEmpty()) << c.what;
        EXPECT_FALSE(defaults.contains(QStringLiteral("timer.state"))) << c.what;
        const QStringList files = setAside();
        ASSERT_EQ(files.size(), 1) << c.what;
        // The name carries the fixture's clock time. No case advances the clock, so the same name
        // is expected in every pass.
        EXPECT_EQ(files.first(), QStringLiteral("timer-state.unreadable-20260302-060000.json"));
        QFile file(AppPaths::dataFolder() + QLatin1Char('/') + files.first());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), kept) << c.what;
        EXPECT_EQ(log.lines("timer"), QStringList{str("сохранённые таймеры не читаются; отложены в ")
                                                  + file.fileName()})
            << c.what;
    }
}

// One timer that cannot be read among good ones: the good ones come back,
// the stored text stays whole in a copy, the person hears of it once, and
// the next start finds only what was read. A timer of no or negative length
// is no damage: it comes back as it was.
TEST_F(CatTimerRestore, ABadTimerIsSetAsideAndTheGoodOnesStay)
{
    // An end 200 s ahead, written without decimals. Timers built on it are still running at the
    // restart, so none of them is dropped for having ended.
    const QByteArray soon = QByteArray::number(JsonDates::toReferenceSeconds(time.now()) + 200, 'f', 0);
    const QByteArray tea = R"({"id":"6F1C2A3E-9B7D-4E21-8C5A-0123456789AB","name":"Чай","color":2,"seconds":300,)"
                           R"("total":300,"end":)" + soon + R"(,"left":0})";
    // Uses a different id from the good timer, so the two entries are distinct and the outcome
    // depends only on the fields passed in.
    const auto other = [&](const QByteArray& fields) {
        return R"({"id":"7F1C2A3E-9B7D-4E21-8C5A-0123456789AB","name":"x","color":1,)" + fields + '}';
    };
    const QByteArray runs = R"("end":)" + soon + R"(,"left":0)";
    // kept says whether the second timer survives. Numbers out of range or not finite cost only
    // their own entry, even a bare NaN, which is not valid JSON. Zero or negative lengths are
    // accepted. The entries with left and no end are paused timers.
    const struct {
        const char* what;
        QByteArray timer;
        bool kept;
    } cases[] = {
        {"a total of 1e308", other(R"("seconds":300,"total":1e308,)" + runs), false},
        {"an end in the year 9999", other(R"("seconds":300,"total":300,"end":252423993600,"left":0)"), false},
        {"a bare NaN", other(R"("seconds":300,"total":NaN,)" + runs), false},
        {"a number too large for JSON", other(R"("seconds":300,"total":300,"left":1e999)"), false},
        {"NaN as a text", other(R"("seconds":300,"total":"NaN",)" + runs), false},
        {"a negative length", other(R"("seconds":-300,"total":-300,)" + runs), true},
        {"no length", other(R"("seconds":0,"total":0,)" + runs), true},
        {"a negative remainder, paused", other(R"("seconds":300,"total":300,"left":-5)"), true},
    };
    for (const auto& c : cases) {
        TearDown();
        const QByteArray stored = R"({"timers":[)" + tea + ',' + c.timer + R"(],"favorites":[],"recent":[]})";
        defaults.set(QStringLiteral("timer.state"), stored);
        log.clear();
        QStringList told;
        restartAndWire();
        engine->notices().tellTo([&](const StoreNotices::Notice& n) { told << n.said; });

        ASSERT_FALSE(engine->timers().isEmpty()) << c.what;
        EXPECT_EQ(timer(0).name, str("Чай")) << c.what;
        EXPECT_EQ(engine->timers().size(), c.kept ? 2 : 1) << c.what;
        // A kept timer is no damage, so there must be neither a file nor a notice, and the
        // remaining checks do not apply.
        if (c.kept) {
            EXPECT_TRUE(setAside().isEmpty()) << c.what;
            EXPECT_TRUE(told.isEmpty()) << c.what;
            continue;
        }
        ASSERT_EQ(setAside().size(), 1) << c.what;
        QFile copy(AppPaths::dataFolder() + QLatin1Char('/') + setAside().first());
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), stored) << c.what << ": the bad timer's text is kept";
        EXPECT_EQ(log.lines("timer"), QStringList{str("сохранённые таймеры: пропущено непонятных записей: 1 копия в ")
                                                  + copy.fileName()})
            << c.what;
        EXPECT_EQ(told, QStringList{str("таймеры: пропустил непонятных записей: 1")}) << c.what;
        // The bad entry is gone from the stored state too. Otherwise the restart below would meet
        // it again and repeat the notice.
        EXPECT_EQ(saved()->timers, engine->timers()) << c.what << ": what was read replaced the stored text";

        // The new listener appends to the same list, so the first notice has to be cleared before
        // silence can be checked.
        told.clear();
        restartAndWire();
        engine->notices().tellTo([&](const StoreNotices::Notice& n) { told << n.said; });
        EXPECT_EQ(engine->timers().size(), 1) << c.what;
        EXPECT_TRUE(told.isEmpty()) << c.what << ": told once, not at every start";
        EXPECT_EQ(setAside().size(), 1) << c.what;
    }
}

// A failed set-aside must not cost the person their data: the stored bytes stay untouched while
// the engine starts with no timers.
TEST_F(CatTimerRestore, AStateThatCannotBeSetAsideStaysWhereItIs)
{
    const QByteArray broken("{\"timers\":");
    defaults.set(QStringLiteral("timer.state"), broken);
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    // A file where the data folder should be.
    QFile blocker(QString::fromLocal8Bit(dataHome) + QStringLiteral("-blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // With a plain file as the data home, no folder can be created beneath it and writing the copy
    // fails.
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker.fileName()));
    log.clear();
    restartAndWire();
    // Put back before the checks, because an ASSERT may return early and TearDown looks up the
    // data folder again.
    qputenv("XDG_DATA_HOME", dataHome);

    EXPECT_EQ(defaults.bytes(QStringLiteral("timer.state")), broken);
    ASSERT_EQ(log.lines("timer").size(), 1);
    // Only the start of the line is compared, since the reason after the colon comes from the
    // failed write.
    EXPECT_TRUE(log.lines("timer").first().startsWith(str("сохранённые таймеры не читаются; отложить не удалось:")));
    EXPECT_TRUE(engine->timers().isEmpty());
}

// Here the folder can be reached but the bytes do not fit, so a file might be created and then
// left empty or cut short. The test needs a small disk it can fill and is skipped where none is
// available.
TEST_F(CatTimerRestore, ASetAsideThatDoesNotFitOnTheDiskKeepsTheStoredValue)
{
    FullDisk disk;
    if (!disk.available())
        GTEST_SKIP() << disk.why().toStdString();
    const QByteArray broken(2000, '{');
    defaults.set(QStringLiteral("timer.state"), broken);
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(disk.path()));
    ASSERT_TRUE(disk.fill());
    log.clear();
    restartAndWire();
    qputenv("XDG_DATA_HOME", dataHome);

    EXPECT_EQ(defaults.bytes(QStringLiteral("timer.state")), broken) << "the only copy stays";
    // QDir also lists a folder that does not exist as empty, so this holds whether or not the
    // folder was made.
    EXPECT_TRUE(QDir(disk.path() + QStringLiteral("/Kestrova")).entryList(QDir::Files).isEmpty())
        << "no empty or partial copy is left";
    ASSERT_EQ(log.lines("timer").size(), 1);
    EXPECT_TRUE(log.lines("timer").first().startsWith(str("сохранённые таймеры не читаются; отложить не удалось:")));
    // The failed write is logged once under storage, besides the engine's own line under timer.
    EXPECT_EQ(log.lines("storage").size(), 1);
}

} // namespace
