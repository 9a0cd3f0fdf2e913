/*
 * Holds the built overlay tables to fixed numbers and shapes. wornKeys() works out from the
 * animations which cells need an entry, summarize() boils a table down to its keys, pixel counts
 * and indices, and expectCoverage() compares the two with a row of Expected. PlacedTable then
 * demands exact totals, FittedTable only bounds. The remaining tests look at single pixels: how
 * they are packed, where pictures land, how they are cut at the cell edge, and the outlines of hat
 * and glasses.
 */
#include "cat/sprites/CatAnim.h"
#include "cat/sprites/FrameKey.h"
#include "cat/sprites/OverlayTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// 456 keys, rows 0 to 56, so a stray entry for a row made in code would be counted too.
constexpr int keyCount = 57 * 8;

// The cells of the sheet rows 0 to 48 that some animation shows: every cell
// that can wear a hat.
std::set<int> wornKeys()
{
    std::set<int> keys;
    for (CatAnim anim : allCases<CatAnim>()) {
        for (SpriteFrame frame : frames(anim)) {
            // Tests the row and not the key, because a made row can borrow the key of a sheet
            // cell: (56, 0) has key 208, that of (26, 0). The animations leave 191 keys here.
            if (frame.row <= 48)
                keys.insert(frameKey(frame).key);
        }
    }
    return keys;
}

std::set<int> wornKeysOfRows(const std::set<int>& rows)
{
    std::set<int> keys;
    for (int key : wornKeys()) {
        if (rows.count(key / 8))
            keys.insert(key);
    }
    return keys;
}

struct Summary {
    std::set<int> keys;
    int total = 0;
    // Counted over the cells that have pixels; 0 for an empty table.
    int fewest = 0;
    int most = 0;
    std::set<int> indices;
    bool repeatsPosition = false;
};

Summary summarize(const OverlayTable& table)
{
    Summary summary;
    for (int key = 0; key < keyCount; ++key) {
        const auto pixels = table.pixels(key);
        if (pixels.empty())
            continue;
        const int count = int(pixels.size());
        // The first entry sets the minimum, which would otherwise stay at its initial 0. This must
        // come before the key is inserted below, or the set would never be empty here.
        summary.fewest = summary.keys.empty() ? count : std::min(summary.fewest, count);
        summary.most = std::max(summary.most, count);
        summary.keys.insert(key);
        summary.total += count;
        std::set<std::pair<int, int>> positions;
        for (OverlayPixel pixel : pixels) {
            summary.indices.insert(pixel.index());
            // insert() reports false for a position already there, and the flag stays set from
            // then on.
            summary.repeatsPosition |= !positions.insert({pixel.x(), pixel.y()}).second;
        }
    }
    return summary;
}

struct Expected {
    const char* name;
    const OverlayTable* table;
    int entries;
    int total; // 0: follows the cat art, not fixed
    int fewest, most;
    std::set<int> indices;
    std::set<int> missing;  // among the worn keys
    std::set<int> onlyRows; // when set, the entries lie in these rows and `missing` is not used
};

// GoogleTest builds the test name from this, so the names must be unique and free of spaces and
// punctuation.
std::string nameOf(const testing::TestParamInfo<Expected>& info) { return info.param.name; }
void PrintTo(const Expected& expected, std::ostream* out) { *out << expected.name; }

void expectCoverage(const Expected& expected, const Summary& summary)
{
    EXPECT_EQ(int(summary.keys.size()), expected.entries);
    if (expected.onlyRows.empty()) {
        std::set<int> keys = wornKeys();
        // The erase has to remove one key, so an exemption for a cell that is not worn fails
        // instead of passing unnoticed.
        for (int key : expected.missing)
            EXPECT_EQ(keys.erase(key), 1u) << "key " << key << " is no worn cell";
        EXPECT_EQ(summary.keys, keys);
    } else {
        // Here a cell of these rows without an entry is not reported by key; the number of entries
        // alone catches it.
        for (int key : summary.keys)
            EXPECT_TRUE(expected.onlyRows.count(key / 8) && wornKeys().count(key)) << "key " << key;
    }
    EXPECT_EQ(summary.indices, expected.indices);
    EXPECT_FALSE(summary.repeatsPosition);
}

