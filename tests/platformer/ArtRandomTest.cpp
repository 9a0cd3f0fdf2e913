#include "platformer/art/ArtRandom.h"

#include <gtest/gtest.h>

TEST(ArtRandom, DrawsTheTopBitsOfAWrappingState)
{
    // s ← s × 1664525 + 1013904223 (mod 2³²), r = s >> 8; the second step wraps.
    ArtRandom random(7);
    EXPECT_EQ(random.next(), 4006077u);
    EXPECT_EQ(random.next(), 15325873u);
    EXPECT_EQ(random.next(), 10275904u);

    ArtRandom zero(0);
    EXPECT_EQ(zero.below(5), 3); // 3960563 % 5
    EXPECT_FALSE(zero.even());   // 4673577
}

TEST(ArtRandom, ARangeBelowOneCountsAsOneAndStillDraws)
{
    // A picture asked for below the size it was drawn for takes r % 0 or
    // r % −n: undefined, so such a range counts as 1.
    ArtRandom random(7), twin(7);
    EXPECT_EQ(random.below(0), 0);
    EXPECT_EQ(random.below(-41), 0);
    twin.next();
    twin.next();
    EXPECT_EQ(random.next(), twin.next()); // both draws were made
}
