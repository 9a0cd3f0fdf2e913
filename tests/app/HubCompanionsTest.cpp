/*
 * Runs a whole hub over the fixture's fakes and checks what the user would notice: sounds,
 * haptics, bubbles, log lines, menu items and stored values. A test puts its defaults, screens and
 * fake desktop in place first and launches after that, because the launch acts on them. It then
 * calls the cat brain's hooks by hand, as the brain would, or moves virtual time until a timer or
 * delayed line falls due. Time stands still between those moves, so two checks with no advance
 * between them see the same instant. Tests that need a past or a restart replace the hub while the
 * stored defaults live on.
 */
#include "HubFixture.h"

#include "app/StatusItem.h"
#include "app/TongueController.h"
#include "cat/brain/CatBrain.h"
#include "cat/cursor/CursorTracker.h"
#include "cat/roam/Roamer.h"
#include "cat/training/Training.h"
#include "expression/effects/Fireworks.h"
#include "expression/speech/Speech.h"
#include "expression/speech/SpeechUI.h"
#include "games/FakeGame.h"
#include "games/engine/GameController.h"
#include "platform/desktop/PasteboardData.h"
#include "platform/input/KeyCodes.h"
#include "settings/coins/Coins.h"
#include "shell/NotchPanel.h"
#include "tabs/calendar/CatCalendar.h"
#include "tabs/clipboard/ClipboardHistory.h"
#include "tabs/timers/CatTimer.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

