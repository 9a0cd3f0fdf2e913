#include "HubFixture.h"

#include "app/AppDelegate.h"
#include "app/NotchTongueView.h"
#include "app/StatusItem.h"
#include "app/TongueController.h"
#include "cat/brain/CatBrain.h"
#include "cat/cursor/CursorTracker.h"
#include "expression/speech/Speech.h"
#include "expression/speech/SpeechUI.h"
#include "games/engine/GameController.h"
#include "platform/x11/OverlayWindow.h"
#include "shell/CatHostingView.h"
#include "shell/NotchPanel.h"
#include "tabs/timers/CatTimer.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST_F(AppDelegateTest, LaunchShowsTheNotchPanelAtTheTopCentreOfTheHomeScreen)
{
    QApplication::setQuitOnLastWindowClosed(true);
    screens.set({external});
    launch();

    ASSERT_NE(hub->panel(), nullptr);
    // The fake notch as tall as the 27-point top panel, and the 38-point strip below it.
    EXPECT_EQ(hub->panel()->frame(), (Rect{860, 1015, 200, 65}));
    EXPECT_TRUE(hub->panel()->isVisible());
    EXPECT_TRUE(hub->panel()->ignoresMouseEvents());
    EXPECT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed()) << "no main window: closing one must not quit";
    ASSERT_NE(hub->statusItem(), nullptr);
}

TEST_F(AppDelegateTest, WithoutAScreenTheStatusItemAndObserversStillComeUp)
{
    launch();
    EXPECT_EQ(hub->panel(), nullptr);
    EXPECT_NE(hub->statusItem(), nullptr);
    EXPECT_TRUE(hub->brain().onMood) << "the cat's sounds need no panel";
    // The features that live on the notch panel are left out of this run.
    EXPECT_EQ(hub->tracker(), nullptr);
    EXPECT_EQ(hub->speech(), nullptr);
    EXPECT_FALSE(hub->games().onStart);
    EXPECT_FALSE(hub->timers().onFinish);

    // A display that appears later gets the notch panel and its tongue, and
    // nothing more until the next start.
    screens.set({external});
    ASSERT_NE(hub->panel(), nullptr);
    EXPECT_NE(hub->tongue(), nullptr);
    EXPECT_EQ(hub->panel()->frame(), (Rect{860, 1015, 200, 65}));
    EXPECT_EQ(hub->speech(), nullptr);
    EXPECT_EQ(hub->tracker(), nullptr);
    session.screensDidSleep();
    EXPECT_TRUE(hub->screenAsleep());
}

TEST_F(AppDelegateTest, AScreenChangeLaysTheSamePanelOutOnTheNewHomeScreen)
{
    screens.set({external});
    launch();
    NotchPanel* panel = hub->panel();

    screens.set({external, builtIn});
    EXPECT_EQ(hub->panel(), panel) << "the panel is built once and then only moved";
    EXPECT_EQ(panel->frame(), (Rect{2582, 912, 188, 70}));

    // The home display is disconnected: the panel follows to the one left.
    screens.set({external});
    EXPECT_EQ(panel->frame(), (Rect{860, 1015, 200, 65}));

    // No display at all: the panel stays where it was.
    screens.set({});
    EXPECT_EQ(panel->frame(), (Rect{860, 1015, 200, 65}));
    EXPECT_TRUE(panel->isVisible());
}

// A window top below the external screen's notch panel, and the cat sent out onto it.
class HubOutingTest : public AppDelegateTest {
protected:
    const CatGround windowTop{{400, 700}, 0, 300, 0};

    void sendCatOut()
    {
        CatBrain& brain = hub->brain();
        brain.roamWalk(windowTop, 150, 100);
        ASSERT_EQ(brain.outing(), Outing::walk);
        for (int i = 0; i < 600 && brain.place() != CatPlace::out; ++i)
            time.advance(0.1);
        ASSERT_EQ(brain.place(), CatPlace::out);
    }
};

