/*
 * Checks how recolor() turns the ginger sheet into another coat: it swaps exact colours and, for
 * the hero, witch and guardian, adds a costume. The costume is placed by two overlay tables,
 * glasses first and collars second, keyed by cell as row times 8 plus column. Glasses pixels lead
 * to the eye centres, and collar pixels give both the collar and the point a cape hangs from. Each
 * test paints a few pixels or a whole cell on a blank sheet, recolours it and compares the result
 * with worked colours.
 */
#include "cat/sprites/Recolor.h"
#include "SheetFixture.h"
#include "cat/sprites/CoatPalette.h"
#include "cat/sprites/Costume.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using fixture::Pixel;

constexpr std::uint32_t coat = 0xCF651D, shade = 0xBE5D1B, light = 0xDF7126, belly = 0xD8BBA7,
                        outline = 0x222034;

// No glasses and no collar: the costumes paint only what needs no overlay.
struct NoOverlays {
    // Must stay before tables, whose initialiser calls none.get(): members are initialised in the
    // order they are declared.
    fixture::Table none{{}};
    SpriteTables tables{none.get(), none.get(), {}};
};

// The guardian is the one coat here whose outline changes, and ginger white changes the belly
// alone.
TEST(Recolor, EveryCoatSwapsTheSheetColoursExactly)
{
    const struct {
        CatSkin skin;
        std::array<std::uint32_t, 5> colors; // coat, shade, light, belly, outline become
    } cases[] = {
        {CatSkin::gray, {0x848692, 0x6E707E, 0x9C9EAA, 0xDEDEE4, outline}},
        {CatSkin::cream, {0xE8BA80, 0xD6A66C, 0xF4CA92, 0xFAECD6, outline}},
        {CatSkin::white, {0xECEAE8, 0xCECCD4, 0xFAFAF8, 0xFFECEC, outline}},
        {CatSkin::chocolate, {0x7A4A30, 0x663C28, 0x8E5A3C, 0xD6BAA0, outline}},
        {CatSkin::blue, {0x6E809E, 0x5C6C8C, 0x8496B4, 0xD2DAE8, outline}},
        {CatSkin::gingerWhite, {coat, shade, light, 0xFAF8F5, outline}},
        {CatSkin::grayWhite, {0x848692, 0x6E707E, 0x9C9EAA, 0xFAF8F5, outline}},
        {CatSkin::hero, {0x7A1E2E, 0x5E1522, 0x96303E, 0x9EA0AC, outline}},
        {CatSkin::witch, {0x4A3E5E, 0x3C3250, 0x5E5076, 0x8A7AA8, outline}},
        {CatSkin::guardian, {0x2E2E3C, 0x242432, 0x3E3E50, 0x5A5A6E, 0xE6E8F0}},
    };
    // The swatches sit high in a cell no animation shows, above the hero's
    // boots (rows 30 and 31, held down by an outline pixel at the bottom).
    QImage sheet = fixture::sheet();
    const std::array<std::uint32_t, 5> sheetColors{coat, shade, light, belly, outline};
    for (int i = 0; i < 5; ++i)
        fixture::set(sheet, 5, 0, i, 0, sheetColors[i]);
    // Two near misses, neither of which may be swapped: the coat colour one step short of opaque,
    // and an opaque colour one step off in blue.
    fixture::set(sheet, 5, 0, 5, 0, coat, 254);
    fixture::set(sheet, 5, 0, 6, 0, coat + 1);
    fixture::set(sheet, 5, 0, 0, 31, outline);
    const NoOverlays overlays;

    for (const auto& c : cases) {
        SCOPED_TRACE(caseName(c.skin));
        const QImage coated = recolor(c.skin, sheet, overlays.tables);
        ASSERT_EQ(coated.size(), sheet.size());
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(fixture::at(coated, 5, 0, i, 0), (Pixel{c.colors[i], 255})) << "sheet colour " << i;
        EXPECT_EQ(fixture::at(coated, 5, 0, 5, 0), (Pixel{coat, 254})) << "not fully opaque";
        EXPECT_EQ(fixture::at(coated, 5, 0, 6, 0), (Pixel{coat + 1, 255})) << "not a sheet colour";
        // For the hero this is the lowest opaque row, yet the outline does not turn boot grey.
        EXPECT_EQ(fixture::at(coated, 5, 0, 0, 31), (Pixel{c.colors[4], 255}));
        // coatColor() has to agree with the swap in the sheet, because a later test takes its
        // expected fur from it.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(coatColor(c.skin, sheetColors[i]), c.colors[i]);
    }
}

