/*
 * Checks that the monitor's callback gets left presses ahead of the window, and that its return
 * value decides whether the press and its release still reach the widget. The fixture keeps a
 * shown widget and a live monitor; each click goes through the widget's window handle, and `seen`
 * and the two counters tell who received it.
 */
#include "platform/input/LeftPressMonitor.h"

#include "platform/linux/QtScreens.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A window that counts the presses and releases that reach it.
class Target final : public QWidget {
public:
    int presses = 0;
    int releases = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

class LeftPressMonitorTest : public ::testing::Test {
protected:
    Target target;
    std::vector<Point> seen;
    bool take = true;
    // Declared after `seen` and `take`, which the callback reaches through `this`, so the monitor
    // is destroyed before them.
    std::unique_ptr<LeftPressMonitor> monitor =
        std::make_unique<LeftPressMonitor>([this](Point p) {
            seen.push_back(p);
            return take;
        });

    LeftPressMonitorTest()
    {
        target.resize(100, 100);
        target.show();
    }

    void click(Qt::MouseButton button, QPoint at = {10, 20})
    {
        QTest::mousePress(target.windowHandle(), button, {}, at);
        QTest::mouseRelease(target.windowHandle(), button, {}, at);
    }

    // The window's place on the screen is not fixed by the test, so the expected point is worked
    // out from where the window is now.
    Point model(QPoint at) const
    {
        return QtScreens::desktopSpace().fromQt(QPointF(target.windowHandle()->mapToGlobal(at)));
    }
};

TEST_F(LeftPressMonitorTest, ATakenPressIsSwallowedWithItsRelease)
{
    click(Qt::LeftButton);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].x, model({10, 20}).x);
    EXPECT_EQ(seen[0].y, model({10, 20}).y) << "in model coordinates, y up";
    EXPECT_EQ(target.presses, 0);
    EXPECT_EQ(target.releases, 0);
}

TEST_F(LeftPressMonitorTest, APressNotTakenGoesOnAsUsualAndOtherButtonsAreNotSeen)
{
    take = false;
    click(Qt::LeftButton);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(target.presses, 1);
    EXPECT_EQ(target.releases, 1);
    // The totals carry over from the left click: `seen` stays at 1 while the widget's presses go
    // from 1 to 2.
    click(Qt::RightButton);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(target.presses, 2);
}

TEST_F(LeftPressMonitorTest, OnceDestroyedItSeesNothing)
{
    monitor.reset();
    click(Qt::LeftButton);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(target.presses, 1);
    EXPECT_EQ(target.releases, 1);
}

} // namespace
