// How a map climbs, read off its cells from its own floor, and where a run
// stands on it.
#include "CityFixture.h"

#include "RunHeights.h"
#include "platformer/maps/MapHeights.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A walked map 30 cells wide: the start on the floor of row 11, nothing else.
std::vector<std::string> flat()
{
    std::vector<std::string> rows(12, std::string(30, '.'));
    rows[10][1] = 'S';
    rows[10][28] = 'E';
    rows[11] = std::string(30, '#');
    return rows;
}

using Edits = std::vector<std::tuple<int, int, const char*>>; // row, column, the cells written there

std::vector<std::string> edited(const Edits& edits)
{
    auto rows = flat();
    for (const auto& [row, col, cells] : edits)
        rows[std::size_t(row)].replace(std::size_t(col), std::strlen(cells), cells);
    return rows;
}

MapHeights measured(const std::vector<std::string>& rows, bool flying = false)
{
    return MapHeights::measure(MapGrid::read({MapSection(rows.begin(), rows.end())}), flying);
}

TEST(MapHeights, FootingIsMeasuredInCellsOverTheLevelsOwnFloor)
{
    const struct {
        const char* what;
        Edits edits;
        int floorRow;
        int top;
        int atLeast3;
        int flat; // the longest stretch with nothing 2 or more cells up
    } cases[] = {
        {"a bare floor", {}, 11, 0, 0, 30},
        {"a ledge 5 cells up, 4 wide", {{6, 10, "####"}}, 11, 5, 4, 16},
        {"a ledge in the top row of the frame is no footing", {{0, 10, "####"}}, 11, 0, 0, 30},
        {"nor under a ceiling slab over the top rows", {{0, 10, "####"}, {1, 10, "####"}}, 11, 0, 0, 30},
        {"a one-way bridge is footing", {{7, 4, "===="}}, 11, 4, 4, 22},
        {"a pier post is scenery", {{7, 4, "LLLL"}}, 11, 0, 0, 30},
        {"a lift carries over its three cells", {{8, 20, "V"}}, 11, 3, 3, 20},
        {"a one-cell step is not raised", {{10, 6, "#"}}, 11, 1, 0, 30},
        {"a tower's top counts, its sides do not",
         {{4, 12, "##"},
          {5, 12, "##"},
          {6, 12, "##"},
          {7, 12, "##"},
          {8, 12, "##"},
          {9, 12, "##"},
          {10, 12, "##"}},
         11,
         7,
         2,
         16},
        // The start stands on a slab whose top is row 9: heights count from there.
        {"a floor two rows up",
         {{8, 1, "S"},
          {9, 0, "##############################"},
          {10, 0, "##############################"},
          {6, 10, "####"}},
         9,
         3,
         4,
         16},
    };
    for (const auto& c : cases) {
        const MapHeights h = measured(edited(c.edits));
        EXPECT_EQ(h.floorRow, c.floorRow) << c.what;
        EXPECT_EQ(h.highest.top(), c.top) << c.what;
        EXPECT_EQ(h.highest.columnsAtLeast(3), c.atLeast3) << c.what;
        EXPECT_EQ(h.highest.longestBelow(HeightBars::raised).length, c.flat) << c.what;
    }
}

TEST(MapHeights, AFlownLevelsFloorIsWhereMostColumnsGroundEnds)
{
    auto rows = edited({{6, 1, "S"}, {9, 12, "###"}, {10, 12, "###"}});
    rows[10][1] = '.';
    EXPECT_EQ(measured(rows, true).floorRow, 11);
    EXPECT_EQ(measured(rows, true).highest.top(), 2);
}

