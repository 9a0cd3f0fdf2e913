/*
 * Checks the overlay window that sits at the notch: its window flags, its frame, its mouse
 * handling and level, and how its content is laid out. A panel keeps what its owner sets and hands
 * it to the native window, which exists only after orderFrontRegardless or nativeWindow. Tests
 * that look at the native window therefore call one of these first. Content goes in as a root view
 * wrapped in a CatHostingView.
 */
#include "platform/linux/QtScreens.h"
#include "platform/x11/OverlayWindow.h"
#include "shell/CatHostingView.h"
#include "shell/NotchPanel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// In model coordinates, y upwards: the top edge is at 1018 + 62 = 1080, and the height is a 24
// high notch plus the 38 strip below it.
const Rect frame{860, 1018, 200, 62};

TEST(NotchPanel, IsAFramelessOnTopPanelThatNeverTakesFocus)
{
    NotchPanel panel(frame);
    const Qt::WindowFlags flags = panel.windowFlags();
    // Qt::Tool is a window type made of several bits, not a single flag, so it is compared under
    // the type mask. The hints below are single bits and can be tested one by one.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    for (Qt::WindowType flag : {Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowDoesNotAcceptFocus,
                                Qt::NoDropShadowWindowHint})
        EXPECT_TRUE(flags.testFlag(flag)) << flag;
    EXPECT_TRUE(panel.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(panel.testAttribute(Qt::WA_ShowWithoutActivating));
    // Without tracking Qt reports mouse moves only while a button is held, so plain hovering would
    // go unseen.
    EXPECT_TRUE(panel.hasMouseTracking());
    EXPECT_EQ(panel.level(), WindowLevel::notch);
    EXPECT_TRUE(panel.ignoresMouseEvents()) << "the mouse passes through until told otherwise";

    panel.orderFrontRegardless();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_FALSE(panel.windowHandle()->isActive());
}

TEST(NotchPanel, ItsFrameIsInModelCoordinates)
{
    NotchPanel panel(frame);
    EXPECT_EQ(panel.frame(), frame);
    // The panel speaks model coordinates while geometry() is Qt's own, so the expected value goes
    // through the same desktopSpace conversion.
    EXPECT_EQ(QRectF(panel.geometry()), QtScreens::desktopSpace().toQt(frame));

    const Rect moved{100, 200, 188, 70};
    panel.setFrame(moved);
    EXPECT_EQ(panel.frame(), moved);
    EXPECT_EQ(QRectF(panel.geometry()), QtScreens::desktopSpace().toQt(moved));
}

TEST(NotchPanel, OwnersChangeMouseHandlingAndLevel)
{
    NotchPanel panel(frame);
    // The panel is never shown here, so both getters must answer from what the panel itself
    // remembers, with no native window to ask.
    panel.setIgnoresMouseEvents(false);
    EXPECT_FALSE(panel.ignoresMouseEvents());
    panel.setLevel(WindowLevel::lowered);
    EXPECT_EQ(panel.level(), WindowLevel::lowered);
}

// The app makes a dozen overlays at start and most show only now and then:
// each costs an X window only once it shows, and that window has what its
// owner chose before.
TEST(NotchPanel, ItsWindowIsMadeWhenItFirstShowsWithWhatWasChosenBefore)
{
    NotchPanel panel(frame);
    panel.setLevel(WindowLevel::raised);
    panel.setIgnoresMouseEvents(false);
    EXPECT_EQ(panel.windowHandle(), nullptr) << "no window before it shows";

    panel.orderFrontRegardless();
    ASSERT_NE(panel.windowHandle(), nullptr);
    EXPECT_EQ(OverlayWindow::level(*panel.windowHandle()), WindowLevel::raised);
    EXPECT_FALSE(OverlayWindow::isClickThrough(*panel.windowHandle()));

    panel.setIgnoresMouseEvents(true);
    panel.setLevel(WindowLevel::lowered);
    EXPECT_TRUE(OverlayWindow::isClickThrough(*panel.windowHandle())) << "later choices reach the window";
    EXPECT_EQ(OverlayWindow::level(*panel.windowHandle()), WindowLevel::lowered);

    NotchPanel asked(frame);
    // nativeWindow makes the window without showing the panel. Nothing was chosen for this one, so
    // the window must carry the defaults: notch level and click-through.
    EXPECT_EQ(OverlayWindow::level(asked.nativeWindow()), WindowLevel::notch) << "asked for before it shows";
    EXPECT_TRUE(OverlayWindow::isClickThrough(asked.nativeWindow()));
}

// A root view that wants far more room than the panel has.
class GreedyView : public QWidget {
public:
    // Far above the panel's 200 by 62, so a layout that let the content's wish grow the window
    // would show up in the size checks.
    QSize sizeHint() const override { return {900, 900}; }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    int presses = 0;
};

TEST(NotchPanel, ItsContentFillsItAndNeverResizesIt)
{
    NotchPanel panel(frame);
    auto* root = new GreedyView;
    auto* hosting = new CatHostingView(root);
    panel.setContentView(hosting);
    EXPECT_EQ(panel.contentView(), hosting);
    EXPECT_EQ(hosting->rootView(), root);
    panel.orderFrontRegardless();
    EXPECT_EQ(panel.size(), QSize(200, 62));
    EXPECT_EQ(hosting->geometry(), QRect(0, 0, 200, 62));
    EXPECT_EQ(root->geometry(), QRect(0, 0, 200, 62));

    // The top edge stays at 1010 + 70 = 1080 and only the height grows, by 8. The root has to
    // follow without a second setContentView.
    panel.setFrame({860, 1010, 200, 70});
    EXPECT_EQ(panel.size(), QSize(200, 70));
    EXPECT_EQ(root->geometry(), QRect(0, 0, 200, 70)) << "the root follows the panel";
}

TEST(NotchPanel, AClickOnTheRootActsWhileTheAppIsInactive)
{
    NotchPanel panel(frame);
    panel.setIgnoresMouseEvents(false);
    auto* root = new GreedyView;
    panel.setContentView(new CatHostingView(root));
    panel.orderFrontRegardless();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    // The point is in the root's own coordinates, about the middle of its 200 by 62. The press
    // must count although the check above found no active window.
    QTest::mouseClick(root, Qt::LeftButton, {}, QPoint(100, 30));
    EXPECT_EQ(root->presses, 1);
}

} // namespace
