/*
 * Feeds timed positions into a ThrowMeter and checks the velocity it reads back: zero with too
 * little to go by, otherwise taken from recent samples and limited in length.
 */
#include "cat/cursor/ThrowMeter.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ThrowMeterTest, MeasuresTheLastTenthOfASecondHeldToTheTopSpeed)
{
    ThrowMeter meter;
    EXPECT_EQ(meter.velocity(3000), Point{}) << "nothing carried yet";
    meter.add({0, 0}, 1.0);
    meter.add({5, 0}, 1.01);
    EXPECT_EQ(meter.velocity(3000), Point{}) << "10 ms is too short to tell a throw";

    // An early slow drag is forgotten: only the last tenth counts.
    meter.add({100, 0}, 1.125);
    meter.add({100, 50}, 1.1875);
    const Point v = meter.velocity(3000);
    EXPECT_DOUBLE_EQ(v.x, 0);
    EXPECT_DOUBLE_EQ(v.y, 50 / 0.0625);

    // 250 points in 0.0625 s make 4000 a second, which the limit cuts to 1000.
    meter.add({100, 300}, 1.25);
    const Point capped = meter.velocity(1000);
    EXPECT_NEAR(std::hypot(capped.x, capped.y), 1000, 1e-9);
    EXPECT_DOUBLE_EQ(capped.x, 0) << "held to the top speed in the same direction";

    meter.clear();
    EXPECT_EQ(meter.velocity(3000), Point{});
}