TEST_F(HubOutingTest, AScreenChangeSnapsAnOutsideCatHomeOnTheNewLayout)
{
    screens.set({external});
    launch();
    sendCatOut();

    screens.set({external, builtIn});
    const CatBrain& brain = hub->brain();
    EXPECT_EQ(brain.place(), CatPlace::home);
    EXPECT_EQ(brain.outing(), Outing::none);
    EXPECT_EQ(brain.home().origin, (Point{2582, 912}));
    EXPECT_EQ(brain.ground(), brain.home());
    EXPECT_EQ(brain.screenPoint().y, 912) << "standing in the new strip";
}

TEST_F(HubOutingTest, TheTongueStaysOutWhileTheCatIsOut)
{
    screens.set({external});
    launch();
    TongueController& tongue = *hub->tongue();
    ASSERT_EQ(tongue.mode(), TongueMode::automatic);
    sendCatOut();

    // Rests and strolls outside, several times the tongue's hide delay.
    time.advance(8 * TongueController::hideDelay);
    tongue.evaluate();
    time.advance(2 * TongueController::hideDelay);
    EXPECT_EQ(hub->brain().outing(), Outing::walk);
    EXPECT_FALSE(tongue.collapsed());
    EXPECT_FALSE(hub->brain().isPaused());

    // Home again, the idle cat's tongue tucks itself away as ever.
    hub->brain().roamComeHome();
    for (int i = 0; i < 600 && hub->brain().outing() != Outing::none; ++i)
        time.advance(0.1);
    ASSERT_EQ(hub->brain().place(), CatPlace::home);
    time.advance(TongueController::hideDelay + 1);
    EXPECT_TRUE(tongue.collapsed());
}

TEST_F(AppDelegateTest, NothingIsObservedBeforeLaunch)
{
    screens.set({external});
    session.screensDidSleep();
    EXPECT_EQ(hub->panel(), nullptr);
    EXPECT_FALSE(hub->screenAsleep());
}

// Sleep (or the saver) and the lock are counted together: the first to
// begin pauses, and only the end of both resumes. A laptop's lid closed on a
// locked session wakes at the lock screen; the cat waits for the unlock.
TEST_F(AppDelegateTest, SleepAndSessionChangesPauseAndResume)
{
    defaults->set(QStringLiteral("tongueMode"), QStringLiteral("always"));
    screens.set({external});
    launch();
    struct Step {
        void (SessionEvents::*signal)();
        bool asleep;
    };
    const Step steps[] = {
        {&SessionEvents::screensDidSleep, true},        {&SessionEvents::screensDidWake, false},
        {&SessionEvents::sessionDidResignActive, true}, {&SessionEvents::sessionDidBecomeActive, false},
        // Locked, the lid closed, opened at the lock screen, unlocked.
        {&SessionEvents::sessionDidResignActive, true}, {&SessionEvents::screensDidSleep, true},
        {&SessionEvents::screensDidWake, true},         {&SessionEvents::sessionDidBecomeActive, false},
        // The saver, the lock over it, unlocked while the saver still runs.
        {&SessionEvents::screensDidSleep, true},        {&SessionEvents::sessionDidResignActive, true},
        {&SessionEvents::sessionDidBecomeActive, true}, {&SessionEvents::screensDidWake, false},
        // A wake that no sleep began ends no lock.
        {&SessionEvents::sessionDidResignActive, true}, {&SessionEvents::screensDidWake, true},
        {&SessionEvents::sessionDidBecomeActive, false},
    };
    int index = 0;
    for (const Step& step : steps) {
        (session.*step.signal)();
        EXPECT_EQ(hub->screenAsleep(), step.asleep) << "step " << index;
        EXPECT_EQ(hub->brain().isPaused(), step.asleep) << "step " << index;
        EXPECT_EQ(hub->speech()->running(), !step.asleep) << "step " << index;
        ++index;
    }
}

TEST_F(AppDelegateTest, AfterRunsLaterOnlyWhileTheHubLives)
{
    int runs = 0;
    hub->after(1.0, [&runs] { ++runs; });
    time.advance(0.99);
    EXPECT_EQ(runs, 0);
    time.advance(0.01);
    EXPECT_EQ(runs, 1);

    hub->after(1.0, [&runs] { ++runs; });
    hub.reset();
    time.advance(5);
    EXPECT_EQ(runs, 1) << "a delayed step of a hub that is gone does not run";
}