namespace {

// The hub's companions: the cat's sounds, the games, the timers, the calendar,
// the clipboard history and quiet.
class HubCompanionsTest : public AppDelegateTest {
protected:
    // Both values must be in place before launch(): without a screen no notch panel is made, and
    // without the "always" mode the tongue tucks itself away after a delay, which quiets the cat.
    // Tests about a tucked tongue therefore set the screen themselves and leave the mode alone.
    void launchWithTongueOut()
    {
        defaults->set(QStringLiteral("tongueMode"), QStringLiteral("always"));
        screens.set({external});
        launch();
    }
    // Asks what is sounding at this moment, so it can tell that a loop has ended; audio.played()
    // instead gathers the plays made since the last clearPlays().
    bool playing(const QString& file) const { return audio.playing().contains(file); }
    // Empty means that no bubble shows, whether the speech has not been made or its panel is
    // hidden; text left in a hidden panel does not count as said.
    QString bubbleText() const
    {
        Speech* speech = hub->speech();
        return speech && speech->panel().isVisible() ? speech->ui().text() : QString();
    }
    // Finds the submenu by its title, so the result is null when the title changes or the item
    // carries no menu; callers assert on it before use.
    QMenu* gamesMenu() const
    {
        for (QAction* item : hub->statusItem()->menu().actions())
            if (item->menu() && item->text() == QStringLiteral("Мини-игры"))
                return item->menu();
        return nullptr;
    }
};

TEST_F(HubCompanionsTest, MoodChangesPlayTheCatsSoundsAndAPokeMeowsOnlyOnce)
{
    launchWithTongueOut();
    CatBrain& brain = hub->brain();
    ASSERT_TRUE(brain.onMood);

    brain.onMood(CatMood::purring);
    EXPECT_TRUE(playing(QStringLiteral("purr.wav")));
    brain.onMood(CatMood::calm);
    // The loop is given two seconds to end, so this checks that the purr stops, not that it stops
    // within the same instant.
    time.advance(2);
    EXPECT_FALSE(playing(QStringLiteral("purr.wav"))) << "leaving the purring mood ends the loop";

    // Drops the purr from the record; the counts below then cover one step each.
    audio.clearPlays();
    brain.onMood(CatMood::scared);
    ASSERT_EQ(audio.played().size(), 1);
    EXPECT_TRUE(audio.played().first().startsWith(QStringLiteral("scared")));

    // A poke meows at once; the meowing mood that follows adds no second meow.
    audio.clearPlays();
    brain.onEvent(CatEvent::plain(CatEventKind::poke));
    brain.onMood(CatMood::meowing);
    ASSERT_EQ(audio.played().size(), 1);
    EXPECT_TRUE(audio.played().first().startsWith(QStringLiteral("meow")));
    // Two seconds separate this mood from the poke, long enough for it to count as a mood of its
    // own: the poke's meow plus this one make 2.
    time.advance(2);
    brain.onMood(CatMood::meowing);
    EXPECT_EQ(audio.played().size(), 2) << "on its own the mood meows every time";

    // So does a click on the roaming cat.
    time.advance(2);
    audio.clearPlays();
    hub->roamer()->onClick();
    // Still inside the time in which a click's meow covers the mood that follows, so the count
    // stays at 1; after the poke above, 2 s was already outside it.
    time.advance(1.4);
    brain.onMood(CatMood::meowing);
    EXPECT_EQ(audio.played().size(), 1) << "one meow for the click";

    // Changed on a running hub: the switch has to work without a new launch.
    defaults->set(QStringLiteral("setting.sounds"), false);
    audio.clearPlays();
    brain.onMood(CatMood::happy);
    EXPECT_TRUE(audio.played().isEmpty()) << "the sound switch";
}

TEST_F(HubCompanionsTest, HapticsAreFeltOnlyWithTheirSwitchOn)
{
    launchWithTongueOut();
    CatBrain& brain = hub->brain();
    // The expected list also fixes the pairing and the order: purr gives alignment, alert gives
    // levelChange and a firework's burst gives generic.
    brain.onHaptic(CatHaptic::purr);
    brain.onHaptic(CatHaptic::alert);
    hub->fireworks().onBurst();
    EXPECT_EQ(haptics.performed,
              (QList{HapticPattern::alignment, HapticPattern::levelChange, HapticPattern::generic}));

    defaults->set(QStringLiteral("setting.haptics"), false);
    // The three patterns felt earlier have to go, or the emptiness check could not speak for the
    // switch alone.
    haptics.performed.clear();
    brain.onHaptic(CatHaptic::tap);
    hub->fireworks().onBurst();
    EXPECT_TRUE(haptics.performed.isEmpty());
}

TEST_F(HubCompanionsTest, PettingAndFindingTheCatCountForTheLedgerAtOnceAndTheSearchIsRemarkedOn2Point5SecondsLater)
{
    // The ledger reads its quests when the hub makes it: a hub made after they are stored.
    hub.reset();
    // The order matters below: at(0) is the petting quest and at(2) the hiding one. All start
    // unfinished with no progress, so whatever the checks find was earned in this test.
    defaults->set(QStringLiteral("coins.quests"),
                  QByteArray(R"([{"kind":"pet3","progress":0,"done":false},)"
                             R"({"kind":"breakTime","progress":0,"done":false},)"
                             R"({"kind":"hide","progress":0,"done":false}])"));
    hub = std::make_unique<AppDelegate>(servicesAt(time));
    launchWithTongueOut();
    CatBrain& brain = hub->brain();
    Coins& coins = hub->coins();
    // Later sums are written as this start plus each reward, so they hold whatever points and
    // coins the hub begins with.
    const qint64 xp = hub->training().xp();
    const qint64 balance = coins.balance();

    // One purr brings 3 points and moves the petting quest from 0 to 1. That does not finish the
    // quest, so the balance is unchanged when the search begins.
    brain.onPurr();
    EXPECT_EQ(hub->training().xp(), xp + 3) << "trained once, not by the brain's hook and the ledger both";
    EXPECT_EQ(coins.quests().at(0).progress, 1);

    // Forced past the odds. The first find of the day pays (its 3 and the quest's 11) and trains
    // at once; a second one only trains; each search ends in a line 2.5 s later, and the coins'
    // bubble comes after the first find's line.
    const auto searchEnds = [&](bool found) {
        time.advance(10); // clear of the last bubble's gap
        // Counted after the wait, so that lines said during those 10 s are not taken for the
        // search's own.
        const qsizetype said = log.lines(QStringLiteral("speech")).size();
        brain.onHideEnd(found);
        // Checked on both sides of the delay: nothing at 2.4 s, exactly one line at 2.5 s.
        time.advance(2.4);
        EXPECT_EQ(log.lines(QStringLiteral("speech")).size(), said) << found;
        time.advance(0.1);
        EXPECT_EQ(log.lines(QStringLiteral("speech")).size(), said + 1) << found;
    };
    // A failed search still gets its line but brings no coins, points or quest progress.
    searchEnds(false);
    EXPECT_FALSE(coins.quests().at(2).done);
    EXPECT_EQ(coins.balance(), balance);
    EXPECT_EQ(hub->training().xp(), xp + 3);

    // Written out instead of calling searchEnds(), because the rewards must be checked between the
    // find and its line, before any time has passed.
    time.advance(10);
    const qsizetype said = log.lines(QStringLiteral("speech")).size();
    brain.onHideEnd(true);
    EXPECT_TRUE(coins.quests().at(2).done) << "counted at once, not with the line";
    // The find's 3 coins and the quest's 11 arrive together, 14 above the start.
    EXPECT_EQ(coins.balance(), balance + 3 + 11);
    // Of these 21 points 3 are the purr's and 10 the find's; the other 8 come with the finished
    // quest, which is why the second find below adds only 10.
    EXPECT_EQ(hub->training().xp(), xp + 3 + 10 + 8);
    time.advance(2.5);
    ASSERT_EQ(log.lines(QStringLiteral("speech")).size(), said + 1) << "the find's own line first";
    // The first line has to be about the find; a coin bubble overtaking it would satisfy the count
    // alone.
    EXPECT_FALSE(log.lines(QStringLiteral("speech")).back().contains(QStringLiteral("монет")));
    time.advance(0.5);
    EXPECT_EQ(log.lines(QStringLiteral("speech")).size(), said + 2) << "then the first credit's bubble";
    // The second credit waits until the first bubble has been shown in full and has faded, with a
    // tenth of a second to spare.
    time.advance(Speech::shownFor + Speech::fadeOut + 0.1);
    // Skipping said + 1 lines leaves out the find's own. The quest's credit is announced before
    // the find's, although both were paid in the same call.
    EXPECT_EQ(log.lines(QStringLiteral("speech")).mid(said + 1),
              (QStringList{QStringLiteral("«+11 монет»"), QStringLiteral("«+3 монеты»")}))
        << "and the second once the first has gone";

    // The quest is done and the day's find is paid, so no coin bubble follows and the helper's
    // count of one line holds. Points end at 3 + 10 + 8 + 10, or 31 above the start.
    searchEnds(true);
    EXPECT_EQ(coins.balance(), balance + 3 + 11) << "the find pays once a day";
    EXPECT_EQ(hub->training().xp(), xp + 3 + 10 + 8 + 10);
}

// The search ends 2.5 s before its line; the cat is mostly still out then,
// hopping home, and the line goes with it.
TEST_F(HubCompanionsTest, TheSearchsLineIsSaidBesideACatStillOut)
{
    launchWithTongueOut();
    CatBrain& brain = hub->brain();
    // The fake desktop gets a front application and one window before the roamer is asked to walk.
    applications.frontmost = 4242;
    windowList.list = {FakeWindowList::window(1, {100, 200, 800, 500})};
    for (const bool found : {false, true}) {
        ASSERT_TRUE(hub->roamer()->tryWalk(true));
        // The walk only begins with tryWalk(), so the place is polled every 0.1 s until the cat is
        // out. The limit of 600 steps, 60 s of virtual time, turns a walk that never gets there
        // into a failed assertion instead of an endless loop.
        for (int i = 0; i < 600 && brain.place() != CatPlace::out; ++i)
            time.advance(0.1);
        ASSERT_EQ(brain.place(), CatPlace::out);
        // Waits out the pause kept between bubbles; otherwise a line said on the way could hold
        // back the one under test.
        time.advance(Speech::gap);
        const qsizetype said = log.lines(QStringLiteral("speech")).size();
        brain.onHideEnd(found);
        time.advance(2.5);
        // If the cat were home by now, the line would prove nothing about a cat that is out.
        ASSERT_EQ(brain.place(), CatPlace::out);
        EXPECT_EQ(log.lines(QStringLiteral("speech")).size(), said + 1) << found;
        EXPECT_FALSE(bubbleText().isEmpty()) << found;
        // Ends the walk at once so the second round also starts from home.
        brain.snapHome();
    }
}

TEST_F(HubCompanionsTest, TrainingPointsTheGamesKeptAreHandedOverOnceAtLaunch)
{
    // Points are stored as a plain number under this key until a launch collects them; the hub
    // made next finds it already there.
    defaults->set(QStringLiteral("games.pendingTraining"), qint64(20));
    hub = std::make_unique<AppDelegate>(servicesAt(time));
    EXPECT_EQ(hub->training().xp(), 0) << "nothing before launch";
    launchWithTongueOut();
    EXPECT_EQ(hub->training().xp(), 20);
    EXPECT_EQ(hub->training().level(), 2);
    // Removing the key is what makes the handover happen once: a later launch finds nothing to
    // add. The single log line shows that the 20 points came as one credit.
    EXPECT_FALSE(defaults->contains(QStringLiteral("games.pendingTraining")));
    EXPECT_EQ(log.lines("training"), QStringList{QStringLiteral("+20 опыта, всего 20 уровень 2")});
}

TEST_F(HubCompanionsTest, CapsLockOnIsRemarkedOnButNotOff)
{
    launchWithTongueOut();
    CatBrain& brain = hub->brain();
    // Off goes first, while no bubble is up; after the remark on "on", an empty bubble could no
    // longer be expected.
    brain.onEvent(CatEvent::capsLock(false));
    EXPECT_TRUE(bubbleText().isEmpty());
    brain.onEvent(CatEvent::capsLock(true));
    EXPECT_FALSE(bubbleText().isEmpty());
}

TEST_F(HubCompanionsTest, TheGamesSubmenuListsEveryKindAndGreysOutThoseThisBuildLacks)
{
    // The factory answers null for a kind it has no game for, and the menu greys that kind out.
    // Here only the snake gets a game.
    hub->games().makeGame = [](GameKind kind) {
        return kind == GameKind::snake ? std::make_unique<FakeGame>() : nullptr;
    };
    launchWithTongueOut();
    QMenu* games = gamesMenu();
    ASSERT_NE(games, nullptr);
    // The kinds are asked for their games as the submenu opens.
    Q_EMIT games->aboutToShow();
    const QList<QAction*> items = games->actions();
    // All seven kinds are listed even though six have no game.
    ASSERT_EQ(items.size(), 7);
    EXPECT_EQ(hub->statusItem()->menu().actions().last(), &hub->statusItem()->quitAction())
        << "quit stays last";
    for (QAction* item : items)
        EXPECT_EQ(item->isEnabled(), item->text() == QStringLiteral("Змейка")) << item->text().toStdString();

    // The sixth item is the snake. A kind without a game would have nothing to run, so a running
    // game also confirms that the item starts its own kind.
    items[5]->trigger();
    EXPECT_TRUE(hub->gameRuns());
}

TEST_F(HubCompanionsTest, AGameHidesAndPausesTheCatAndItsEndBringsItBack)
{
    hub->games().makeGame = [](GameKind) { return std::make_unique<FakeGame>(); };
    launchWithTongueOut();
    CatBrain& brain = hub->brain();
    CursorTracker& tracker = *hub->tracker();

    hub->playGame(GameKind::snake);
    ASSERT_TRUE(hub->gameRuns());
    EXPECT_TRUE(brain.hidden());
    EXPECT_TRUE(brain.isPaused());
    EXPECT_FALSE(tracker.running());
    EXPECT_FALSE(hub->canSpeak()) << "no bubbles over a game";

    // The end of the game has to undo each effect checked above: hiding, the pause, the stopped
    // tracker and the silence.
    hub->games().stop();
    EXPECT_FALSE(brain.hidden());
    EXPECT_FALSE(brain.isPaused());
    EXPECT_TRUE(tracker.running());
    EXPECT_TRUE(hub->canSpeak());

    // A game that ends while the screens sleep leaves the cat to the wake.
    hub->playGame(GameKind::snake);
    session.screensDidSleep();
    hub->games().stop();
    // The game and the sleeping screens both hold the cat paused. Ending the game lifts the hiding
    // but not the pause, and the tracker stays stopped until the wake.
    EXPECT_FALSE(brain.hidden());
    EXPECT_TRUE(brain.isPaused());
    EXPECT_FALSE(tracker.running());
    session.screensDidWake();
    EXPECT_FALSE(brain.isPaused());
    EXPECT_TRUE(tracker.running());
}

TEST_F(HubCompanionsTest, ANamedTimerRingsWithItsNameAndSpaceSilencesIt)
{
    launchWithTongueOut();
    CatTimer& timers = hub->timers();
    ASSERT_TRUE(timers.start({QStringLiteral("Чай"), 60, 0}));
    // Exactly the timer's 60 s, so it rings at the end of this step and not later.
    time.advance(60);

    ASSERT_TRUE(timers.ringColor());
    EXPECT_TRUE(audio.played().contains(QStringLiteral("Glass.wav")));
    EXPECT_EQ(bubbleText(), QStringLiteral("дзынь! Чай"));
    // The press reports whether anyone had grabbed the key. Space is a key other programs need, so
    // it may be held only for as long as the ring lasts.
    ASSERT_TRUE(hotKeys.press(KeyCode::space, 0)) << "Space is taken while the timer rings";
    EXPECT_FALSE(timers.ringColor());
    // Other shortcuts may stay grabbed, so the list is searched for Space instead of being
    // expected empty.
    for (const auto& [id, combination] : hotKeys.grabbed())
        EXPECT_NE(combination.first, KeyCode::space) << "and given back when it stops";
}

TEST_F(HubCompanionsTest, AnUnnamedTimerGetsATimerDoneLine)
{
    launchWithTongueOut();
    CatTimer& timers = hub->timers();
    // A timer whose name equals the automatic label for its length counts as unnamed. The cat then
    // picks a line of its own, so the check asks only that something is said without the ringing
    // prefix.
    timers.start({CatTimer::label(300), 300, 0});
    time.advance(300);
    const QString said = bubbleText();
    EXPECT_FALSE(said.isEmpty());
    EXPECT_FALSE(said.startsWith(QStringLiteral("дзынь!")));
}

TEST_F(HubCompanionsTest, TwoUnnamedTimersEndingTogetherAreNamedOnceAndCounted)
{
    launchWithTongueOut();
    CatTimer& timers = hub->timers();
    timers.start({CatTimer::label(300), 300, 0});
    timers.start({CatTimer::label(300), 300, 1});
    time.advance(300);
    // Both timers end within one step and share one bubble: 300 s is the label "5 мин", and ×2
    // counts the timers that bore it.
    EXPECT_EQ(bubbleText(), QStringLiteral("дзынь! 5 мин ×2"));
}

// Over a game the ring sounds and the tongue stays tucked; the cat names the
// timer as the game ends.
TEST_F(HubCompanionsTest, ATimerEndingOverAGameRingsAndIsNamedAsTheGameEnds)
{
    screens.set({external});
    launch();
    // No "always" mode here: the tongue withdraws after hideDelay, and the extra 0.27 s lets the
    // movement finish.
    time.advance(TongueController::hideDelay + 0.27);
    ASSERT_TRUE(hub->tongue()->collapsed());

    hub->games().makeGame = [](GameKind) { return std::make_unique<FakeGame>(); };
    hub->playGame(GameKind::snake);
    CatTimer& timers = hub->timers();
    timers.start({QStringLiteral("Суп"), 60, 0});
    time.advance(60);
    EXPECT_TRUE(timers.ringColor()) << "the ring itself still sounds";
    EXPECT_TRUE(hub->tongue()->collapsed()) << "the cat does not react over the game";
    // Half a minute more, to show that the reaction is held for the end of the game and does not
    // merely come late.
    time.advance(30);
    EXPECT_TRUE(hub->tongue()->collapsed());
    hub->games().stop();
    time.advance(1);
    EXPECT_EQ(bubbleText(), QStringLiteral("дзынь! Суп"));
}

TEST_F(HubCompanionsTest, TimersThatEndedWhileTheAppWasClosedAreAnnouncedAtTheNextLaunch)
{
    // The hub has not been launched, yet its timers can be started and are stored; they must
    // outlive the reset two lines on.
    hub->timers().start({QStringLiteral("Чай"), 60, 0});
    hub->timers().start({QStringLiteral("Пицца"), 90, 1});
    hub.reset();
    // Well past both ends, 60 s and 90 s. The next hub runs on the same clock and so finds both
    // overdue.
    time.advance(600);

    hub = std::make_unique<AppDelegate>(servicesAt(time));
    launchWithTongueOut();
    time.advance(1);
    EXPECT_EQ(bubbleText(), QStringLiteral("без меня вышло время: «Чай», «Пицца»"));
    // Announced timers are dropped, or every later launch would report them again.
    EXPECT_TRUE(hub->timers().timers().isEmpty());
}

TEST_F(HubCompanionsTest, AVideoInFrontKeepsTheCatQuiet)
{
    launchWithTongueOut();
    EXPECT_FALSE(hub->quiet());
    // A process keeping the display awake is not enough by itself; it must also be the front
    // application. The fakes change without announcing it, so quiet() has to look again on each
    // call.
    assertions.assertions = {{.pid = 4242, .keepsDisplayAwake = true}};
    applications.names = {{4242, QStringLiteral("mpv")}};
    EXPECT_FALSE(hub->quiet()) << "not while it is behind another window";
    applications.frontmost = 4242;
    EXPECT_TRUE(hub->quiet());
    EXPECT_FALSE(hub->canSpeak());
    EXPECT_TRUE(
        log.contains(QStringLiteral("quiet"),
                     QStringLiteral("видео на переднем плане — кот не высовывается экран держат: mpv")));
}

TEST_F(HubCompanionsTest, ATuckedAwayTongueIsQuietWithoutAskingTheSystem)
{
    screens.set({external});
    launch();
    time.advance(TongueController::hideDelay + 0.27);
    ASSERT_TRUE(hub->tongue()->collapsed());
    // Taken after the tongue has tucked, so an unchanged count means quiet() answered from the
    // tongue's state before it reached the power assertions.
    const int queries = assertions.queries;
    EXPECT_TRUE(hub->quiet());
    EXPECT_EQ(assertions.queries, queries);
}

} // namespace

