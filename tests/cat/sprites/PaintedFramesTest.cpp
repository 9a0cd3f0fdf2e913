/*
 * Checks the six rows, 51 to 56, that extend() puts into a sprite sheet: copied cat cells with
 * arms, a broom, a wing or paws painted in. Each test starts from a blank fixture sheet, paints
 * some source cells in flat or marker colours, extends it for a coat and reads single pixels back
 * by cell and position. A blank source leaves the painted parts alone in the cell, while a filled
 * one shows what lies over the cat and what behind it.
 */
#include "cat/sprites/PaintedFrames.h"
#include "SheetFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using fixture::Pixel;

constexpr std::uint32_t coat = 0xCF651D, light = 0xDF7126, belly = 0xD8BBA7, outline = 0x222034;
constexpr std::uint32_t marker = 0x123456;

struct GridPixel {
    int x, y;
    std::uint32_t color;
};

// The source is blank, so extend() itself painted what is read here. Fur and belly follow the
// coat, but the arm's outline stays 0x222034 even for the guardian, whose wing edge is pale.
TEST(PaintedFrames, ArmsAndPawsInTheCoatsColours)
{
    const struct {
        CatSkin skin;
        int row, col;
        std::vector<GridPixel> pixels;
    } cases[] = {
        {CatSkin::ginger,
         52,
         0,
         {{24, 25, coat},
          {25, 24, coat},
          {26, 23, coat},
          {27, 22, coat},
          {28, 21, belly},
          {29, 20, outline},
          {23, 26, outline}}},
        {CatSkin::ginger,
         52,
         1,
         {{24, 14, coat}, {25, 13, coat}, {26, 12, coat}, {27, 11, coat}, {28, 10, belly}, {29, 9, outline}}},
        {CatSkin::ginger, 53, 0, {{23, 5, coat}, {24, 4, coat}, {25, 3, belly}, {26, 2, outline}}},
        {CatSkin::ginger,
         53,
         1,
         {{23, 6, coat}, {24, 7, coat}, {25, 8, coat}, {26, 9, coat}, {27, 10, belly}, {28, 11, outline}}},
        {CatSkin::ginger, 53, 2, {{23, 7, coat}, {24, 7, coat}, {25, 7, belly}, {26, 7, outline}}},
        {CatSkin::guardian, 52, 0, {{24, 25, 0x2E2E3C}, {28, 21, 0x5A5A6E}, {29, 20, outline}}},
        {CatSkin::gray, 53, 1, {{23, 6, 0x848692}, {27, 10, 0xDEDEE4}, {22, 5, outline}}},
    };
    const QImage sheet = fixture::sheet();
    for (const auto& c : cases) {
        const QImage extended = extend(sheet, c.skin);
        for (const GridPixel& p : c.pixels) {
            EXPECT_EQ(fixture::color(extended, c.row, c.col, p.x, p.y), p.color)
                << caseName(c.skin) << " (" << c.row << "," << c.col << ") at (" << p.x << ", " << p.y << ")";
        }
    }
    // The hand is the belly coloured pixel of each arm in the table above, so moving a painted arm
    // means moving its point too.
    EXPECT_EQ(flyHand[0], QPoint(28, 21));
    EXPECT_EQ(flyHand[1], QPoint(28, 10));
}

int count(const QImage& image, int row, int col, auto predicate)
{
    int n = 0;
    for (int y = 0; y < fixture::cell; ++y) {
        for (int x = 0; x < fixture::cell; ++x)
            n += predicate(fixture::at(image, row, col, x, y)) ? 1 : 0;
    }
    return n;
}

TEST(PaintedFrames, ArmOutlinesOnlyWhereTheCatLeavesTheCellClear)
{
    QImage opaque = fixture::sheet();
    // Fly frames 0 and 1 take their cats from columns 1 and 3 of row 19, so both have to be
    // filled.
    fixture::fillCell(opaque, 19, 1, light);
    fixture::fillCell(opaque, 19, 3, light);
    const QImage clearArms = extend(fixture::sheet(), CatSkin::ginger);
    const QImage catArms = extend(opaque, CatSkin::ginger);
    for (int col : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "fly frame " << col);
        // Five arm pixels, four coat and one belly, plus 24 of outline make 29.
        EXPECT_EQ(count(clearArms, 52, col, [](Pixel p) { return p.alpha > 0; }), 29);
        EXPECT_EQ(count(clearArms, 52, col, [](Pixel p) { return p == Pixel{outline, 255}; }), 24);
        EXPECT_EQ(count(catArms, 52, col, [](Pixel p) { return p.rgb == outline; }), 0);
        // Over a full cat only the five arm pixels change, and 1024 - 5 = 1019 keep the fill: the
        // outline gives way to the cat, the arm does not.
        EXPECT_EQ(count(catArms, 52, col, [](Pixel p) { return p == Pixel{light, 255}; }), 32 * 32 - 5);
    }
}

