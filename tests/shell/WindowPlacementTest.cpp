#include "shell/WindowPlacement.h"

#include "platform/linux/QtScreens.h"
#include "support/FakeScreens.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The screens come from `Screens`, not from Qt's own list: the fakes here
// differ from the test platform's one screen, so a window placed by Qt's
// screen would land elsewhere.
TEST(WindowPlacement, CentresOnThePrimaryScreensVisibleFrame)
{
    const ScreenInfo wide = FakeScreens::plain(QStringLiteral("wide"), {0, 0, 2560, 1440}, 40);
    const ScreenInfo beside = FakeScreens::plain(QStringLiteral("beside"), {2560, 200, 1920, 1080}, 0);
    const ScreenInfo below = FakeScreens::plain(QStringLiteral("below"), {-300, -1200, 1600, 1200}, 24);
    const struct {
        const char* name;
        QList<ScreenInfo> screens;
        Point centre;
    } cases[] = {
        {"one screen, under its top panel", {wide}, {1280, 700}},
        {"the first listed is the primary", {wide, beside}, {1280, 700}},
        {"a primary off the origin", {below, wide}, {500, -612}},
    };
    for (const auto& c : cases) {
        FakeScreens screens;
        screens.set(c.screens);
        QWidget window;
        window.setFixedSize(860, 600);
        WindowPlacement::centre(window, screens);
        const Rect placed = QtScreens::desktopSpace().fromQt(QRectF(window.geometry()));
        EXPECT_EQ((Point{placed.midX(), placed.midY()}), c.centre) << c.name;
    }
}

TEST(WindowPlacement, WithoutAScreenTheWindowStays)
{
    FakeScreens none;
    QWidget window;
    window.setFixedSize(580, 540);
    window.move(12, 34);
    WindowPlacement::centre(window, none);
    EXPECT_EQ(window.pos(), QPoint(12, 34));
}

} // namespace
