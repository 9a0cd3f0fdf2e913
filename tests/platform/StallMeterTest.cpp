/*
 * Feeds StallMeter pairs of waiting times and reads back what it wrote under "lag" in the log. The
 * parameterised cases give each pair to a fresh meter, so they show only the thresholds and the
 * wording. The last test keeps one meter and moves VirtualTime between the calls, which shows how
 * stalls are held back and joined after a line.
 */
#include "platform/log/StallMeter.h"
#include "support/LogCapture.h"
#include "support/QtPrint.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct StallCase {
    double lag;       // on the clock that counts suspend
    double awake;     // on the one that does not
    const char* line; // nullptr: nothing logged
};

class StallThresholds : public ::testing::TestWithParam<StallCase> {};

TEST_P(StallThresholds, AStallIsLoggedInMillisecondsOrAsASleepOrAHang)
{
    VirtualTime time;
    LogCapture log;
    StallMeter meter(time);
    meter.measured(GetParam().lag, GetParam().awake);
    const QStringList expected =
        GetParam().line ? QStringList{QString::fromUtf8(GetParam().line)} : QStringList{};
    EXPECT_EQ(log.lines(QStringLiteral("lag")), expected);
}

// Fractions are cut, not rounded: 2.7189 s reads 2718 ms and 3725.9 s reads 3725 s. Exactly 10 s
// is still told in milliseconds. Beyond that the awake share decides: of 30 s, 16 awake is a hang
// and 14 awake a sleep.
INSTANTIATE_TEST_SUITE_P(
    Lags, StallThresholds,
    ::testing::Values(StallCase{0.3, 0.3, nullptr},
                      StallCase{0.31, 0.31, "подвисание главного потока 310 мс"},
                      StallCase{2.7189, 2.7189, "подвисание главного потока 2718 мс"},
                      StallCase{10.0, 10.0, "подвисание главного потока 10000 мс"},
                      StallCase{10.001, 0.001, "пауза 10 с (комп спал)"},
                      StallCase{3725.9, 2.5, "пауза 3725 с (комп спал)"},
                      StallCase{19.4, 19.4, "главный поток стоял 19 с (завис или был остановлен)"},
                      StallCase{30.0, 16.0, "главный поток стоял 30 с (завис или был остановлен)"},
                      StallCase{30.0, 14.0, "пауза 30 с (комп спал)"}),
    [](const auto& info) {
        // Both numbers go into the name, since two cases share a lag of 30 s and test names must
        // differ.
        return "lag" + std::to_string(std::llround(info.param.lag * 1000)) + "msAwake" +
               std::to_string(std::llround(info.param.awake * 1000)) + "ms";
    });

TEST(StallMeter, StallsWithin5sOfALineWaitAndTheWorstIsWrittenByTheFirstPingAfterThem)
{
    VirtualTime time;
    LogCapture log;
    StallMeter meter(time);

    meter.measured(0.4, 0.4);
    ASSERT_EQ(log.lines(QStringLiteral("lag")).size(), 1);

    time.advance(1);
    meter.measured(0.5, 0.5);
    time.advance(1);
    meter.measured(0.8, 0.8);
    time.advance(2.9);
    meter.measured(0.6, 0.6);
    EXPECT_EQ(log.lines(QStringLiteral("lag")).size(), 1) << "4.9 s after the line: still waiting";

    // The next ping waits no time: the held stall is written now, not with
    // some later stall it would be taken for.
    time.advance(0.1);
    // 1 + 1 + 2.9 + 0.1 makes 5 s since the first line. Of the held 0.5, 0.8 and 0.6 s, the 0.8 is
    // written.
    meter.measured(0.01, 0.01);
    EXPECT_EQ(log.lines(QStringLiteral("lag")).last(), QStringLiteral("подвисание главного потока 800 мс"));

    // The worst stall starts over after each line; short waits alone write nothing.
    time.advance(6);
    // Were the 0.8 s still held, this ping would write it again.
    meter.measured(0.2, 0.2);
    EXPECT_EQ(log.lines(QStringLiteral("lag")).size(), 2) << "a short wait is no stall";
    meter.measured(0.45, 0.45);
    EXPECT_EQ(log.lines(QStringLiteral("lag")).last(), QStringLiteral("подвисание главного потока 450 мс"));
    EXPECT_EQ(log.lines(QStringLiteral("lag")).size(), 3);
}

} // namespace