TEST(MapHeights, TheLongestFlatStretchIsFoundWhereverItLies)
{
    const struct {
        std::vector<int> cells;
        int from;
        int length;
    } cases[] = {
        {{}, 0, 0},        {{0, 0, 3, 0, 0, 0}, 3, 3}, {{0, 0, 0, 2, 0}, 0, 3},
        {{5, 5, 5}, 0, 0}, {{1, 1, 2, 1}, 0, 2},
    };
    for (const auto& c : cases) {
        const ColumnHeights::Stretch s = ColumnHeights{c.cells}.longestBelow(2);
        EXPECT_EQ(s.length, c.length) << testing::PrintToString(c.cells);
        if (c.length > 0) {
            EXPECT_EQ(s.from, c.from) << testing::PrintToString(c.cells);
        }
    }
}

// An upper route's prize is taken from a footing 5 or more cells up, out of
// an ordinary jump's reach from every footing under that route, with a way
// on beneath it.
TEST(MapHeights, AnUpperRoutesPrizeIsOutOfReachFromBelow)
{
    const struct {
        const char* what;
        Edits edits;
        int prizes;
    } cases[] = {
        {"a fish over a ledge 5 up, the floor under it", {{6, 10, "######"}, {5, 12, "f"}}, 1},
        {"a kitten standing on it", {{6, 10, "######"}, {5, 12, "k"}}, 1},
        {"the same fish 4 up", {{7, 10, "######"}, {6, 12, "f"}}, 0},
        {"a fish floating 5 rows over the ledge", {{6, 10, "######"}, {1, 12, "f"}}, 0},
        {"a fish on a solid tower: no way beneath",
         {{6, 10, "######"},
          {7, 10, "######"},
          {8, 10, "######"},
          {9, 10, "######"},
          {10, 10, "######"},
          {5, 12, "f"}},
         0},
        {"a mound beneath within a jump", {{6, 10, "######"}, {5, 12, "f"}, {9, 14, "##"}}, 0},
        {"a mound beneath, four columns off", {{6, 10, "######"}, {5, 12, "f"}, {9, 16, "##"}}, 1},
        {"a fish over the floor", {{9, 12, "f"}}, 0},
    };
    for (const auto& c : cases) {
        const MapHeights h = measured(edited(c.edits));
        EXPECT_EQ(int(h.upperPrizes.size()), c.prizes) << c.what;
    }
}

// A run counts the footing under the living hero's middle, once the intro
// page is gone: the floor, a ledge, a platform between cells.
TEST(RunHeights, ARunCountsWhereTheHeroStands)
{
    MapSection map = plainSection();
    auto game = cityLevel(0, {map});
    RunHeights run(11, game->colsN);
    const struct {
        double x;
        double bottom;
        bool onGround;
        bool dead;
    } ticks[] = {
        {20, 176, true, false},  // the first footing: the floor (column 1)
        {40, 128, true, false},  // 3 cells up, column 2 (its middle at 46)
        {40, 96, false, false},  // in the air: nothing
        {70, 88, true, true},    // dying: nothing
        {100, 98, true, false},  // a platform 4.9 cells up, column 6
        {100, 176, true, false}, // the same column lower: it keeps its highest
    };
    for (const auto& t : ticks) {
        standAt(*game, t.x, t.bottom);
        game->hero.onGround = t.onGround;
        game->hero.dead = t.dead ? 0.5 : 0;
        run.watch(*game);
    }
    EXPECT_EQ(run.stood.cells[1], 0);
    EXPECT_EQ(run.stood.cells[2], 3);
    EXPECT_EQ(run.stood.cells[4], 0);
    EXPECT_EQ(run.stood.cells[6], 5);
    EXPECT_EQ(run.stood.top(), 5);
    EXPECT_EQ(run.rise(), 5);
    EXPECT_TRUE(run.stoodNear(8, 2, 5));
    EXPECT_FALSE(run.stoodNear(9, 2, 5));

    game->introOn = true;
    standAt(*game, 300, 32);
    run.watch(*game);
    EXPECT_EQ(run.stood.top(), 5) << "nothing counts behind the intro page";
}

} // namespace
