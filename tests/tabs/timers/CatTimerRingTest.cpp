/*
 * Checks what happens from the moment a timer ends until its ring is over. Advancing the fake
 * clock past an end starts a ring, which shows the timer's colour, plays a sound at once and again
 * on a repeating tick, and holds the Space key. The ring ends by its limit, by Space or with the
 * engine, and the key is then given back if it was taken. The later tests move the wall clock
 * apart from the platform timers to show which of them decides the end.
 */
#include "TimerFixture.h"

#include <QSignalSpy>

namespace {

using CatTimerRing = TimerFixture;

// Ticks come 1.6 s apart. The sounds fall at 0, 1.6 and so on up to 18 × 1.6 = 28.8 s, which makes
// nineteen. The next tick, at 30.4 s, is past the limit and ends the ring instead of playing.
TEST_F(CatTimerRing, ARingLeftAlonePlaysNineteenTimesAndEndsAtTheTickPastThirtySeconds)
{
    startTimer(str("Чай"), 60, 5);
    time.advance(60);
    EXPECT_EQ(engine->ringColor(), 5);
    EXPECT_EQ(played, QStringList{QStringLiteral("Glass")}) << "the first sound comes with the ring";
    EXPECT_EQ(spaceHeld, 1);

    time.advance(28.8);
    EXPECT_EQ(played.size(), 19);
    EXPECT_EQ(engine->ringColor(), 5);
    time.advance(1.5);
    EXPECT_EQ(engine->ringColor(), 5) << "30.3 s: the tick that ends it is at 30.4 s";
    time.advance(0.1);
    EXPECT_EQ(engine->ringColor(), std::nullopt);
    EXPECT_EQ(played.size(), 19);
    EXPECT_EQ(spaceReleased, 1) << "Space is let go when the ring ends";
    EXPECT_EQ(log.lines("timer").last(), str("звонок выключен"));

    time.advance(60);
    EXPECT_EQ(played.size(), 19);
    EXPECT_EQ(time.pendingTasks(), 0) << "no end timer and no ring loop are left behind";
}

// Every timer of the look is handed over, not only the first: ten ending in
// the same second are ten names for the hub to tell.
TEST_F(CatTimerRing, TimersEndingWithinAFractionEndTogetherInOneRing)
{
    QList<QList<RunningTimer>> finishes;
    engine->onFinish = [&](const QList<RunningTimer>& timers) {
        finishes << timers;
        EXPECT_EQ(engine->ringColor(), timers.first().color) << "the ring has begun when the hub hears of it";
        EXPECT_TRUE(engine->timers().isEmpty());
    };
    startTimer(str("Чай"), 10, 3);
    time.advance(0.2);
    startTimer(str("Кофе"), 10, 6);
    log.clear();

    // The clock now stands at 10.0 s. The first timer is due and the second has 0.2 s left, yet
    // both end in this one look, with the colour taken from the first.
    time.advance(9.8);
    ASSERT_EQ(finishes.size(), 1);
    QStringList names;
    for (const RunningTimer& t : finishes.first())
        names << t.name;
    EXPECT_EQ(names, (QStringList{str("Чай"), str("Кофе")})) << "in list order";
    EXPECT_EQ(engine->ringColor(), 3);
    EXPECT_EQ(log.lines("timer"), QStringList{str("время вышло [\"Чай\", \"Кофе\"]")});
    EXPECT_EQ(played.size(), 1);
    EXPECT_TRUE(saved()->timers.isEmpty());
}

TEST_F(CatTimerRing, ASecondEndRestartsTheRingInItsColourKeepingTheKey)
{
    int finishes = 0;
    engine->onFinish = [&](const QList<RunningTimer>& timers) {
        EXPECT_EQ(timers.size(), 1);
        ++finishes;
    };
    startTimer(QStringLiteral("a"), 10, 1);
    startTimer(QStringLiteral("b"), 11, 2);

    time.advance(10);
    EXPECT_EQ(engine->ringColor(), 1);
    time.advance(1);
    EXPECT_EQ(engine->ringColor(), 2);
    EXPECT_EQ(finishes, 2);
    EXPECT_EQ(spaceHeld, 1) << "the key already held is kept";
    EXPECT_EQ(log.lines("timer").filter(str("время вышло")).size(), 2);

    // This is 40.9 s from the start. The first ring, begun at 10 s, would have ended at 40.4 s, so
    // a colour still showing proves the restart. The second ring began at 11 s and ends at 41.4 s.
    time.advance(29.9);
    EXPECT_EQ(engine->ringColor(), 2) << "the 30 s count restarted with the second ring";
    time.advance(0.5);
    EXPECT_EQ(engine->ringColor(), std::nullopt);
}

TEST_F(CatTimerRing, SpaceSilencesAndIsGivenBack)
{
    startTimer(QStringLiteral("a"), 5);
    time.advance(5);
    // Calling an empty std::function throws, so the test stops here if the ring did not hand over
    // a handler.
    ASSERT_TRUE(spacePressed);
    // Created after the ring began, so the single signal counted below is the one for its end.
    QSignalSpy ring(engine.get(), &CatTimer::ringColorChanged);

    spacePressed();
    EXPECT_EQ(engine->ringColor(), std::nullopt);
    EXPECT_EQ(ring.count(), 1);
    EXPECT_EQ(spaceReleased, 1);
    time.advance(10);
    EXPECT_EQ(played.size(), 1) << "the loop ended with the ring";
}

// Covers both quiet states: no timer at all, and a timer that is running but has not ended.
TEST_F(CatTimerRing, SilenceWithNothingRingingDoesNothing)
{
    QSignalSpy ring(engine.get(), &CatTimer::ringColorChanged);
    engine->silence();
    startTimer(QStringLiteral("a"), 5);
    engine->silence();
    EXPECT_EQ(ring.count(), 0);
    EXPECT_EQ(spaceReleased, 0);
    EXPECT_TRUE(log.lines("timer").filter(str("звонок")).isEmpty());
}

// Removing a timer that still runs must not be taken for silencing the ring of another one.
TEST_F(CatTimerRing, StoppingATimerLeavesARingThatGoesOn)
{
    const QUuid other = startTimer(QStringLiteral("b"), 100);
    startTimer(QStringLiteral("a"), 5, 4);
    time.advance(5);
    engine->stop(other);
    EXPECT_EQ(engine->ringColor(), 4);
}

TEST_F(CatTimerRing, WithoutTheKeyOrASoundTheRingStillShowsAndEndsByItsLimit)
{
    spaceAvailable = false;
    engine->setSound(QString());
    startTimer(QStringLiteral("a"), 5, 7);
    time.advance(5);
    EXPECT_EQ(engine->ringColor(), 7);
    EXPECT_TRUE(played.isEmpty());
    // The loop keeps ticking without a sound, so the ring still finds its end at 30.4 s.
    time.advance(30.4);
    EXPECT_EQ(engine->ringColor(), std::nullopt);
    EXPECT_EQ(spaceReleased, 0) << "a key never taken is not given back";
}

TEST_F(CatTimerRing, ASoundNotWiredYetIsSilentAndToldOnce)
{
    engine->playSound = nullptr;
    engine->holdSpaceKey = nullptr;
    startTimer(QStringLiteral("a"), 5);
    startTimer(QStringLiteral("b"), 50);
    // Long enough for two whole rings, from 5 to 35.4 s and from 50 to 80.4 s. Neither the many
    // ticks nor the second ring may repeat the log line.
    time.advance(90);
    EXPECT_EQ(log.lines("timer").filter(str("звук звонка не подключён: Glass")).size(), 1);
    EXPECT_EQ(engine->ringColor(), std::nullopt);
}

TEST_F(CatTimerRing, TheSoundChosenLastIsTheOneTheNextRingPlays)
{
    startTimer(QStringLiteral("a"), 5);
    engine->setSound(QStringLiteral("Tink"));
    time.advance(5);
    engine->setSound(QStringLiteral("Hero"));
    // The sound is looked up at each tick, so a choice made during a ring is heard 1.6 s later, at
    // the next one.
    time.advance(1.6);
    EXPECT_EQ(played, (QStringList{"Tink", "Hero"}));
}

TEST_F(CatTimerRing, AClockSetBackDelaysTheEndToItsWallTime)
{
    startTimer(QStringLiteral("a"), 60);
    // The end is kept as a wall time. After 60 s of platform time the wall clock shows only 30 s
    // past the start, so the engine has to wait for the other 30 s.
    time.setWallTime(time.now().addSecs(-30));
    time.advance(60);
    EXPECT_EQ(engine->timers().size(), 1) << "the wall clock says 30 s are still to go";
    time.advance(29.9);
    EXPECT_EQ(engine->ringColor(), std::nullopt);
    time.advance(0.1);
    EXPECT_TRUE(engine->timers().isEmpty());
    // Colour 0 is a real colour here; a silent engine gives nullopt.
    EXPECT_EQ(engine->ringColor(), 0);
}

TEST_F(CatTimerRing, ATimerThatEndedDuringSleepRingsSoonAfterWaking)
{
    startTimer(QStringLiteral("a"), 600);
    time.advance(10);
    // Asleep for an hour: the wall clock moved on, the platform timers did not.
    time.setWallTime(time.now().addSecs(3600));
    // By platform time 590 s were still to go, so the engine must look at the wall clock again
    // within this minute. The ring must also still be on, so it began less than 30.4 s ago.
    time.advance(60);
    EXPECT_TRUE(engine->timers().isEmpty());
    EXPECT_EQ(engine->ringColor(), 0);
}

TEST_F(CatTimerRing, AnEngineGoneMidRingLetsGoOfTheKey)
{
    startTimer(QStringLiteral("a"), 5);
    time.advance(5);
    // Copied before the reset, so the handler can still be called whatever giving back the key
    // does to spacePressed.
    std::function<void()> press = spacePressed;
    engine.reset();
    EXPECT_EQ(spaceReleased, 1);
    press(); // a press that was already on its way finds no engine
    time.advance(60);
    EXPECT_EQ(played.size(), 1);
}

} // namespace