TEST_F(AppDelegateTest, WithoutATrayHostItSaysSoAndGoesOn)
{
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "the offscreen platform has no tray";
    screens.set({external});
    launch();
    EXPECT_EQ(log.lines(QStringLiteral("start")),
              QStringList{QStringLiteral("нет области значков на панели: значок кота пока не виден")});
    EXPECT_NE(hub->panel(), nullptr);
}

TEST_F(AppDelegateTest, LaunchPutsTheDressedCatOnTheTongueAndLetsItRest)
{
    defaults->set(QStringLiteral("setting.skin"), QStringLiteral("gray"));
    defaults->set(QStringLiteral("setting.neck"), QStringLiteral("collar"));
    defaults->set(QStringLiteral("setting.bed"), QStringLiteral("pillow"));
    defaults->set(QStringLiteral("setting.yarn"), true);
    defaults->set(QStringLiteral("setting.hat"), QStringLiteral("crown"));
    defaults->set(QStringLiteral("coins.owned"),
                  QStringList{QStringLiteral("skin.gray"), QStringLiteral("neck.collar"), QStringLiteral("bed.pillow"),
                              QStringLiteral("toy.yarn"), QStringLiteral("hat.crown")});
    // The ledger reads what is owned when the hub makes it.
    hub.reset();
    hub = std::make_unique<AppDelegate>(servicesAt(time));
    screens.set({external});
    launch();

    auto* hosting = qobject_cast<CatHostingView*>(hub->panel()->contentView());
    ASSERT_NE(hosting, nullptr);
    EXPECT_NE(qobject_cast<NotchTongueView*>(hosting->rootView()), nullptr);
    ASSERT_NE(hub->tongue(), nullptr);

    const CatBrain& brain = hub->brain();
    EXPECT_EQ(brain.skin(), CatSkin::gray);
    EXPECT_EQ(brain.hat(), CatHat::crown);
    EXPECT_EQ(brain.neck(), CatNeck::collar);
    EXPECT_EQ(brain.bed(), CatBed::pillow);
    EXPECT_TRUE(brain.ballX().has_value());
    EXPECT_FALSE(brain.isPaused());
    // At home in the middle of the tongue: the strip starts at the panel's bottom-left.
    EXPECT_EQ(brain.home().origin, (Point{860, 1015}));
    EXPECT_EQ(brain.x(), 100);
}

TEST_F(AppDelegateTest, ASeasonalHatIsWornOnlyInItsSeasonAndStaysChosen)
{
    defaults->set(QStringLiteral("setting.hat"), QStringLiteral("pumpkin"));
    screens.set({external});
    launch();
    EXPECT_EQ(hub->brain().hat(), CatHat::none) << "2 March is out of the pumpkin's season";
    EXPECT_EQ(defaults->string(QStringLiteral("setting.hat")), QStringLiteral("pumpkin"));

    VirtualTime october(
        QDateTime(QDate(2026, 10, 15), QTime(9, 0), QTimeZone(QByteArrayLiteral("Europe/Moscow"))));
    AppDelegate autumn(servicesAt(october));
    launchAndPaint(autumn, october);
    EXPECT_EQ(autumn.brain().hat(), CatHat::pumpkin);
}

TEST_F(AppDelegateTest, TheIdleCatsTongueTucksAwayAndTheTongueKeepsItsHoldThroughAWake)
{
    screens.set({external});
    launch();
    TongueController& tongue = *hub->tongue();
    ASSERT_EQ(tongue.mode(), TongueMode::automatic);

    time.advance(TongueController::hideDelay + 0.27);
    ASSERT_TRUE(tongue.collapsed());
    EXPECT_TRUE(hub->brain().isPaused());
    EXPECT_EQ(hub->panel()->frame(), (Rect{860, 1053, 200, 27})) << "the notch alone";

    // Sleep and wake: the tongue still holds the cat.
    session.screensDidSleep();
    session.screensDidWake();
    EXPECT_TRUE(hub->brain().isPaused());

    // Asleep, the tongue coming out leaves the cat paused; the wake resumes it.
    session.screensDidSleep();
    EXPECT_FALSE(tongue.expand());
    EXPECT_TRUE(hub->brain().isPaused());
    session.screensDidWake();
    EXPECT_FALSE(hub->brain().isPaused());
}

