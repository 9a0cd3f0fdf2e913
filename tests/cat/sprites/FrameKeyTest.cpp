#include "cat/sprites/FrameKey.h"

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(FrameKey key, std::ostream* out) { *out << "key " << key.key << " dy " << key.dy; }

namespace {

TEST(FrameKey, SheetCellsKeyTheWardrobeTables)
{
    const struct {
        SpriteFrame frame;
        FrameKey key;
        int scarf;
    } cases[] = {
        {{0, 0}, {0, 0}, 0},
        {{18, 3}, {147, 0}, 147},
        {{48, 7}, {391, 0}, 391},
        {{53, 2}, {426, 0}, 426},  // hangSwipe: no table holds it
        {{54, 0}, {0, -3}, 432},   // broom: row 0 moved up
        {{54, 5}, {5, -3}, 437},
        {{55, 0}, {56, 0}, 440},   // glide: row 7
        {{55, 1}, {57, 0}, 441},
        {{56, 0}, {208, 0}, 448},  // cover: cell (26, 0)
        {{56, 3}, {208, 0}, 451},
        {{57, 1}, {457, 0}, 457},  // beyond the made rows the plain rule holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell (" << c.frame.row << "," << c.frame.col << ")");
        EXPECT_EQ(frameKey(c.frame), c.key);
        EXPECT_EQ(scarfKey(c.frame), c.scarf);
    }
}

} // namespace