TEST(Recolor, CoatsWithoutSwapsGetTheirSheetUntouched)
{
    const QImage sheet = fixture::sheet();
    for (CatSkin skin :
         {CatSkin::ginger, CatSkin::dragonAzure, CatSkin::dragonEmerald, CatSkin::dragonRuby}) {
        EXPECT_TRUE(palette(skin).empty()) << caseName(skin);
        // Equal cache keys mean that both images share one block of pixels, so no copy was made;
        // comparing pixels would not show that.
        EXPECT_EQ(recolor(skin, sheet).cacheKey(), sheet.cacheKey()) << caseName(skin);
        EXPECT_EQ(coatColor(skin, coat), coat);
    }
}

TEST(Recolor, TheLoadedSheetIsNeverChanged)
{
    // Converting an image to the format it already has gives back shared pixels, so with this
    // start a write after such a conversion would reach the sheet.
    QImage sheet = fixture::sheet().convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    fixture::fillCell(sheet, 0, 0, coat);
    // A deep copy, as a plain assignment would share its pixels with the sheet.
    const QImage copy = sheet.copy();
    const NoOverlays overlays;
    for (CatSkin skin : {CatSkin::gray, CatSkin::hero})
        recolor(skin, sheet, overlays.tables);
    EXPECT_EQ(sheet, copy);
}

// Hero boots: the fur of the two lowest rows holding anything opaque turns
// grey, darker where it was shade; the outline stays.
TEST(Recolor, HeroBootsOnTheTwoLowestOpaqueRows)
{
    // Only a fully opaque pixel makes a row the lowest. With 15 as the lowest and a half-clear
    // pixel at 20, the boots are rows 14 and 15; with 0 there is no row above, so they are row 0
    // alone.
    const struct {
        const char* name;
        int lowest;     // the lowest row with a fully opaque pixel
        int faintBelow; // a row below it holding a half-clear pixel, or -1
    } cases[] = {
        {"feet on the cell's floor", 31, -1},
        {"feet higher up", 15, 20},
        {"only the top row", 0, -1},
    };
    const NoOverlays overlays;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage sheet = fixture::sheet();
        for (int y = std::max(c.lowest - 3, 0); y <= c.lowest; ++y) {
            for (int x = 0; x < 8; ++x)
                fixture::set(sheet, 2, 1, x, y, x == 0 ? outline : x % 2 ? coat : shade);
        }
        if (c.faintBelow >= 0)
            fixture::set(sheet, 2, 1, 3, c.faintBelow, coat, 128);
        const QImage hero = recolor(CatSkin::hero, sheet, overlays.tables);
        for (int y = std::max(c.lowest - 3, 0); y <= c.lowest; ++y) {
            const bool boot = y >= c.lowest - 1;
            SCOPED_TRACE(testing::Message() << "row " << y);
            EXPECT_EQ(fixture::color(hero, 2, 1, 0, y), outline);
            EXPECT_EQ(fixture::color(hero, 2, 1, 1, y), boot ? 0x9EA0AC : 0x7A1E2E);
            EXPECT_EQ(fixture::color(hero, 2, 1, 2, y), boot ? 0x7E808C : 0x5E1522);
        }
        if (c.faintBelow >= 0) {
            // Compared with near() because a translucent colour can shift slightly when held in a
            // premultiplied format.
            const Pixel faint = fixture::at(hero, 2, 1, 3, c.faintBelow);
            EXPECT_EQ(faint.alpha, 128);
            EXPECT_TRUE(fixture::near(faint.rgb, coat)) << "half-clear fur is neither swapped nor booted";
        }
        EXPECT_EQ(fixture::color(hero, 2, 2, 0, 31), std::nullopt) << "an empty cell gets nothing";
    }
}

