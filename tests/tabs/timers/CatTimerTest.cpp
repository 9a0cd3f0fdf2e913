/*
 * Drives one timer engine through its public operations on virtual time and checks three things
 * after each: its lists, the signals it emits and what it wrote to the in-memory defaults. Time
 * moves only through advance, so ends and pauses can be checked to a tenth of a second. Reading
 * the stored state back and comparing it with the live lists shows that an operation saved its
 * result. Where a test restarts or rebuilds the engine, the new one knows only what those defaults
 * hold.
 */
#include "TimerFixture.h"

#include <QSignalSpy>

namespace {

using CatTimerOps = TimerFixture;

TEST_F(CatTimerOps, StartAppendsARunningTimerRemembersThePresetLogsAndSaves)
{
    // Taken before the start; virtual time stands still in between, so the end must be exactly 300
    // seconds later.
    const QDateTime started = time.now();
    const QUuid id = startTimer(str("Чай"), 300, 2);

    ASSERT_EQ(engine->timers().size(), 1);
    const RunningTimer& t = timer(0);
    EXPECT_EQ(t.id, id);
    EXPECT_EQ(t.name, str("Чай"));
    EXPECT_EQ(t.color, 2);
    EXPECT_EQ(t.seconds, 300);
    EXPECT_DOUBLE_EQ(t.total, 300);
    EXPECT_EQ(t.end, started.addSecs(300));
    // A running timer is described by its end alone; the remainder field stays 0 until a pause
    // fills it.
    EXPECT_DOUBLE_EQ(t.left, 0);
    EXPECT_EQ(engine->recent(), (QList<TimerPreset>{{str("Чай"), 300, 2}}));
    EXPECT_EQ(log.lines("timer"), QStringList{str("старт Чай 300 с")});

    // Decoded from the stored bytes, so this compares what was written, not the engine with
    // itself.
    const auto state = saved();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->timers, engine->timers());
    EXPECT_EQ(state->recent, engine->recent());
}

