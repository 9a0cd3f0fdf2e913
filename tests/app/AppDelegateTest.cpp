#include "app/AppDelegate.h"
#include "app/NotchTongueView.h"
#include "app/StatusItem.h"
#include "app/TongueController.h"
#include "app/core/CatHostingView.h"
#include "app/core/NotchPanel.h"
#include "cat/brain/CatBrain.h"
#include "platform/desktop/SessionEvents.h"
#include "platform/x11/OverlayWindow.h"
#include "support/FakeScreens.h"
#include "support/LogCapture.h"
#include "support/ScopedDefaults.h"
#include "support/ScriptedRandom.h"
#include "support/VirtualTime.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

#include <memory>

namespace {

const Rect fullHd{0, 0, 1920, 1080};
const ScreenInfo external = FakeScreens::plain(QStringLiteral("external"), fullHd, 27);
const ScreenInfo builtIn =
    FakeScreens::notched(QStringLiteral("builtIn"), Rect{1920, 0, 1512, 982}, 32, 662, 662);

class AppDelegateTest : public ::testing::Test {
protected:
    ScopedDefaults defaults;
    LogCapture log;
    VirtualTime time;
    ScriptedRandom random;
    FakeScreens screens;
    SessionEvents session;
    std::unique_ptr<AppDelegate> hub =
        std::make_unique<AppDelegate>(AppDelegate::Services{time, time, random, screens, session});
};

TEST_F(AppDelegateTest, LaunchShowsTheNotchPanelAtTheTopCentreOfTheHomeScreen)
{
    QApplication::setQuitOnLastWindowClosed(true);
    screens.set({external});
    hub->launch();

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
    hub->launch();
    EXPECT_EQ(hub->panel(), nullptr);
    EXPECT_NE(hub->statusItem(), nullptr);

    // A display that appears later gets the notch panel.
    screens.set({external});
    ASSERT_NE(hub->panel(), nullptr);
    EXPECT_EQ(hub->panel()->frame(), (Rect{860, 1015, 200, 65}));
    session.screensDidSleep();
    EXPECT_TRUE(hub->screenAsleep());
}

TEST_F(AppDelegateTest, AScreenChangeLaysTheSamePanelOutOnTheNewHomeScreen)
{
    screens.set({external});
    hub->launch();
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

TEST_F(AppDelegateTest, NothingIsObservedBeforeLaunch)
{
    screens.set({external});
    session.screensDidSleep();
    EXPECT_EQ(hub->panel(), nullptr);
    EXPECT_FALSE(hub->screenAsleep());
}

TEST_F(AppDelegateTest, SleepAndSessionChangesPauseAndResume)
{
    screens.set({external});
    hub->launch();
    struct Step {
        void (SessionEvents::*signal)();
        bool asleep;
    };
    const Step steps[] = {
        {&SessionEvents::screensDidSleep, true},        {&SessionEvents::screensDidWake, false},
        {&SessionEvents::sessionDidResignActive, true}, {&SessionEvents::sessionDidBecomeActive, false},
        {&SessionEvents::sessionDidResignActive, true}, {&SessionEvents::screensDidWake, false},
    };
    for (const Step& step : steps) {
        (session.*step.signal)();
        EXPECT_EQ(hub->screenAsleep(), step.asleep);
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
    hub->launch();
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
    screens.set({external});
    hub->launch();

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
    hub->launch();
    EXPECT_EQ(hub->brain().hat(), CatHat::none) << "2 March is out of the pumpkin's season";
    EXPECT_EQ(defaults->string(QStringLiteral("setting.hat")), QStringLiteral("pumpkin"));

    VirtualTime october(
        QDateTime(QDate(2026, 10, 15), QTime(9, 0), QTimeZone(QByteArrayLiteral("Europe/Moscow"))));
    AppDelegate autumn({october, october, random, screens, session});
    autumn.launch();
    EXPECT_EQ(autumn.brain().hat(), CatHat::pumpkin);
}

TEST_F(AppDelegateTest, TheIdleCatsTongueTucksAwayAndTheTongueKeepsItsHoldThroughAWake)
{
    screens.set({external});
    hub->launch();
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
    screens.set({external});
    hub->launch();
    session.sessionDidResignActive();
    EXPECT_TRUE(hub->brain().isPaused());
    EXPECT_EQ(time.pendingTasks(), 0) << "a paused cat keeps no timer running";
    session.sessionDidBecomeActive();
    EXPECT_FALSE(hub->brain().isPaused());
    time.advance(60);
    EXPECT_FALSE(hub->tongue()->collapsed());
}

TEST_F(AppDelegateTest, WhenAsleepTheTongueFollowsTheCatsSleep)
{
    defaults->set(QStringLiteral("tongueMode"), QStringLiteral("whenAsleep"));
    screens.set({external});
    hub->launch();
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

} // namespace