// The side glasses picture, whose lens frames the pupil at (21, 22).
std::vector<OverlayPixel> sideGlasses()
{
    std::vector<OverlayPixel> pixels;
    // Rows 21 to 23 close a ring round (21, 22), which is left out of the list. Columns 18 and 19
    // stick out on one side and frame nothing.
    for (int x = 18; x <= 22; ++x)
        pixels.push_back(OverlayPixel::at(x, 21, 6));
    pixels.push_back(OverlayPixel::at(20, 22, 6));
    pixels.push_back(OverlayPixel::at(22, 22, 6));
    for (int x = 20; x <= 22; ++x)
        pixels.push_back(OverlayPixel::at(x, 23, 7));
    return pixels;
}

// The mask is placed from the eye at (21, 22): from two columns left to one right, in the eye's
// row and the one above, so x 19 to 22 and y 21 to 22. Belly inside it is masked like the coat.
// The glasses themselves leave no mark: (18, 21) and the row under the lens are plain hero fur.
TEST(Recolor, HeroMaskCoversTheFurAroundTheEye)
{
    QImage sheet = fixture::sheet();
    fixture::fillCell(sheet, 0, 0, coat);
    fixture::set(sheet, 0, 0, 21, 22, outline); // the pupil
    fixture::set(sheet, 0, 0, 22, 21, outline); // an outline pixel inside the mask
    fixture::set(sheet, 0, 0, 19, 22, belly);
    fixture::set(sheet, 0, 0, 20, 21, coat, 200);
    const fixture::Table glasses({{0, sideGlasses()}});
    const fixture::Table none({});
    const QImage hero = recolor(CatSkin::hero, sheet, {glasses.get(), none.get(), {}});

    for (int y = 19; y <= 24; ++y) {
        for (int x = 16; x <= 24; ++x) {
            SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
            Pixel expected{0x7A1E2E, 255};
            // The exceptions come before the rectangle of the mask, which contains them all. The
            // translucent one is skipped here and checked after the loop.
            if (x == 21 && y == 22)
                expected = {0xD2D6E2, 255};
            else if (x == 22 && y == 21)
                expected = {outline, 255};
            else if (x == 20 && y == 21)
                continue;
            else if (x >= 19 && x <= 22 && y >= 21 && y <= 22)
                expected = {0x4A4C58, 255};
            EXPECT_EQ(fixture::at(hero, 0, 0, x, y), expected);
        }
    }
    const Pixel faint = fixture::at(hero, 0, 0, 20, 21);
    EXPECT_EQ(faint.alpha, 200);
    EXPECT_TRUE(fixture::near(faint.rgb, coat)) << "only fully opaque fur is masked";
}

TEST(Recolor, GlassesFrameOneEyeInProfileAndTwoFacingTheViewer)
{
    EXPECT_EQ(eyeCentres(sideGlasses()), std::vector<QPoint>{QPoint(21, 22)});
    // The front picture 6666666 / 6.6.6.6 / 777.777: the middle gap is open below.
    std::vector<OverlayPixel> front;
    for (int x = 0; x < 7; ++x) {
        front.push_back(OverlayPixel::at(10 + x, 20, 6));
        if (x % 2 == 0)
            front.push_back(OverlayPixel::at(10 + x, 21, 6));
        if (x != 3)
            front.push_back(OverlayPixel::at(10 + x, 22, 7));
    }
    // Of the gaps at x 11, 13 and 15 only the closed ones count, and they come back from left to
    // right.
    EXPECT_EQ(eyeCentres(front), (std::vector<QPoint>{QPoint(11, 21), QPoint(15, 21)}));
    EXPECT_TRUE(eyeCentres({}).empty());

    // The built-in glasses look the same way in every cell that has them.
    for (int key = 0; key < 49 * 8; ++key) {
        const auto glasses = NeckTable::glasses.pixels(key);
        if (glasses.empty())
            continue;
        const int row = key / 8;
        // Rows 25 to 27, keys 200 to 223, show two lenses; the other rows with glasses show one.
        EXPECT_EQ(eyeCentres(glasses).size(), row >= 25 && row <= 27 ? 2u : 1u) << "key " << key;
    }
}

