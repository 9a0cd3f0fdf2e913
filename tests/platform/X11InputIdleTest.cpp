/*
 * With no X server to reach, the idle time is asked for twice: both answers must be 0, and the log
 * gets one line.
 */
#include "platform/x11/X11InputIdle.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(X11InputIdle, WithoutAnXServerTheUserIsNeverIdleAndTheLogSaysSoOnce)
{
    LogCapture log;
    X11InputIdle idle;
    EXPECT_EQ(idle.secondsSinceInput(), 0);
    EXPECT_EQ(idle.secondsSinceInput(), 0);
    EXPECT_EQ(log.lines(QStringLiteral("idle")),
              QStringList{QStringLiteral("время без ввода неизвестно — уход не замечается")});
}

} // namespace