TEST_F(CatTimerOps, StartUnderOneSecondChangesNothing)
{
    // The spy is attached before the calls, since it records only signals sent after it exists.
    QSignalSpy timers(engine.get(), &CatTimer::timersChanged);
    // Zero and a negative length are both refused with an empty result, before any list, log line
    // or stored key is touched.
    for (qint64 seconds : {0, -5}) {
        EXPECT_EQ(engine->start({QStringLiteral("x"), seconds, 0}), std::nullopt) << seconds;
        EXPECT_TRUE(engine->timers().isEmpty());
        EXPECT_TRUE(engine->recent().isEmpty());
        EXPECT_FALSE(defaults.contains(QStringLiteral("timer.state"))) << "nothing saved";
    }
    EXPECT_EQ(timers.count(), 0);
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(CatTimerOps, RecentKeepsEachPresetOnceNewestFirstAndAtMostSix)
{
    startTimer(QStringLiteral("A"), 60);
    startTimer(QStringLiteral("A"), 60);
    EXPECT_EQ(engine->timers().size(), 2) << "the same preset started twice runs twice";
    EXPECT_EQ(engine->recent().size(), 1);

    // A colour of its own makes another preset.
    startTimer(QStringLiteral("A"), 60, 1);
    // Five more presets make seven different ones with the two called A. The list holds six, so
    // the oldest, A with colour 0, falls off the end.
    for (int i = 2; i <= 6; ++i)
        startTimer(QStringLiteral("P%1").arg(i), 60 * i);
    QStringList ids;
    for (const TimerPreset& p : engine->recent())
        ids << p.id();
    EXPECT_EQ(ids, (QStringList{"P6|360|0", "P5|300|0", "P4|240|0", "P3|180|0", "P2|120|0", "A|60|1"}));

    // P3 stood fourth. It moves to the front instead of being added again, so the length stays at
    // the maximum and no other preset is lost.
    startTimer(QStringLiteral("P3"), 180);
    EXPECT_EQ(engine->recent().first().id(), QStringLiteral("P3|180|0")) << "started again, to the front";
    EXPECT_EQ(engine->recent().size(), CatTimer::maxRecent);
    EXPECT_EQ(saved()->recent, engine->recent());
}

TEST_F(CatTimerOps, PauseResumeAndLengthen)
{
    const QUuid id = startTimer(QStringLiteral("t"), 10);
    // 0.4 seconds remain of 10. A pause stores at least one second, so the remainder becomes 1 and
    // not 0.4.
    time.advance(9.6);
    engine->pause(id);
    EXPECT_TRUE(timer(0).paused());
    EXPECT_DOUBLE_EQ(timer(0).left, 1.0) << "0.4 s to go pauses with a whole second";

    engine->pause(id);
    EXPECT_DOUBLE_EQ(timer(0).left, 1.0) << "pausing a paused timer changes nothing";

    // On a paused timer the addition goes to the remainder, 1 + 60 = 61, and to the total, 10 + 60
    // = 70. There is no end to move, and the timer stays paused.
    engine->add(id, 60);
    EXPECT_DOUBLE_EQ(timer(0).left, 61);
    EXPECT_DOUBLE_EQ(timer(0).total, 70);
    EXPECT_EQ(timer(0).seconds, 10) << "the started length stays";
    EXPECT_TRUE(timer(0).paused());

    // An hour is far more than the 61 seconds left, so a countdown still running behind the pause
    // would remove the timer here.
    time.advance(3600);
    ASSERT_EQ(engine->timers().size(), 1) << "a paused timer never ends";

    // Resuming turns the remainder into an end counted from the present moment and sets it back to
    // 0. The hour spent paused does not count.
    engine->resume(id);
    EXPECT_EQ(timer(0).end, time.now().addSecs(61));
    EXPECT_DOUBLE_EQ(timer(0).left, 0);

    // On a running timer the same call moves the end instead: 61 + 300 = 361 seconds from now,
    // with the total at 70 + 300 = 370.
    engine->add(id, 300);
    EXPECT_EQ(timer(0).end, time.now().addSecs(361));
    EXPECT_DOUBLE_EQ(timer(0).total, 370);
    EXPECT_EQ(saved()->timers, engine->timers());

    // Stops a tenth of a second short of the 361 seconds, then takes the last step. This shows
    // that the wake-up follows the moved end and fires neither at the old one nor late.
    time.advance(360.9);
    EXPECT_EQ(engine->timers().size(), 1);
    time.advance(0.1);
    EXPECT_TRUE(engine->timers().isEmpty()) << "the end moved with the addition";
}

TEST_F(CatTimerOps, StopRemovesSilentlyAndColourIsStoredAsGiven)
{
    const QUuid a = startTimer(QStringLiteral("a"), 60);
    const QUuid b = startTimer(QStringLiteral("b"), 120);
    // 9 lies outside the palette of eight and is kept as it is. Only the lookup of the actual
    // colour takes it modulo eight, so stored values need no range check.
    engine->setColor(b, 9);
    EXPECT_EQ(timer(1).color, 9);
    EXPECT_EQ(saved()->timers.at(1).color, 9);

    engine->stop(a);
    ASSERT_EQ(engine->timers().size(), 1);
    EXPECT_EQ(timer(0).id, b);
    // One second past the end the stopped timer would have had, while the other still has 59
    // seconds to go.
    time.advance(61);
    EXPECT_EQ(engine->ringColor(), std::nullopt) << "a stopped timer does not ring";
    // 121 seconds in all, past the 120 of the second timer. The ring takes over the colour number
    // of the timer that ended, again unreduced.
    time.advance(60);
    EXPECT_EQ(engine->ringColor(), 9);
}

TEST_F(CatTimerOps, UnknownIdsChangeNothingButStopStillSaves)
{
    startTimer(QStringLiteral("a"), 60);
    // The start has already saved. Removing the key makes any later write visible by its presence
    // alone.
    defaults.remove(QStringLiteral("timer.state"));
    QSignalSpy timers(engine.get(), &CatTimer::timersChanged);
    const QUuid stranger = QUuid::createUuid();

    engine->pause(stranger);
    engine->resume(stranger);
    engine->add(stranger, 60);
    engine->setColor(stranger, 3);
    EXPECT_FALSE(defaults.contains(QStringLiteral("timer.state")));
    EXPECT_EQ(timers.count(), 0);

    // Stop writes the state even when it finds nothing to remove, unlike the four calls above, but
    // it emits no change because the list is the same.
    engine->stop(stranger);
    EXPECT_TRUE(defaults.contains(QStringLiteral("timer.state")));
    EXPECT_EQ(timers.count(), 0);
    EXPECT_EQ(engine->timers().size(), 1);
}

TEST_F(CatTimerOps, FavouritesToggleAndForgetLeavesThemAlone)
{
    // Only the first preset is ever started; the second becomes a favourite without having run, so
    // favourites do not depend on the recent list.
    const TimerPreset tea{str("Чай"), 300, 2}, egg{str("Яйцо"), 420, 0};
    startTimer(tea.name, tea.seconds, tea.color);
    engine->toggleFavorite(egg);
    engine->toggleFavorite(tea);
    // Favourites keep the order in which they were added, oldest first, the reverse of the recent
    // list.
    EXPECT_EQ(engine->favorites(), (QList<TimerPreset>{egg, tea}));
    EXPECT_EQ(saved()->favorites, engine->favorites());

    engine->forget(tea);
    EXPECT_TRUE(engine->recent().isEmpty());
    EXPECT_EQ(engine->favorites().size(), 2);

    // A second toggle of the same preset removes it. The other entry keeps its place.
    engine->toggleFavorite(egg);
    EXPECT_EQ(engine->favorites(), QList<TimerPreset>{tea});
    EXPECT_EQ(saved()->favorites, engine->favorites());
    EXPECT_TRUE(saved()->recent.isEmpty());
}

TEST_F(CatTimerOps, NextColourIsTheLowestFreeOrTheCountModuloEight)
{
    // Free means that no timer stores that very number: a timer with colour 8 does not occupy 0,
    // though both show the same colour. When 0 to 7 are all taken the count decides: eight timers
    // give 8 modulo 8 = 0, nine give 1.
    const struct {
        QList<qint64> colours;
        qint64 next;
    } cases[] = {
        {{}, 0}, {{0, 1, 2}, 3}, {{1, 0}, 2}, {{0, 2}, 1}, {{8}, 0}, {{0, 1, 2, 3, 4, 5, 6, 7, 0}, 1},
        {{0, 1, 2, 3, 4, 5, 6, 7}, 0},
    };
    for (const auto& c : cases) {
        // The state goes before the new engine is built, otherwise it would load the timers of the
        // previous case and count their colours too.
        defaults.remove(QStringLiteral("timer.state"));
        engine = make();
        QStringList shown;
        for (qint64 colour : c.colours) {
            engine->pause(startTimer(QStringLiteral("t"), 60, colour)); // paused timers hold their colour too
            shown << QString::number(colour);
        }
        EXPECT_EQ(engine->nextColor(), c.next) << shown.join(',').toStdString();
    }
}

TEST_F(CatTimerOps, NearestIsTheRunningTimerThatEndsFirst)
{
    EXPECT_EQ(engine->nearest(), std::nullopt);

    const QUuid pausedFirst = startTimer(QStringLiteral("p1"), 30);
    const QUuid pausedSecond = startTimer(QStringLiteral("p2"), 20);
    engine->pause(pausedFirst);
    engine->pause(pausedSecond);
    // Among paused timers the remainder plays no part: the first has 30 seconds left and the
    // second 20, yet list order decides.
    EXPECT_EQ(engine->nearest()->id, pausedFirst) << "only paused timers: the first of the list";

    const QUuid later = startTimer(QStringLiteral("late"), 500);
    EXPECT_EQ(engine->nearest()->id, later) << "a running timer beats a paused one listed first";

    // Both start at the same virtual moment with the same length, so their ends are equal and
    // earlier than that of the 500 second timer.
    const QUuid tieFirst = startTimer(QStringLiteral("tie1"), 100);
    startTimer(QStringLiteral("tie2"), 100);
    EXPECT_EQ(engine->nearest()->id, tieFirst) << "of equal ends, the first listed";
}

TEST_F(CatTimerOps, ObserversHearOnlyRealChanges)
{
    QSignalSpy timers(engine.get(), &CatTimer::timersChanged);
    QSignalSpy favorites(engine.get(), &CatTimer::favoritesChanged);
    QSignalSpy recent(engine.get(), &CatTimer::recentChanged);
    // This signal reports a change of the answer, not of the list: it fires when the first timer
    // appears and when the last goes, and the second start adds nothing.
    QSignalSpy clock(engine.get(), &CatTimer::showsClockChanged);

    const QUuid id = startTimer(QStringLiteral("a"), 60);
    startTimer(QStringLiteral("a"), 60);
    EXPECT_EQ(timers.count(), 2);
    EXPECT_EQ(recent.count(), 1) << "the same preset again leaves the list as it was";
    EXPECT_EQ(clock.count(), 1);

    engine->pause(id);
    engine->pause(id);
    // Two starts and one pause; the repeated pause is not a change.
    EXPECT_EQ(timers.count(), 3);
    engine->forget({QStringLiteral("never"), 1, 0});
    EXPECT_EQ(recent.count(), 1);
    EXPECT_EQ(favorites.count(), 0);

    engine->stop(id);
    engine->stop(engine->timers().first().id);
    // Asserted rather than expected, as the two reads below need both entries to exist.
    ASSERT_EQ(clock.count(), 2);
    EXPECT_EQ(clock.at(0).at(0).toBool(), true);
    EXPECT_EQ(clock.at(1).at(0).toBool(), false);
}

TEST_F(CatTimerOps, ShowsClockWhileATimerExistsOrARingGoesOn)
{
    EXPECT_FALSE(engine->showsClock());
    const QUuid id = startTimer(QStringLiteral("a"), 5);
    engine->pause(id);
    EXPECT_TRUE(engine->showsClock()) << "a paused timer keeps the clock";
    // No time passed during the pause, so the full 5 seconds remain, and the advance that follows
    // reaches the end exactly.
    engine->resume(id);
    time.advance(5);
    EXPECT_TRUE(engine->timers().isEmpty());
    EXPECT_TRUE(engine->showsClock()) << "the ring keeps it after the last timer ended";
    engine->silence();
    EXPECT_FALSE(engine->showsClock());
}

TEST_F(CatTimerOps, SoundAndLastLengthAreStoredOnEveryAssignment)
{
    // With nothing stored the engine starts with these two defaults.
    EXPECT_EQ(engine->sound(), QStringLiteral("Glass"));
    EXPECT_EQ(engine->lastSeconds(), 300);
    QSignalSpy sound(engine.get(), &CatTimer::soundChanged);
    QSignalSpy last(engine.get(), &CatTimer::lastSecondsChanged);

    // Someone else wrote the keys; assigning the engine's own values writes them back.
    defaults.set(QStringLiteral("timer.sound"), QStringLiteral("Ping"));
    defaults.set(QStringLiteral("timer.last"), qint64(60));
    // Both setters write first and compare separately for the signal: the foreign values are
    // overwritten, yet no signal goes out because the engine's own values did not change.
    engine->setSound(QStringLiteral("Glass"));
    engine->setLastSeconds(300);
    EXPECT_EQ(defaults.string(QStringLiteral("timer.sound")), QStringLiteral("Glass"));
    EXPECT_EQ(defaults.integer(QStringLiteral("timer.last")), 300);
    EXPECT_EQ(sound.count(), 0);
    EXPECT_EQ(last.count(), 0);

    engine->setSound(QString());
    engine->setLastSeconds(5400);
    EXPECT_EQ(sound.count(), 1);
    EXPECT_EQ(last.count(), 1);
    EXPECT_EQ(defaults.string(QStringLiteral("timer.sound")), QString());

    restart();
    EXPECT_EQ(engine->sound(), QString()) << "no sound is a choice that is kept";
    EXPECT_EQ(engine->lastSeconds(), 5400);
}

TEST_F(CatTimerOps, LastLengthThatIsNoWholeNumberReadsAsFiveMinutes)
{
    // A fraction, a text and a truth value: each is present but of the wrong kind. None is
    // converted, not even the text 600, and the default of 300 applies.
    const Defaults::Value values[] = {600.5, QStringLiteral("600"), true};
    for (const Defaults::Value& v : values) {
        defaults.set(QStringLiteral("timer.last"), v);
        restart();
        EXPECT_EQ(engine->lastSeconds(), 300);
    }
}

} // namespace