TEST_F(AppDelegateTest, SleepPausesTheCatOnAnOpenTongueAndWakeResumesIt)
{
    defaults->set(QStringLiteral("tongueMode"), QStringLiteral("always"));
    // The clipboard history keeps polling through sleep, as it must: not counted here.
    defaults->set(QStringLiteral("setting.clipboard"), false);
    screens.set({external});
    launch();
    time.advance(Speech::greetingDelay); // speech's first look for a morning
    session.sessionDidResignActive();
    EXPECT_TRUE(hub->brain().isPaused());
    // The prankster's tick runs for the whole run; its gate refuses while the screens sleep.
    // So do the heat check's 10 s look at the processor and the daily tip's 10-minute look.
    EXPECT_EQ(time.pendingTasks(), 5) << "a paused cat and a locked speech keep no timer running; the shelf's "
                                         "quarter-hourly clean-up and the coins' poll go on";
    session.sessionDidBecomeActive();
    EXPECT_FALSE(hub->brain().isPaused());
    time.advance(60);
    EXPECT_FALSE(hub->tongue()->collapsed());
}

TEST_F(AppDelegateTest, WhenAsleepTheTongueFollowsTheCatsSleep)
{
    defaults->set(QStringLiteral("tongueMode"), QStringLiteral("whenAsleep"));
    screens.set({external});
    launch();
    TongueController& tongue = *hub->tongue();
    CatBrain& brain = hub->brain();

    brain.run({{.anim = CatAnim::sleep, .ends = Posture::sleep}, {.anim = CatAnim::sleep, .loops = 1000}},
              Activity::idle);
    time.advance(1);
    ASSERT_TRUE(tongue.asleep());
    // The cat still plays its long sleep step, which counts as idle.
    time.advance(TongueController::hideDelay + 0.27);
    ASSERT_TRUE(tongue.collapsed());
    EXPECT_FALSE(brain.isPaused());

    // Waking brings the tongue out.
    brain.settle();
    EXPECT_FALSE(tongue.asleep());
    EXPECT_FALSE(tongue.collapsed());
}

// Speech.

struct HubSpeechTest : AppDelegateTest {
    QStringList said() const { return log.lines(QStringLiteral("speech")); }
    bool bubbleShown() const { return hub->speech() && hub->speech()->panel().isVisible(); }
};

TEST_F(HubSpeechTest, LaunchStartsSpeechUnderTheNotchPanelAndTheScreensLockAndUnlockIt)
{
    defaults->set(QStringLiteral("tongueMode"), QStringLiteral("always"));
    screens.set({external});
    launch();
    Speech* speech = hub->speech();
    ASSERT_NE(speech, nullptr);
    EXPECT_TRUE(speech->running());
    EXPECT_FALSE(bubbleShown());

    // 09:00 on a new day: the morning greeting, hanging from the notch panel over the cat.
    time.advance(Speech::greetingDelay);
    ASSERT_TRUE(bubbleShown());
    const Rect bubble = speech->panel().frame();
    EXPECT_EQ(bubble.maxY(), hub->panel()->frame().minY() + 2);
    EXPECT_NEAR(bubble.x + speech->ui().tailX(), hub->panel()->frame().minX() + hub->brain().x(), 0.5);

    session.screensDidSleep();
    EXPECT_FALSE(speech->running());
    EXPECT_FALSE(bubbleShown());
    EXPECT_TRUE(speech->lockedAt());
    session.screensDidWake();
    EXPECT_TRUE(speech->running());
}

