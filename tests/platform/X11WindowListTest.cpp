/*
 * With no X server to reach, the window list is asked for twice: both come back empty, and one log
 * line is written.
 */
#include "platform/x11/X11WindowList.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(X11WindowList, WithoutAnXServerTheListIsEmptyAndTheLogSaysSoOnce)
{
    LogCapture log;
    X11WindowList list;
    EXPECT_TRUE(list.windows().isEmpty());
    EXPECT_TRUE(list.windows().isEmpty());
    EXPECT_EQ(log.lines(QStringLiteral("windows")),
              QStringList{QStringLiteral("список окон недоступен: нет X-сервера")});
}

} // namespace
