#include "platform/x11/LeavingWindows.h"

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
    const auto staying = shownWindow();
    ASSERT_TRUE(staying->isExposed());
    QObject context;
    int runs = 0;
    LeavingWindows::whenGone(context, [&] { ++runs; });
    EXPECT_EQ(runs, 1) << "a window that stays on screen is no reason to wait";
}

TEST(LeavingWindowsTest, AHiddenWindowIsWaitedForUntilThePlatformTakesItOff)
{
    const struct {
        const char* name;
        void (*meanwhile)(std::unique_ptr<QWindow>&);
    } cases[] = {
        {"taken off", [](std::unique_ptr<QWindow>&) {}},
        {"shown again", [](std::unique_ptr<QWindow>& w) { w->show(); }},
        {"destroyed", [](std::unique_ptr<QWindow>& w) { w.reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = shownWindow();
        ASSERT_TRUE(window->isExposed());
        window->hide();
        ASSERT_TRUE(window->isExposed()) << "the platform has not taken it off yet";
        QObject context;
        int runs = 0;
        LeavingWindows::whenGone(context, [&] { ++runs; });
        EXPECT_EQ(runs, 0);
        c.meanwhile(window);
        turnUntil([&] { return runs > 0; });
        EXPECT_EQ(runs, 1);
        turnUntil([] { return false; });
        EXPECT_EQ(runs, 1) << "once";
    }
}

TEST(LeavingWindowsTest, NothingRunsOnceTheContextIsGone)
{
    auto window = shownWindow();
    window->hide();
    int runs = 0;
    {
        QObject context;
        LeavingWindows::whenGone(context, [&] { ++runs; });
    }
    turnUntil([&] { return !window->isExposed(); });
    turnUntil([] { return false; });
    EXPECT_EQ(runs, 0);
}

} // namespace