TEST_F(HubCompanionsTest, TheCalendarStartsWithTheFeaturesOfTheNotchPanel)
{
    calendars.calendarList = {{QStringLiteral("own"), QStringLiteral("Кот"), QColor(Qt::red), true}};
    CalendarEvent meeting;
    meeting.calendarId = QStringLiteral("own");
    meeting.uid = QStringLiteral("standup");
    // One hour ahead. The alarm is set ten minutes before the start, so it is expected 3600 - 600
    // = 3000 s from now.
    meeting.start = time.now().addSecs(3600);
    meeting.end = meeting.start.addSecs(1800);
    calendars.eventList = {meeting};
    EXPECT_FALSE(hub->calendar().alarmTime()) << "nothing before launch";
    launchWithTongueOut();
    EXPECT_EQ(hub->calendar().alarmTime(), meeting.start.addSecs(-10 * 60));
    EXPECT_EQ(hub->calendar().calendars().size(), 1);
}

TEST_F(HubCompanionsTest, WithoutANotchPanelTheCalendarStaysUnstarted)
{
    launch(); // no screen
    // Counted after the launch: the change announced next must cause no query, which shows that
    // nobody is listening to the store.
    const int queries = calendars.eventQueries;
    calendars.announceChange();
    EXPECT_EQ(calendars.eventQueries, queries);
}