// Hats and glasses, expanded at build time from their pictures and anchors.
class PlacedTable : public testing::TestWithParam<Expected> {};

TEST_P(PlacedTable, HasItsCellsAndPixelTotals)
{
    const Expected& expected = GetParam();
    const Summary summary = summarize(*expected.table);
    expectCoverage(expected, summary);
    // Exact, as these pictures do not depend on the cat art.
    EXPECT_EQ(summary.total, expected.total);
    EXPECT_EQ(summary.fewest, expected.fewest);
    EXPECT_EQ(summary.most, expected.most);
}

// Eight worn cells in row 11 and four in each of the other three make 20, which leaves the glasses
// 191 - 20 = 171 entries.
const std::set<int> glassesGaps = wornKeysOfRows({11, 28, 29, 30});

// Where fewest and most agree, the picture is whole in all its cells and the total is a product:
// the witch hat has 191 * 57 = 10,887 pixels. The pumpkin's 66 to 89 includes cells where the edge
// cuts it.
INSTANTIATE_TEST_SUITE_P(
    Overlay, PlacedTable,
    testing::Values(Expected{"pumpkin", &HatTable::pumpkin, 191, 15482, 66, 89, {1, 2, 3, 4, 5, 6}, {}, {}},
                    Expected{"witch", &HatTable::witch, 191, 10887, 57, 57, {1, 2, 3, 4, 5}, {}, {}},
                    Expected{"santa", &HatTable::santa, 191, 12106, 62, 73, {1, 2, 3, 4, 5}, {}, {}},
                    Expected{"beanie", &HatTable::beanie, 191, 12988, 68, 68, {1, 2, 3, 4, 5, 6}, {}, {}},
                    Expected{"bow", &HatTable::bow, 191, 4393, 23, 23, {1, 2, 3}, {}, {}},
                    Expected{"crown", &HatTable::crown, 191, 7449, 39, 39, {1, 2, 3, 4}, {}, {}},
                    Expected{"glasses", &NeckTable::glasses, 171, 1794, 10, 17, {6, 7}, glassesGaps, {}},
                    Expected{"glassesBlack", &NeckTable::glassesBlack, 171, 1794, 10, 17, {1, 8}, glassesGaps,
                             {}}),
    nameOf);

// The tables that follow the outline of the cat art: their cells, sizes and
// indices are fixed, their pixels come with the art.
class FittedTable : public testing::TestWithParam<Expected> {};

TEST_P(FittedTable, CoversItsCells)
{
    const Expected& expected = GetParam();
    const Summary summary = summarize(*expected.table);
    expectCoverage(expected, summary);
    // The counts may move within these bounds when the art changes; total is not compared.
    EXPECT_GE(summary.fewest, expected.fewest);
    EXPECT_LE(summary.most, expected.most);
}

// The entries are the 191 worn cells less the missing ones: 188 for pumpkinErase, 190 for the
// collar, whose gap 150 is cell (18, 6). Tables limited to certain rows give their count directly.
INSTANTIATE_TEST_SUITE_P(
    Overlay, FittedTable,
    testing::Values(
        Expected{"pumpkinErase", &HatTable::pumpkinErase, 188, 0, 1, 50, {0}, {147, 176, 192}, {}},
        Expected{"witchErase", &HatTable::witchErase, 187, 0, 1, 42, {0}, {200, 219, 224, 243}, {}},
        Expected{"santaErase", &HatTable::santaErase, 48, 0, 1, 31, {0}, {},
                 {7, 10, 11, 12, 13, 16, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}},
        Expected{"beanieErase", &HatTable::beanieErase, 27, 0, 1, 23, {0}, {},
                 {10, 11, 12, 13, 18, 19, 21, 22, 23, 24}},
        Expected{"collar", &NeckTable::collar, 190, 0, 1, 14, {1, 2, 4, 5}, {150}, {}},
        Expected{"bowtie", &NeckTable::bowtie, 190, 0, 1, 9, {1, 2, 3}, {150}, {}},
        Expected{"scarf", &ScarfTable::pixels, 190, 0, 4, 18, {1, 2}, {192}, {}}),
    nameOf);

using Pixels = std::span<const OverlayPixel>;

bool holds(Pixels pixels, int x, int y, int index)
{
    return std::find(pixels.begin(), pixels.end(), OverlayPixel::at(x, y, index)) != pixels.end();
}