// One row of a cape in cell coordinates, with both from and to painted.
struct CapeRow {
    int y, from, to;
};

// A cape hangs from the leftmost index 2 pixel, here (16, 25). Its first row begins one column
// further left, and the edge then moves out one column every second row: 15, 14, 14, 13, 13. The
// witch's cape narrows to one pixel in five rows; the guardian's keeps its right side at 18 and
// has its hem on the eighth row.
TEST(Recolor, CapesHangFromTheCollar)
{
    // The collar of sit frame 0: a band of index 2 with a tag below it.
    const std::vector<OverlayPixel> collar{
        OverlayPixel::at(16, 25, 2), OverlayPixel::at(17, 25, 2), OverlayPixel::at(18, 25, 2),
        OverlayPixel::at(19, 25, 2), OverlayPixel::at(20, 25, 2), OverlayPixel::at(21, 25, 2),
        OverlayPixel::at(22, 25, 2), OverlayPixel::at(20, 26, 4), OverlayPixel::at(21, 26, 5),
        OverlayPixel::at(20, 27, 5), OverlayPixel::at(21, 27, 1)};
    // Five rows higher the anchor is at 20 and the hem, seven rows below it, at 27. From 25 the
    // hem would fall on row 32, outside the cell.
    std::vector<OverlayPixel> raised;
    for (OverlayPixel pixel : collar)
        raised.push_back(OverlayPixel::at(pixel.x(), pixel.y() - 5, pixel.index()));
    const struct {
        const char* name;
        CatSkin skin;
        std::vector<OverlayPixel> collar;
        std::vector<CapeRow> cape;
        // In both coats cloth equals the colour of collar index 2, so the result is the same
        // whichever is on top where cape and band cross.
        std::uint32_t edge, cloth, fur;
        std::array<std::uint32_t, 4> collarColors; // indices 2, 4, 5 and the tag's 1
        int hemRow;
    } cases[] = {
        {"witch",
         CatSkin::witch,
         collar,
         {{25, 15, 17}, {26, 14, 16}, {27, 14, 15}, {28, 13, 14}, {29, 13, 13}},
         0x4A2470,
         0x6A3A9E,
         0x4A3E5E,
         {0x6A3A9E, 0x8A5ABE, 0x6A3A9E, 0x4A3E5E},
         -1},
        {"guardian, hem below the cell",
         CatSkin::guardian,
         collar,
         {{25, 15, 18}, {26, 14, 18}, {27, 14, 18}, {28, 13, 18}, {29, 13, 18}, {30, 12, 18}, {31, 12, 18}},
         0x2A2C44,
         0x3A3E5C,
         0x2E2E3C,
         {0x3A3E5C, 0x4E5274, 0x3A3E5C, 0x2E2E3C},
         -1},
        {"guardian with its hem",
         CatSkin::guardian,
         raised,
         {{20, 15, 18},
          {21, 14, 18},
          {22, 14, 18},
          {23, 13, 18},
          {24, 13, 18},
          {25, 12, 18},
          {26, 12, 18},
          {27, 11, 18}},
         0x2A2C44,
         0x3A3E5C,
         0x2E2E3C,
         {0x3A3E5C, 0x4E5274, 0x3A3E5C, 0x2E2E3C},
         27},
    };
    QImage sheet = fixture::sheet();
    fixture::fillCell(sheet, 0, 0, coat);
    const fixture::Table none({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fixture::Table collars({{0, c.collar}});
        const QImage coated = recolor(c.skin, sheet, {none.get(), collars.get(), {}});
        // The lookup below takes dy off again, so one set of tag positions serves both heights:
        // (20, 21) in the raised collar is found as (20, 26).
        const int dy = c.collar == collar ? 0 : -5;
        auto collarColor = [&](int x, int y) -> std::optional<std::uint32_t> {
            const std::pair<QPoint, std::uint32_t> painted[] = {{{20, 26}, c.collarColors[1]},
                                                                {{21, 26}, c.collarColors[2]},
                                                                {{20, 27}, c.collarColors[2]},
                                                                {{21, 27}, c.collarColors[3]}};
            if (y == 25 + dy && x >= 16 && x <= 22)
                return c.collarColors[0];
            for (const auto& [at, color] : painted) {
                if (at == QPoint(x, y - dy))
                    return color;
            }
            return std::nullopt;
        };
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Built up from fur to collar to cape. The hem wins over the edge, so on row 27
                // even x 11 has the hem's colour.
                std::uint32_t expected = collarColor(x, y).value_or(c.fur);
                for (const CapeRow& row : c.cape) {
                    if (row.y == y && x >= row.from && x <= row.to)
                        expected = y == c.hemRow ? 0xC8CCE0 : x == row.from ? c.edge : c.cloth;
                }
                ASSERT_EQ(fixture::color(coated, 0, 0, x, y), expected) << "(" << x << ", " << y << ")";
            }
        }
    }
}