TEST_F(HubSpeechTest, TheHubBubbleNeedsSpeechAndItsSwitchButNoGap)
{
    hub->bubble(QStringLiteral("до запуска"), BubbleStyle::normal);
    EXPECT_TRUE(said().isEmpty()) << "no speech before launch";

    defaults->set(QStringLiteral("tongueMode"), QStringLiteral("always"));
    screens.set({external});
    launch();
    time.advance(Speech::greetingDelay);
    ASSERT_EQ(said().size(), 1) << "the morning greeting";
    time.advance(1);
    hub->bubble(QStringLiteral("монетка!"), BubbleStyle::happy);
    EXPECT_EQ(said().size(), 2) << "a second after a topic line";
    EXPECT_EQ(hub->speech()->ui().text(), QStringLiteral("монетка!"));
    EXPECT_EQ(hub->speech()->ui().style(), BubbleStyle::happy);

    defaults->set(QStringLiteral("setting.speech"), false);
    hub->bubble(QStringLiteral("тихо"), BubbleStyle::normal);
    EXPECT_EQ(said().size(), 2);
}

TEST_F(HubSpeechTest, ATuckedAwayTongueKeepsTheCatQuiet)
{
    screens.set({external});
    launch();
    time.advance(TongueController::hideDelay + 0.27);
    ASSERT_TRUE(hub->tongue()->collapsed());
    EXPECT_FALSE(hub->canSpeak());
    hub->bubble(QStringLiteral("эй"), BubbleStyle::normal);
    EXPECT_FALSE(bubbleShown());
    EXPECT_TRUE(hub->tongue()->collapsed()) << "a refused bubble does not call the tongue out";

    hub->tongue()->expand();
    time.advance(TongueController::slideDuration + 0.05);
    EXPECT_TRUE(hub->canSpeak());
}

TEST_F(HubSpeechTest, ABubbleAtHomeBringsTheTongueOutFirst)
{
    defaults->set(QStringLiteral("tongueMode"), QStringLiteral("whenAsleep"));
    screens.set({external});
    launch();
    CatBrain& brain = hub->brain();
    brain.run({{.anim = CatAnim::sleep, .ends = Posture::sleep}, {.anim = CatAnim::sleep, .loops = 1000}},
              Activity::idle);
    time.advance(1 + TongueController::hideDelay + 0.27);
    ASSERT_TRUE(hub->tongue()->collapsed());
    ASSERT_TRUE(hub->canSpeak()) << "only the automatic mode's tucking keeps the cat quiet";

    hub->bubble(QStringLiteral("проснись"), BubbleStyle::normal);
    EXPECT_FALSE(hub->tongue()->collapsed()) << "called out";
    EXPECT_FALSE(bubbleShown()) << "the tongue is still sliding";
    time.advance(1);
    EXPECT_TRUE(bubbleShown());
    EXPECT_EQ(hub->speech()->ui().text(), QStringLiteral("проснись"));
}

TEST_F(HubSpeechTest, TongueFirstRunsAtOnceOnAnOpenTongueAndAfterTheSlideOtherwise)
{
    int runs = 0;
    hub->tongueFirst([&] { ++runs; });
    time.runDue();
    EXPECT_EQ(runs, 1) << "no tongue: at once";

    screens.set({external});
    launch();
    hub->tongueFirst([&] { ++runs; });
    time.runDue();
    EXPECT_EQ(runs, 2) << "the tongue is out and still";

    time.advance(TongueController::hideDelay + 0.27);
    ASSERT_TRUE(hub->tongue()->collapsed());
    hub->tongueFirst([&] { ++runs; });
    EXPECT_FALSE(hub->tongue()->collapsed()) << "asked to come out";
    time.advance(AppDelegate::tongueOutDelay - 0.01);
    EXPECT_EQ(runs, 2);
    time.advance(0.01);
    EXPECT_EQ(runs, 3);

    // A follow-up of a hub that is gone does nothing.
    time.advance(TongueController::hideDelay + 1);
    hub->tongueFirst([&] { ++runs; });
    hub.reset();
    time.advance(1);
    EXPECT_EQ(runs, 3);
}