TEST(PaintedFrames, MadeRowsCopyTheirCells)
{
    QImage sheet = fixture::sheet();
    // One colour per column, so a copy from the wrong frame shows: column 6 holds 0x12345C.
    for (int col = 0; col < 8; ++col)
        fixture::set(sheet, 0, col, 12, 30, marker + col);
    const QImage extended = extend(sheet, CatSkin::ginger);
    EXPECT_EQ(extended.height(), 57 * 32);
    // Rows 51 and 53 lift the cat by 29 pixels, from y 30 to 1, and row 54 lifts it by 3, to 27.
    // The three frames of row 53 share the cat of column 0.
    const struct {
        int row, col;
        int x, y;
        std::uint32_t color;
    } cases[] = {
        {51, 0, 12, 1, marker},  {51, 3, 12, 1, marker + 3},  {51, 7, 12, 1, marker + 7},
        {53, 0, 12, 1, marker},  {53, 1, 12, 1, marker},      {53, 2, 12, 1, marker},
        {54, 0, 12, 27, marker}, {54, 6, 12, 27, marker + 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixture::color(extended, c.row, c.col, c.x, c.y), c.color)
            << "(" << c.row << "," << c.col << ")";
        // The marker's old place is clear once the cat is lifted, except in row 54, where the
        // broom's outline now lies there.
        EXPECT_EQ(fixture::color(extended, c.row, c.col, 12, 30),
                  c.row == 54 ? std::optional(outline) : std::nullopt)
            << "(" << c.row << "," << c.col << ") was not copied as it stands";
    }
}

TEST(PaintedFrames, BroomUnderTheRaisedCat)
{
    QImage sheet = fixture::sheet();
    for (int col = 0; col < 8; ++col)
        fixture::fillCell(sheet, 0, col, coat);
    const QImage extended = extend(sheet, CatSkin::ginger);
    const std::set<std::uint32_t> broomColors{0x8C5A2C, 0x6A4220, 0xE0B048, 0xC8962E, 0x5A3A1C, outline};
    // Lifted by 3, a full cat ends at y 28, so rows 26 to 28 hold both: the broom covers the coat
    // at (1, 26), and the last three entries are coat where the broom has no pixel.
    const GridPixel worked[] = {
        {9, 29, 0x8C5A2C}, {10, 29, 0x6A4220}, {30, 29, 0x6A4220}, {31, 29, outline}, {20, 30, outline},
        {1, 26, 0xE0B048}, {1, 27, 0xC8962E},  {0, 27, 0xC8962E},  {0, 29, 0xC8962E}, {0, 30, outline},
        {6, 28, 0xE0B048}, {7, 30, 0xE0B048},  {8, 27, 0x5A3A1C},  {8, 31, 0x5A3A1C}, {3, 31, outline},
        {0, 28, coat},     {6, 27, coat},      {31, 28, coat},
    };
    for (int col = 0; col < 8; ++col) {
        SCOPED_TRACE(testing::Message() << "broom frame " << col);
        for (const GridPixel& p : worked)
            EXPECT_EQ(fixture::color(extended, 54, col, p.x, p.y), p.color)
                << "(" << p.x << ", " << p.y << ")";
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const Pixel pixel = fixture::at(extended, 54, col, x, y);
                // Above 26 only the cat may show, and from 29 on only the broom or nothing. The
                // rows between are judged by the worked pixels alone.
                if (y <= 25) {
                    EXPECT_EQ(pixel, (Pixel{coat, 255})) << "(" << x << ", " << y << ")";
                } else if (y >= 29 && pixel.alpha > 0) {
                    EXPECT_TRUE(broomColors.count(pixel.rgb)) << pixel << " at (" << x << ", " << y << ")";
                }
            }
        }
        EXPECT_EQ(fixture::color(extended, 54, col, 20, 31), std::nullopt);
    }
}

