#include "platform/core/Random.h"
#include "support/ScriptedRandom.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, ASeedReplaysTheSameDraws)
{
    SeededRandom a(42), b(42);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.unit(), b.unit());
}

TEST(Random, RangesStayInsideTheirBounds)
{
    SeededRandom random(7);
    for (int i = 0; i < 10000; ++i) {
        const double u = random.unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        const int n = random.integer(-2, 3);
        ASSERT_GE(n, -2);
        ASSERT_LE(n, 3);
    }
    EXPECT_EQ(random.integer(5, 5), 5);
    EXPECT_EQ(random.integer(5, 1), 5) << "an empty range gives its lower end";
}

TEST(Random, ScriptedDrawsMapToTheirValues)
{
    ScriptedRandom random({0.0, 0.999999, 0.5});
    EXPECT_EQ(random.integer(1, 6), 1);
    EXPECT_EQ(random.integer(1, 6), 6);
    EXPECT_DOUBLE_EQ(random.uniform(2, 4), 3);
    random.pushInteger(4, 1, 6);
    EXPECT_EQ(random.integer(1, 6), 4);
    EXPECT_EQ(random.remaining(), 0);
}

} // namespace