TEST(Recolor, CapesPaintOnlyFurAndNeverLightUpClearPixels)
{
    // Two cases depend on the exact anchor. From (16, 12), the pixel (15, 12) is the first row's
    // edge; from (16, 11) it would be cloth, the edge having moved to 14. From (0, 10), row 11
    // would begin at -2, so only column 0 remains, and it is cloth because the edge fell outside.
    const struct {
        const char* name;
        std::vector<OverlayPixel> collar;
        QPoint probe; // a pixel to look at
        Pixel before; // what the sheet has there
        Pixel after;  // what the witch has there
    } cases[] = {
        {"outline under the cape stays",
         {OverlayPixel::at(16, 25, 2)},
         {15, 26},
         {outline, 255},
         {outline, 255}},
        {"clear pixel under the collar stays clear",
         {OverlayPixel::at(16, 25, 2), OverlayPixel::at(20, 27, 4)},
         {20, 27},
         {0, 0},
         {0, 0}},
        {"half-clear pixel under the collar takes its colour",
         {OverlayPixel::at(20, 27, 4)},
         {20, 27},
         {coat, 128},
         {0x8A5ABE, 128}},
        {"no index 2, no cape", {OverlayPixel::at(16, 25, 4)}, {16, 26}, {coat, 255}, {0x4A3E5E, 255}},
        {"collar index 1 is left alone",
         {OverlayPixel::at(16, 25, 1)},
         {16, 25},
         {coat, 255},
         {0x4A3E5E, 255}},
        {"the anchor is the lowest of the leftmost",
         {OverlayPixel::at(17, 10, 2), OverlayPixel::at(16, 12, 2), OverlayPixel::at(16, 11, 2)},
         {15, 12},
         {coat, 255},
         {0x4A2470, 255}},
        {"a clamped row has no edge", {OverlayPixel::at(0, 10, 2)}, {0, 11}, {coat, 255}, {0x6A3A9E, 255}},
    };
    const fixture::Table none({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage sheet = fixture::sheet();
        fixture::fillCell(sheet, 0, 0, coat);
        fixture::set(sheet, 0, 0, c.probe.x(), c.probe.y(), c.before.rgb, c.before.alpha);
        const fixture::Table collars({{0, c.collar}});
        const QImage witch = recolor(CatSkin::witch, sheet, {none.get(), collars.get(), {}});
        const Pixel after = fixture::at(witch, 0, 0, c.probe.x(), c.probe.y());
        EXPECT_EQ(after.alpha, c.after.alpha);
        EXPECT_TRUE(fixture::near(after.rgb, c.after.rgb)) << after;
        if (c.after.alpha == 0) {
            // Cell (0, 0) starts at the sheet's origin, so cell positions work as sheet positions,
            // at four bytes a pixel. The raw bytes are read because in a premultiplied format
            // colour left under alpha 0 would still add light when drawn.
            const uchar* bytes = witch.constScanLine(c.probe.y()) + c.probe.x() * 4;
            EXPECT_EQ(bytes[0] | bytes[1] | bytes[2], 0) << "a clear pixel holds no colour";
        }
    }
}

// The pupil is known by the sheet's own outline colour. The guardian's swap turns 0x222034 into
// 0xE6E8F0, so a search after it would miss the eye. A centre of another colour gets the plain
// swap, belly to 0x8A7AA8, or stays as it is.
TEST(Recolor, CostumeEyesLookForTheOutlineBeforeTheSwap)
{
    const struct {
        CatSkin skin;
        std::uint32_t pupil; // what the sheet has at the eye centre
        std::uint32_t eye;
    } cases[] = {
        {CatSkin::witch, outline, 0x7CE05C},
        {CatSkin::guardian, outline, 0x8CE0FF}, // its outline turns pale, its eyes still found
        {CatSkin::hero, outline, 0xD2D6E2},
        {CatSkin::witch, belly, 0x8A7AA8},       // no pupil: only the swap
        {CatSkin::guardian, 0x000000, 0x000000}, // neither outline nor fur
    };
    const fixture::Table glasses({{1, sideGlasses()}});
    const fixture::Table none({});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << caseName(c.skin) << " over #" << std::hex << c.pupil);
        QImage sheet = fixture::sheet();
        fixture::fillCell(sheet, 0, 1, outline);
        fixture::set(sheet, 0, 1, 21, 22, c.pupil);
        const QImage coated = recolor(c.skin, sheet, {glasses.get(), none.get(), {}});
        EXPECT_EQ(fixture::color(coated, 0, 1, 21, 22), c.eye);
    }
}

} // namespace