TEST(PaintedFrames, WingBehindTheGlidingCat)
{
    QImage sheet = fixture::sheet();
    fixture::set(sheet, 7, 0, 9, 22, marker); // the cat in front of the wing
    // Filled rows of one wing column, both ends included. The edge lies one pixel beyond: x 2 in
    // frame 0 is filled from 17 to 23, with edge at 16 and 24.
    const struct {
        int col;
        int x;
        int top, bottom;
    } spans[] = {
        {0, 2, 17, 23}, {0, 9, 20, 25}, {0, 16, 23, 27}, {1, 2, 18, 24}, {1, 9, 21, 26}, {1, 16, 23, 27},
    };
    for (CatSkin skin : {CatSkin::ginger, CatSkin::guardian}) {
        SCOPED_TRACE(caseName(skin));
        // Only the edge depends on the coat; the inside has the same colours for both.
        const std::uint32_t edge = skin == CatSkin::guardian ? 0xE6E8F0 : outline;
        const QImage extended = extend(sheet, skin);
        for (const auto& s : spans) {
            SCOPED_TRACE(testing::Message() << "glide frame " << s.col << " at x " << s.x);
            EXPECT_EQ(fixture::color(extended, 55, s.col, s.x, s.top - 1), edge);
            EXPECT_EQ(fixture::color(extended, 55, s.col, s.x, s.bottom + 1), edge);
            for (int y = s.top; y <= s.bottom; ++y) {
                // Past the pale columns, a darker pixel falls where x + y divides by 7: at x 16
                // that is row 26, as 42 is 6 times 7.
                std::uint32_t expected = s.x <= 3 ? 0xC8CCE0 : (s.x + y) % 7 == 0 ? 0x2A2C44 : 0x3A3E5C;
                if (s.col == 0 && s.x == 9 && y == 22)
                    expected = marker;
                EXPECT_EQ(fixture::color(extended, 55, s.col, s.x, y), expected) << "row " << y;
            }
        }
        EXPECT_EQ(fixture::color(extended, 55, 0, 1, 20), edge) << "the outline closes the wing's back";
        EXPECT_EQ(fixture::color(extended, 55, 0, 17, 25), edge) << "and its shoulder";
    }
}

TEST(PaintedFrames, PawsRaisedOverTheFace)
{
    QImage sheet = fixture::sheet();
    fixture::fillCell(sheet, 26, 0, light);
    const QImage gray = extend(sheet, CatSkin::gray);
    // The sheet comes in already recoloured; only the paws take the coat's colours here.
    const std::uint32_t grayCoat = 0x848692, grayShade = 0x6E707E, grayBelly = 0xDEDEE4;
    // The top row of each paw; both end at row 27, so a smaller number is a higher paw. In frame 0
    // each is a single row.
    const struct {
        int col;
        int leftTop, rightTop;
    } cases[] = {{0, 27, 27}, {1, 25, 25}, {2, 23, 23}, {3, 26, 23}};
    for (const auto& c : cases) {
        // The window reaches past the paws on all sides, so an outline or stray pixel around them
        // fails too.
        for (int y = 18; y < 32; ++y) {
            for (int x = 14; x <= 24; ++x) {
                const bool left = x >= 16 && x <= 18 && y >= c.leftTop && y <= 27;
                const bool right = x >= 20 && x <= 22 && y >= c.rightTop && y <= 27;
                std::uint32_t expected = light;
                // Tested first, because the tip is belly coloured across all three columns, the
                // shaded inner one included.
                if ((left && y == c.leftTop) || (right && y == c.rightTop))
                    expected = grayBelly;
                else if (left)
                    expected = x == 18 ? grayShade : grayCoat;
                else if (right)
                    expected = x == 20 ? grayShade : grayCoat;
                EXPECT_EQ(fixture::color(gray, 56, c.col, x, y), expected)
                    << "cover frame " << c.col << " at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(PaintedFrames, SheetsOfAnyLengthGetTheMadeRowsInPlace)
{
    // The made rows begin at 51 whatever comes in: shorter sheets grow to 57 rows, and longer ones
    // gain six, 60 becoming 66.
    const struct {
        const char* name;
        int rows;
        int extendedRows;
    } cases[] = {
        {"the cat sheet", 51, 57},
        {"a longer sheet keeps its rows", 60, 66},
        {"a short sheet", 10, 57},
        {"a single row", 1, 57},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage sheet = fixture::sheet(c.rows);
        fixture::set(sheet, 0, 0, 5, 30, marker);
        fixture::set(sheet, c.rows - 1, 7, 0, 0, marker);
        const QImage extended = extend(sheet, CatSkin::blue);
        ASSERT_EQ(extended.height(), c.extendedRows * 32);
        EXPECT_EQ(fixture::color(extended, 51, 0, 5, 1), marker);
        // The arm is painted even when the sheet is too short to have row 19, the source of its
        // cat.
        EXPECT_EQ(fixture::color(extended, 52, 0, 28, 21), 0xD2DAE8);
        if (c.rows > 56) {
            EXPECT_EQ(fixture::color(extended, c.rows - 1, 7, 0, 0), marker);
        }
    }
    EXPECT_TRUE(extend(QImage(), CatSkin::ginger).isNull());
    EXPECT_TRUE(extend(QImage(7, 40, QImage::Format_RGBA8888), CatSkin::ginger).isNull());
}

} // namespace
