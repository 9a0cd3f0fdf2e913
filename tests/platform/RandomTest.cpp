/*
 * Checks the seeded generator for repeatable draws and bounds, then uses a scripted one, which
 * hands out draws queued in advance, to pin down how a draw becomes an integer, a real number or a
 * shuffle.
 */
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
    // Over six values, 0.999999 * 6 = 5.99, cut to 5 and added to the lower end 1, gives 6: both
    // ends can be drawn.
    EXPECT_EQ(random.integer(1, 6), 6);
    EXPECT_DOUBLE_EQ(random.uniform(2, 4), 3);
    random.pushInteger(4, 1, 6);
    EXPECT_EQ(random.integer(1, 6), 4);
    EXPECT_EQ(random.remaining(), 0);
}

TEST(Random, AShuffleDrawsEachPlaceFromWhatIsLeft)
{
    // From the back: place 3 takes item 0, place 2 keeps its own, place 1 takes item 0.
    ScriptedRandom random;
    random.pushInteger(0, 0, 3);
    random.pushInteger(2, 0, 2);
    random.pushInteger(0, 0, 1);
    std::vector<int> items{10, 11, 12, 13};
    // Traced: swapping places 3 and 0 gives 13, 11, 12, 10; place 2 stays; swapping places 1 and 0
    // gives 11, 13, 12, 10.
    random.shuffle(items);
    EXPECT_EQ(items, (std::vector<int>{11, 13, 12, 10}));
    EXPECT_EQ(random.remaining(), 0);

    std::vector<int> one{7}, none;
    random.shuffle(one);
    random.shuffle(none);
    EXPECT_EQ(one, std::vector<int>{7});
    // Still the three draws of the four-item shuffle above.
    EXPECT_EQ(random.drawn(), 3) << "nothing to order draws nothing";
}

} // namespace