std::set<int> rowsOf(Pixels pixels)
{
    std::set<int> rows;
    for (OverlayPixel pixel : pixels)
        rows.insert(pixel.y());
    return rows;
}

// The smallest and largest x of the pixels in grid row y.
std::pair<int, int> extentOfRow(Pixels pixels, int y)
{
    // Starts inside out, so that the first pixel sets both ends; a row without pixels returns {31,
    // 0}.
    std::pair<int, int> extent{31, 0};
    for (OverlayPixel pixel : pixels) {
        if (pixel.y() == y)
            extent = {std::min(extent.first, pixel.x()), std::max(extent.second, pixel.x())};
    }
    return extent;
}

TEST(OverlayPixel, PacksPositionAndIndex)
{
    // The value is 2864: the lowest five bits give x = 16, the next five y = 25, and the rest
    // index 2.
    const OverlayPixel pixel{2 * 1024 + 25 * 32 + 16};
    EXPECT_EQ(pixel.x(), 16);
    EXPECT_EQ(pixel.y(), 25);
    EXPECT_EQ(pixel.index(), 2);
    EXPECT_EQ(OverlayPixel::at(16, 25, 2), pixel);
    EXPECT_EQ(OverlayPixel::at(31, 31, 8).x(), 31);
    EXPECT_EQ(OverlayPixel::at(31, 31, 8).index(), 8);
}

TEST(OverlayTable, KeysOutsideTheTableFindNothing)
{
    // 408, 426, 432 and 448 are row * 8 + column for cells in rows 51, 53, 54 and 56. The tables
    // have nothing there, so a lookup for the broom or cover rows has to go through frameKey()
    // first.
    for (int key : {-1, 150 * 8, 408, 426, 432, 448, 1 << 20})
        EXPECT_TRUE(HatTable::crown.pixels(key).empty()) << key;
    EXPECT_TRUE(OverlayTable().pixels(0).empty());
}