TEST_F(HubCompanionsTest, TheClipboardHistoryStartsWithTheNotchPanelAndItsLastChangeIsSavedAtQuit)
{
    // The history is a real file on disk, so one left by an earlier run could add entries or pass
    // for this run's save.
    QDir(ClipboardHistory::standardFolder()).removeRecursively();
    defaults->set(QStringLiteral("setting.clipboardPersist"), true);
    EXPECT_FALSE(hub->clipboard().running()) << "nothing before launch";
    launchWithTongueOut();
    EXPECT_TRUE(hub->clipboard().running());
    pasteboard.copyElsewhere(PasteboardData::text(QStringLiteral("из другой программы")));
    // A copy made in another program is noticed only after this delay, not at the moment of
    // copying.
    time.advance(ClipboardHistory::lookDelay);
    ASSERT_EQ(hub->clipboard().entries().size(), 1);

    // No time passes between the noticed copy and the quit, so the delayed save cannot have run:
    // what the file holds was written by terminate().
    hub->terminate(); // within the second of the delayed save
    QFile stored(ClipboardHistory::standardFolder() + QStringLiteral("/history.json"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_TRUE(stored.readAll().contains(QStringLiteral("из другой программы").toUtf8()));
}

TEST_F(HubCompanionsTest, WithoutANotchPanelTheClipboardHistoryStaysUnstarted)
{
    launch(); // no screen
    EXPECT_FALSE(hub->clipboard().running());
}
