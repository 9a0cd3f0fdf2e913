/*
 * Checks that a callback given to LeavingWindows runs at once when no window is on its way off the
 * screen, and otherwise exactly once, after the wait has ended. A window counts as leaving between
 * hide() and the moment isExposed() turns false, which takes turns of the event loop. The tests
 * therefore check the state in between first, and only then turn the loop.
 */
#include "platform/x11/LeavingWindows.h"
#include "support/VirtualTime.h"

#include <QCoreApplication>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window on screen, as the platform has said.
std::unique_ptr<QWindow> shownWindow()
{
    auto window = std::make_unique<QWindow>();
    window->resize(40, 40);
    window->show();
    // The loop gives up after a hundred turns and returns the window anyway, so callers assert
    // isExposed() themselves.
    for (int i = 0; i < 100 && !window->isExposed(); ++i)
        QCoreApplication::processEvents();
    return window;
}

// Runs the event loop until `done` or a hundred turns.
template <class Done> void turnUntil(Done done)
{
    for (int i = 0; i < 100 && !done(); ++i)
        QCoreApplication::processEvents();
}

TEST(LeavingWindowsTest, WithNothingLeavingItRunsAtOnce)
{
    VirtualTime time;
    const auto staying = shownWindow();
    ASSERT_TRUE(staying->isExposed());
    LeavingWindows leaving(time);
    int runs = 0;
    leaving.whenGone([&] { ++runs; });
    EXPECT_EQ(runs, 1) << "a window that stays on screen is no reason to wait";
}

TEST(LeavingWindowsTest, AHiddenWindowIsWaitedForUntilThePlatformTakesItOff)
{
    const struct {
        const char* name;
        // The owning pointer is passed by reference so that a case can destroy the window as well
        // as show it again.
        void (*meanwhile)(std::unique_ptr<QWindow>&);
        bool hiddenBeforeMade; // a menu closes before its item starts the pick
    } cases[] = {
        {"taken off", [](std::unique_ptr<QWindow>&) {}, false},
        {"taken off, hidden before", [](std::unique_ptr<QWindow>&) {}, true},
        {"shown again", [](std::unique_ptr<QWindow>& w) { w->show(); }, false},
        {"destroyed", [](std::unique_ptr<QWindow>& w) { w.reset(); }, false},
    };
    VirtualTime time;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = shownWindow();
        ASSERT_TRUE(window->isExposed());
        if (c.hiddenBeforeMade)
            window->hide();
        LeavingWindows leaving(time);
        window->hide();
        ASSERT_TRUE(window->isExposed()) << "the platform has not taken it off yet";
        int runs = 0;
        leaving.whenGone([&] { ++runs; });
        EXPECT_EQ(runs, 0);
        c.meanwhile(window);
        turnUntil([&] { return runs > 0; });
        EXPECT_EQ(runs, 1);
        // This condition is never met, so all hundred turns run and a second call would have time
        // to show up.
        turnUntil([] { return false; });
        EXPECT_EQ(runs, 1) << "once";
    }
}

TEST(LeavingWindowsTest, NothingRunsOnceItIsGone)
{
    VirtualTime time;
    auto window = shownWindow();
    int runs = 0;
    {
        // The inner scope destroys the object while its callback is still pending; the loop turns
        // only afterwards.
        LeavingWindows leaving(time);
        window->hide();
        leaving.whenGone([&] { ++runs; });
    }
    turnUntil([&] { return !window->isExposed(); });
    turnUntil([] { return false; });
    EXPECT_EQ(runs, 0);
}

} // namespace
