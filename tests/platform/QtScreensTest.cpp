/*
 * Compares the screen list with what Qt reports on the same machine, so the expected numbers are
 * read at run time and not fixed here.
 */
#include "platform/linux/QtScreens.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

TEST(QtScreens, ListsThePrimaryScreenInModelCoordinatesWithoutAHousing)
{
    QtScreens screens;
    const QList<ScreenInfo> list = screens.screens();
    ASSERT_EQ(list.size(), QGuiApplication::screens().size());
    ASSERT_FALSE(list.isEmpty());
    const QRect qt = QGuiApplication::primaryScreen()->geometry();
    const ScreenInfo& primary = list.first();
    EXPECT_EQ(primary.name, QGuiApplication::primaryScreen()->name());
    // The primary screen's bottom-left corner is the origin.
    EXPECT_EQ(primary.frame, (Rect{double(qt.x()), 0, double(qt.width()), double(qt.height())}));
    EXPECT_EQ(primary.safeAreaTopInset, 0);
    EXPECT_FALSE(primary.auxiliaryTopLeft || primary.auxiliaryTopRight);
    // The way back: a frame whose bottom edge is at 0 must map to Qt's rectangle, which is placed
    // by its top-left corner.
    EXPECT_EQ(QtScreens::desktopSpace().toQt(primary.frame), QRectF(qt));
}

} // namespace