namespace {

TEST(Recolor, CostumesStayInTheirCells)
{
    // Glasses and collar at the left edge of cell (0, 1): a mask and a cape
    // that would reach past column 0 stop there, leaving cell (0, 0) alone.
    std::vector<OverlayPixel> glasses;
    // A ring round (1, 5), from which the hero's mask would run from x -1 to 2.
    for (int x = 0; x <= 2; ++x) {
        glasses.push_back(OverlayPixel::at(x, 4, 6));
        glasses.push_back(OverlayPixel::at(x, 6, 6));
    }
    glasses.push_back(OverlayPixel::at(0, 5, 6));
    glasses.push_back(OverlayPixel::at(2, 5, 6));
    const fixture::Table glassesTable({{1, glasses}});
    // Anchored at (0, 10), the cape's first row would begin at x -1, which in the whole sheet is
    // column 31 of the cell to the left.
    const fixture::Table collar({{1, {OverlayPixel::at(0, 10, 2), OverlayPixel::at(1, 10, 2)}}});
    QImage sheet = fixture::sheet();
    fixture::fillCell(sheet, 0, 0, coat);
    fixture::fillCell(sheet, 0, 1, coat);
    fixture::set(sheet, 0, 1, 1, 5, outline);
    for (CatSkin skin : {CatSkin::hero, CatSkin::witch, CatSkin::guardian}) {
        SCOPED_TRACE(caseName(skin));
        const QImage coated = recolor(skin, sheet, {glassesTable.get(), collar.get(), {}});
        EXPECT_NE(fixture::color(coated, 0, 1, 1, 5), outline) << "the eye is painted";
        // No cape is expected of the hero. For the others column 0 must be painted, or dropping
        // the cape altogether would pass as staying in the cell.
        if (skin != CatSkin::hero) {
            EXPECT_NE(fixture::color(coated, 0, 1, 0, 11), coatColor(skin, coat))
                << "the cape reaches the edge";
        }
        // Column 31 is the one that touches cell (0, 1). Rows 30 and 31 are left out because this
        // cell is filled to its floor, where the hero's fur turns into boots.
        for (int y = 0; y < 30; ++y)
            EXPECT_EQ(fixture::color(coated, 0, 0, 31, y), coatColor(skin, coat)) << "row " << y;
    }
}

} // namespace