TEST_F(AppDelegateTest, ThePointerNearTheTopCentreBringsTheTuckedTongueAndTheCatBack)
{
    screens.set({external});
    input.move({960, 540});
    launch();
    TongueController& tongue = *hub->tongue();
    NotchPanel& panel = *hub->panel();
    time.advance(TongueController::hideDelay + 0.27);
    ASSERT_TRUE(tongue.collapsed());
    ASSERT_TRUE(hub->brain().isPaused());

    // Onto the cat, in the tongue's open frame below the notch.
    input.move({960, 1030});
    EXPECT_FALSE(tongue.collapsed());
    EXPECT_FALSE(hub->brain().isPaused());
    EXPECT_EQ(panel.frame(), (Rect{860, 1015, 200, 65}));
    EXPECT_EQ(hub->tracker()->zone(), CursorZone::onCat);
    EXPECT_FALSE(panel.ignoresMouseEvents()) << "the cat can be clicked";
    time.advance(10);
    EXPECT_FALSE(tongue.collapsed()) << "the tongue stays out while the pointer is close";

    // Away again: the panel lets clicks through and the tongue tucks away.
    input.move({960, 540});
    EXPECT_TRUE(panel.ignoresMouseEvents());
    time.advance(TongueController::hideDelay + 0.27 + 10);
    EXPECT_TRUE(tongue.collapsed());
}

TEST_F(AppDelegateTest, ACatAsleepByAStillPointerLetsTheTongueTuckOnceThePointerLeaves)
{
    screens.set({external});
    input.move({960, 540});
    launch();
    TongueController& tongue = *hub->tongue();
    CatBrain& brain = hub->brain();
    time.advance(TongueController::hideDelay + 0.27);
    ASSERT_TRUE(tongue.collapsed());

    // Left resting high over the tongue's right end: the cat pounces on it
    // three times, gives up, lies down by it and falls asleep.
    input.move({1055, 1070});
    for (int i = 0; i < 6000 && brain.posture() != Posture::sleep; ++i)
        time.advance(0.1);
    ASSERT_EQ(brain.posture(), Posture::sleep);
    ASSERT_FALSE(tongue.collapsed());

    input.move({960, 540});
    time.advance(TongueController::hideDelay + 0.27);
    EXPECT_TRUE(tongue.collapsed()) << "the sleeping cat holds nothing";
    EXPECT_TRUE(brain.isPaused());
}

TEST_F(AppDelegateTest, TheTrackerRestsWhileTheScreensSleep)
{
    screens.set({external});
    launch();
    ASSERT_NE(hub->tracker(), nullptr);
    EXPECT_TRUE(hub->tracker()->running());

    session.screensDidSleep();
    EXPECT_FALSE(hub->tracker()->running());
    EXPECT_FALSE(input.watching());
    input.move({960, 1030});
    EXPECT_FALSE(hub->tongue()->cursorClose()) << "the tongue hears nothing";

    session.screensDidWake();
    EXPECT_TRUE(hub->tracker()->running());
    EXPECT_TRUE(hub->tongue()->cursorClose()) << "the wake looks at the pointer at once";
}

TEST_F(AppDelegateTest, APointerRestingOnTheTongueLeavesTheUserAway)
{
    defaults->set(QStringLiteral("tongueMode"), QStringLiteral("always"));
    screens.set({external});
    launch();
    // Left on the tongue, where the panel takes clicks.
    input.move({960, 1030});
    ASSERT_TRUE(hub->tracker()->hovering());

    time.advance(Speech::awayAfter + 60);
    EXPECT_TRUE(hub->speech()->away());
    time.advance(180);
    EXPECT_TRUE(hub->speech()->away()) << "nobody came back";
    EXPECT_FALSE(log.contains(QStringLiteral("speech"), QStringLiteral("вернулся")));
}

TEST_F(AppDelegateTest, APointerMoveTellsSpeechTheUserIsBack)
{
    defaults->set(QStringLiteral("tongueMode"), QStringLiteral("always"));
    screens.set({external});
    input.move({960, 540});
    launch();
    time.advance(Speech::awayAfter + 60);
    ASSERT_TRUE(hub->speech()->away());

    // Far from the notch, where the cat hears nothing of it.
    input.move({100, 100});
    EXPECT_FALSE(hub->speech()->away());
    EXPECT_TRUE(log.contains(QStringLiteral("speech"), QStringLiteral("вернулся")));
}

} // namespace