// A picture pixel lands at anchor + offset + its place in the picture.
TEST(OverlayTable, PicturesSitAtTheHeadAnchorWithTheirOffsets)
{
    const struct {
        const char* what;
        const OverlayTable* table;
        SpriteFrame cell;
        // The expected pixel in the cell. For the glasses at (0, 0), anchor (14, 14) plus (4, 7)
        // puts the picture's corner at (18, 21), so (22, 22) is its pixel (4, 1).
        int x, y, index;
    } cases[] = {
        {"pumpkin, anchor (14,14) + (0,2)", &HatTable::pumpkin, {0, 0}, 18, 16, 6},
        {"pumpkin, moved (-3,2)", &HatTable::pumpkin, {16, 2}, 18, 22, 6},
        {"pumpkin front, moved (-1,2)", &HatTable::pumpkin, {25, 0}, 19, 19, 6},
        {"pumpkin front, moved (-1,2)", &HatTable::pumpkin, {25, 0}, 20, 19, 5},
        {"pumpkin, row 10 raised to (0,1)", &HatTable::pumpkin, {10, 5}, 22, 21, 6},
        {"witch side, (-2,0)", &HatTable::witch, {0, 0}, 13, 14, 1},
        {"witch front, (-2,0)", &HatTable::witch, {29, 1}, 17, 17, 1},
        {"santa side, (-2,0)", &HatTable::santa, {0, 0}, 13, 14, 1},
        {"santa front, (-1,0)", &HatTable::santa, {26, 0}, 21, 16, 1},
        {"beanie, (-1,0)", &HatTable::beanie, {0, 0}, 18, 14, 1},
        {"bow, (2,2)", &HatTable::bow, {0, 0}, 19, 18, 3},
        {"crown, (0,0)", &HatTable::crown, {18, 3}, 16, 0, 1},
        {"glasses side, (4,7)", &NeckTable::glasses, {0, 0}, 22, 22, 6},
        {"glasses side, moved (5,6)", &NeckTable::glasses, {7, 1}, 19, 24, 6},
        {"glasses front, moved (2,6)", &NeckTable::glasses, {26, 2}, 16, 26, 7},
        {"glasses front, (3,7)", &NeckTable::glasses, {27, 1}, 23, 25, 6},
        {"black glasses, (4,7)", &NeckTable::glassesBlack, {0, 0}, 22, 21, 8},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(holds(c.table->pixels(frameKey(c.cell).key), c.x, c.y, c.index)) << c.what;
}

TEST(OverlayTable, PicturesAreCutAtTheCellEdge)
{
    // The crown at (18,3) touches the top edge and is whole.
    const auto crown = HatTable::crown.pixels(frameKey({18, 3}).key);
    // The same 39 pixels as in all other cells, so nothing was cut.
    EXPECT_EQ(crown.size(), 39u);
    EXPECT_EQ(*rowsOf(crown).begin(), 0);

    // The pumpkin at (18,6) loses its lowest two rows below the cell.
    const std::set<int> rows = rowsOf(HatTable::pumpkin.pixels(frameKey({18, 6}).key));
    // Eight rows remain of ten, the last of them on the bottom row of the cell.
    EXPECT_EQ(rows.size(), 8u);
    EXPECT_EQ(*rows.rbegin(), 31);
}

// The witch hat's brim is one column right of the picture's left edge in
// both views; its tip starts four columns further in the front view.
TEST(OverlayTable, WitchHatFacesTheViewerOnlyInRows25To30)
{
    for (int key : wornKeys()) {
        const auto pixels = HatTable::witch.pixels(key);
        // Stops here when there are no pixels, as the first and last row of an empty set cannot be
        // read.
        ASSERT_FALSE(pixels.empty());
        const std::set<int> rows = rowsOf(pixels);
        const int tip = extentOfRow(pixels, *rows.begin()).first;
        const int brim = extentOfRow(pixels, *rows.rbegin()).first;
        const int row = key / 8;
        // Facing the viewer, the tip starts at column 4 of the picture and the brim at 1, a
        // difference of 3; from the side both start at 1.
        EXPECT_EQ(tip - brim, row >= 25 && row <= 30 ? 3 : 0) << "key " << key;
    }
}

// An eye centre is a hole of the lens whose four neighbours are glasses
// pixels; the costume painters look for them.
TEST(OverlayTable, GlassesShowOneEyeInProfileAndTwoFacingTheViewer)
{
    for (int key = 0; key < keyCount; ++key) {
        const auto pixels = NeckTable::glasses.pixels(key);
        if (pixels.empty())
            continue;
        // Positions alone, whatever their colour index.
        std::set<std::pair<int, int>> lens;
        for (OverlayPixel pixel : pixels)
            lens.insert({pixel.x(), pixel.y()});
        int eyes = 0;
        // Leaves out the border so that the four neighbours stay on the grid.
        for (int y = 1; y <= 30; ++y) {
            for (int x = 1; x <= 30; ++x) {
                eyes += !lens.count({x, y}) && lens.count({x - 1, y}) && lens.count({x + 1, y}) &&
                        lens.count({x, y - 1}) && lens.count({x, y + 1});
            }
        }
        const int row = key / 8;
        // Of the rows where the hats face the viewer, 28 to 30 have no glasses and were skipped
        // above.
        EXPECT_EQ(eyes, row >= 25 && row <= 27 ? 2 : 1) << "key " << key;
    }
}

TEST(OverlayTable, BlackGlassesAreTheGlassesInOtherColours)
{
    for (int key = 0; key < keyCount; ++key) {
        const auto plain = NeckTable::glasses.pixels(key);
        const auto black = NeckTable::glassesBlack.pixels(key);
        // Equal sizes are needed before the lists are walked with one index; it also means both
        // lists must hold their pixels in the same order.
        ASSERT_EQ(plain.size(), black.size()) << "key " << key;
        if (plain.empty())
            continue;
        const int topY = *rowsOf(plain).begin();
        const int topRight = extentOfRow(plain, topY).second;
        for (std::size_t i = 0; i < plain.size(); ++i) {
            EXPECT_EQ(black[i].x(), plain[i].x());
            EXPECT_EQ(black[i].y(), plain[i].y());
            // The rightmost pixel of the top row is the one in a second colour, index 8; at cell
            // (0, 0) it is (22, 21).
            const bool corner = plain[i].y() == topY && plain[i].x() == topRight;
            EXPECT_EQ(black[i].index(), corner ? 8 : 1) << "key " << key;
        }
    }
}

} // namespace
