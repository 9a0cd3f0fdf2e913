#include "app/AppDelegate.h"
#include "app/StatusItem.h"
#include "app/core/NotchPanel.h"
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
const ScreenInfo builtIn = FakeScreens::notched(QStringLiteral("builtIn"), Rect{1920, 0, 1512, 982}, 32, 662, 662);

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

} // namespace
