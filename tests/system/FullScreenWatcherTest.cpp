/*
 * Checks when FullScreenWatcher tells the panel to hide or show through `onHide`. A space change,
 * an activation or a closing window schedules two delayed looks at the windows, and a full-screen
 * window on the home screen then hides the panel. While it is hidden, the cursor at the top edge
 * reveals it and leaving hides it again. `calls` records each report, so a repeated `false` is
 * part of what is expected.
 */
#include "system/watchers/FullScreenWatcher.h"

#include "support/FakeDesktopWindows.h"
#include "support/LogCapture.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

namespace {

// Here y grows upwards: the top of the home screen is at 1080, and the panel, from 1018 to 1018 +
// 62 = 1080, touches it.
const Rect home{0, 0, 1920, 1080};
const Rect side{1920, 0, 1280, 1024};
const Rect panel{860, 1018, 200, 62};

struct FullScreenWatcherTest : ::testing::Test {
    VirtualTime time;
    FakeDesktopWindows windows;
    FullScreenWatcher watcher{windows, time};
    QList<bool> calls;

    FullScreenWatcherTest()
    {
        watcher.area = panel;
        watcher.screen = home;
        watcher.onHide = [this](bool hide) { calls.append(hide); };
        watcher.check();
        watcher.start();
        // Lets the looks from the setup pass while nothing is full screen, so a test starts with
        // no calls and no look pending.
        time.advance(2);
    }
    void enterFullScreen()
    {
        windows.fullScreen = {home};
        windows.switchSpace();
        // Long enough for both looks.
        time.advance(1.5);
    }
};

TEST_F(FullScreenWatcherTest, AFullScreenWindowHidesThePanelAfterASpaceChangeAndLeavingShowsIt)
{
    windows.fullScreen = {home};
    windows.switchSpace();
    time.advance(0.59);
    EXPECT_TRUE(calls.isEmpty());
    time.advance(0.01);
    EXPECT_EQ(calls, QList<bool>{true});
    windows.fullScreen.clear();
    windows.switchSpace();
    time.advance(1.5);
    EXPECT_EQ(calls, (QList<bool>{true, false}));
}

TEST_F(FullScreenWatcherTest, TheSecondLookCatchesAWindowManagerThatTookItsTime)
{
    windows.switchSpace();
    time.advance(1);
    // The first look, at 0.6 s, found nothing; the window is there only from 1 s, so the second
    // look finds it by 1.5 s.
    windows.fullScreen = {home};
    time.advance(0.5);
    EXPECT_EQ(calls, QList<bool>{true});
}

TEST_F(FullScreenWatcherTest, OnlyTheLastChecksLooksRun)
{
    const int before = windows.looks;
    // The activations come 0.3 s apart, and each drops the looks of the one before it, so none
    // lives to 0.6 s. Only the last one's two looks run.
    for (int i = 0; i < 4; ++i) {
        windows.activate();
        time.advance(0.3);
    }
    time.advance(2);
    EXPECT_EQ(windows.looks - before, 2);
}

// A full-screen window that closes with nothing coming to the front in its
// place (openbox then goes on naming it as the active window): its closing
// ends the full screen, and a reveal with it, so the cursor leaving hides
// nothing. A window closing while nothing is full screen is looked at no more.
TEST_F(FullScreenWatcherTest, TheFullScreenWindowClosingEndsItWithNothingElseInFront)
{
    enterFullScreen();
    windows.fullScreen.clear();
    windows.close();
    time.advance(FullScreenWatcher::firstLook);
    EXPECT_EQ(calls, (QList<bool>{true, false}));

    enterFullScreen();
    watcher.cursorMoved({900, 1079});
    ASSERT_EQ(calls, (QList<bool>{true, false, true, false})) << "revealed";
    windows.fullScreen.clear();
    windows.close();
    time.advance(FullScreenWatcher::secondLook);
    EXPECT_FALSE(watcher.fullScreen());
    EXPECT_FALSE(watcher.revealed());
    // Far enough below the panel to hide it, had the reveal still been on. The fifth call is
    // therefore the `false` sent for the end of the full screen, with no `true` after it.
    watcher.cursorMoved({900, panel.y - 200});
    EXPECT_EQ(calls.mid(4), (QList<bool>{false})) << "shown, and kept so";

    const int looks = windows.looks;
    windows.close();
    time.advance(2);
    EXPECT_EQ(windows.looks, looks);
}

TEST_F(FullScreenWatcherTest, TheTopEdgeRevealsThePanelUntilTheCursorGoesWellBelowIt)
{
    enterFullScreen();
    // Each step: the cursor, then the calls so far.
    struct Step {
        Point cursor;
        QList<bool> calls;
    };
    // The panel's lower edge is at 1018, so the cursor at 959 keeps it shown and at 957 hides it:
    // the limit lies about 60 points below. Across the screen, 1920 still counts as home, while -5
    // and 1925 do not.
    const Step steps[] = {
        {{900, 1077}, {true}},                // three points below the top
        {{900, 1079}, {true, false}},         // within two
        {{900, panel.y - 59}, {true, false}}, // still close to the panel
        {{900, panel.y - 61}, {true, false, true}},
        {{-5, 1079}, {true, false, true}},   // left of the home screen
        {{1925, 1079}, {true, false, true}}, // right of it
        {{1920, 1079}, {true, false, true, false}},
    };
    LogCapture log;
    for (const Step& step : steps) {
        watcher.cursorMoved(step.cursor);
        EXPECT_EQ(calls, step.calls) << step.cursor.x << "," << step.cursor.y;
    }
    EXPECT_EQ(log.lines(QStringLiteral("system")),
              (QStringList{QStringLiteral("курсор у края: язычок виден"), QStringLiteral("курсор ушёл: язычок прячется"),
                           QStringLiteral("курсор у края: язычок виден")}));
}

TEST_F(FullScreenWatcherTest, LooksWaitWhileRevealedAndASpaceChangeEndsTheReveal)
{
    enterFullScreen();
    watcher.cursorMoved({900, 1080});
    windows.fullScreen.clear();
    windows.activate();
    time.advance(2);
    EXPECT_EQ(calls, (QList<bool>{true, false})) << "revealed: the looks did nothing";
    // The window is gone, but the looks were skipped, so the old state stands until the space
    // change.
    EXPECT_TRUE(watcher.fullScreen());
    windows.switchSpace();
    EXPECT_FALSE(watcher.revealed());
    time.advance(2);
    EXPECT_EQ(calls, (QList<bool>{true, false, false}));
    EXPECT_FALSE(watcher.fullScreen());
}

TEST_F(FullScreenWatcherTest, AnotherScreensFullScreenIsNoneOfTheHomeScreens)
{
    windows.fullScreen = {side};
    windows.switchSpace();
    time.advance(2);
    EXPECT_TRUE(calls.isEmpty());
    watcher.cursorMoved({2000, 1020});
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(FullScreenWatcherTest, StoppedItNeitherListensNorLooks)
{
    windows.switchSpace();
    // Must also drop the looks which the space change just before has scheduled.
    watcher.stop();
    windows.fullScreen = {home};
    windows.switchSpace();
    time.advance(2);
    EXPECT_TRUE(calls.isEmpty());
    watcher.start();
    // The start schedules a look of its own: no space change is sent after it.
    time.advance(0.6);
    EXPECT_EQ(calls, QList<bool>{true}) << "a start looks at once";
}

} // namespace
