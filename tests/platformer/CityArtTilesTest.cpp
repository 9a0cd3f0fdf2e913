/*
 * Builds the city tiles and platform sprites through CityArt and checks them by single pixels,
 * colour counts and the rows in which two sprites differ. Each test asks for its own sprites and
 * reads them through the same few probes, so the tests share nothing but a colour constant and a
 * helper, and may run in any order. For the ground and block tiles, true gives the variant with a
 * surface on top and false the plain fill. Coordinates are column, then row, with row 0 at the
 * top. Colours and most counts are exact, so a deliberate change to the art needs new numbers
 * here.
 */
#include "ArtProbe.h"

#include "platformer/art/CityArt.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr Rgb outline{0x1A1428};

// A single clear pixel is enough to make this false.
bool opaque(const PixelSprite& s)
{
    return count(s, clear) == 0;
}

} // namespace

TEST(CityArtTiles, SurfaceVariantsDifferOnlyInTheirSurfaceRows)
{
    struct Case {
        const char* name;
        std::function<PixelSprite(bool)> make;
        // Zero-based and inclusive: with 3 for brick, rows 0 to 3 may differ between the variants
        // and a difference in row 4 fails.
        int lastSurfaceRow;
    };
    const Case cases[]{
        {"brick", CityArt::brick, 3},
        {"concrete", CityArt::concrete, 1},
        {"siteBlock", CityArt::siteBlock, 3},
        {"metroFloor", CityArt::metroFloor, 5},
        {"deck", CityArt::deck, 1},
        {"containerTile", CityArt::containerTile, 1},
        {"factoryFloor", CityArt::factoryFloor, 1},
        {"rivetSteel", CityArt::rivetSteel, 1},
        {"glassPanel", CityArt::glassPanel, 1},
        {"cobble", CityArt::cobble, 0},
        {"marble", CityArt::marble, 1},
        {"fieldStone", CityArt::fieldStone, 1},
        {"woodFloor", CityArt::woodFloor, 1},
        {"frozenRock", CityArt::frozenRock, 2},
    };
    for (const Case& c : cases) {
        const PixelSprite top = c.make(true), fill = c.make(false);
        const std::set<int> rows = differingRows(top, fill);
        // The next line dereferences rbegin(), which is undefined on an empty set, so this has to
        // be an ASSERT. It ends the whole test, and the cases after the failing one do not run.
        ASSERT_FALSE(rows.empty()) << c.name;
        // The set is ordered, so its last element is the lowest row on the tile that differs. Only
        // this limit is checked; surface rows that happen to match are accepted.
        EXPECT_LE(*rows.rbegin(), c.lastSurfaceRow) << c.name;
        EXPECT_TRUE(opaque(top) && opaque(fill)) << c.name;
    }
}

TEST(CityArtTiles, ConcreteBevelAndSpecks)
{
    const PixelSprite fill = CityArt::concrete(false);
    EXPECT_EQ(at(fill, 0, 15), Rgb{0x8484A0}); // the light edge runs the full left column
    // The right column is dark from top to bottom in the fill. Together with the light pixel at
    // (0, 15), this fixes which edge owns the corners.
    EXPECT_EQ(at(fill, 15, 15), Rgb{0x444454});
    EXPECT_EQ(at(fill, 15, 0), Rgb{0x444454});
    EXPECT_EQ(at(CityArt::concrete(true), 15, 0), Rgb{0x9C9CB4}); // the surface covers the bevel
    // Specks keep off the bevel, for both speckled blocks.
    for (const auto& [tile, speck] : {std::pair{CityArt::concrete(false), Rgb{0x585868}},
                                      std::pair{CityArt::siteBlock(false), Rgb{0x746C62}}}) {
        // Without a minimum number of specks, the border checks below would pass on a tile that
        // has none.
        EXPECT_GT(count(tile, speck), 5);
        // One index walks all four edges at once, visiting each corner twice.
        for (int i = 0; i < 16; ++i) {
            EXPECT_NE(at(tile, i, 0), speck);
            EXPECT_NE(at(tile, i, 15), speck);
            EXPECT_NE(at(tile, 0, i), speck);
            EXPECT_NE(at(tile, 15, i), speck);
        }
    }
}

TEST(CityArtTiles, RoofSlabIsAWallOfWindowsOrABareRoof)
{
    const PixelSprite wall = CityArt::roofSlab(false), roof = CityArt::roofSlab(true);
    // The counts fix how many pixels have each window colour, not where they lie. The roof must
    // have none of either.
    EXPECT_EQ(count(wall, Rgb{0xC8A85C}), 20);
    EXPECT_EQ(count(wall, Rgb{0x1E1C30}), 60);
    EXPECT_EQ(count(roof, Rgb{0xC8A85C}), 0);
    EXPECT_EQ(count(roof, Rgb{0x1E1C30}), 0);
    EXPECT_EQ(count(roof, Rgb{0x2E2C42}), 8);
}

TEST(CityArtTiles, SeeThroughTilesKeepTheirClearPixels)
{
    const PixelSprite girder = CityArt::girder();
    for (int y = 6; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(at(girder, x, y), clear);
    // The loop found ten rows of 16 clear, so a total of 160 leaves no clear pixel in rows 0 to 5.
    EXPECT_EQ(count(girder, clear), 160);
    EXPECT_EQ(at(girder, 2, 2), outline); // bolts
    EXPECT_EQ(at(girder, 10, 2), outline);

    const PixelSprite grate = CityArt::grate();
    EXPECT_EQ(at(grate, 3, 4), clear); // between the bars
    EXPECT_EQ(at(grate, 1, 4), Rgb{0x8C8CA0});
    EXPECT_EQ(at(grate, 2, 4), outline);
    EXPECT_EQ(at(grate, 3, 7), Rgb{0x3A3A48}); // the crossbar

    const PixelSprite awning = CityArt::awning();
    // The total is 168: ten empty rows and half of row 5, where the probes below find column 1
    // painted and column 0 clear.
    EXPECT_EQ(count(awning, clear), 10 * 16 + 8); // below the hem, and the hem's gaps
    EXPECT_EQ(at(awning, 1, 5), Rgb{0x2A4078});
    EXPECT_EQ(at(awning, 0, 5), clear);
    EXPECT_EQ(at(awning, 0, 2), Rgb{0x3A5A9C});
    EXPECT_EQ(at(awning, 4, 2), Rgb{0xE6E8F0});
    EXPECT_EQ(at(awning, 4, 1), Rgb{0x8C9CC8});

    const PixelSprite glassCase = CityArt::glassCase();
    // 132 of the 256 pixels are clear, which leaves 124 for the case and its stand.
    EXPECT_EQ(count(glassCase, clear), 11 * 12); // around the stand
    EXPECT_EQ(at(glassCase, 6, 15), Rgb{0x5A5668});

    const PixelSprite pier = CityArt::pierLeg();
    // 192 clear pixels leave 64 painted, as many as a leg four columns wide over the full height.
    // The two probes touch columns 6 and 9, at the top and the bottom.
    EXPECT_EQ(count(pier, clear), 12 * 16);
    EXPECT_EQ(at(pier, 6, 0), Rgb{0x6E4A2C});
    EXPECT_EQ(at(pier, 9, 15), Rgb{0x4A2E18});

    const PixelSprite fence = CityArt::fenceRail();
    EXPECT_EQ(count(fence, clear), 10 * 14);
    const PixelSprite ledge = CityArt::iceLedge();
    // Three painted pixels reach into what would otherwise be ten clear rows, giving 157.
    EXPECT_EQ(count(ledge, clear), 10 * 16 - 3); // but for the drips

    // Every other tile is opaque in both variants.
    for (const PixelSprite& t :
         {CityArt::conveyor(), CityArt::column(), CityArt::crate(), CityArt::iceBlock(),
          CityArt::crackedIce(), CityArt::slickIce(), CityArt::iceGate(), CityArt::roofSlab(true),
          CityArt::soil(true), CityArt::soil(false), CityArt::snowGround(true), CityArt::snowGround(false),
          CityArt::basalt(true), CityArt::basalt(false), CityArt::stormCloud(false)})
        EXPECT_TRUE(opaque(t));
}

TEST(CityArtTiles, ConveyorIsTheSameForBothBelts)
{
    // Two separate calls must give equal sprites, so the picture may not depend on anything an
    // earlier call left behind.
    EXPECT_EQ(CityArt::conveyor(), CityArt::conveyor());
    EXPECT_EQ(at(CityArt::conveyor(), 3, 9), Rgb{0x5A5A64});
    EXPECT_EQ(at(CityArt::conveyor(), 2, 8), Rgb{0x8C8C9C});
}

TEST(CityArtTiles, GroundSpecksStayBelowTheSurface)
{
    struct Case {
        const char* name;
        std::function<PixelSprite(bool)> make;
        Rgb dark, light;
    };
    const Case cases[]{{"soil", CityArt::soil, Rgb{0x46281C}, Rgb{0x7A4A30}},
                       {"snowGround", CityArt::snowGround, Rgb{0x2E2838}, Rgb{0x5A5068}}};
    for (const Case& c : cases) {
        const PixelSprite top = c.make(true), fill = c.make(false);
        // specks counts both speck colours over the whole top variant, high only those in rows 0
        // to 4 of the fill.
        int specks = 0, high = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const bool speck = at(top, x, y) == c.dark || at(top, x, y) == c.light;
                // Rows 0 to 4 belong to the surface, so in the top variant neither speck colour
                // may appear there.
                if (y < 5) {
                    EXPECT_FALSE(speck) << c.name << " at " << x << "," << y;
                }
                specks += speck;
                high += y < 5 && (at(fill, x, y) == c.dark || at(fill, x, y) == c.light);
            }
        }
        EXPECT_GT(specks, 8) << c.name;
        // Shows that specks do reach the upper rows when there is no surface, so their absence
        // from the top variant is not just chance.
        EXPECT_GT(high, 0) << c.name << ": the fill variant speckles every row";
    }
}

TEST(CityArtTiles, BasaltTakesTwoSeeds)
{
    const PixelSprite top = CityArt::basalt(true), fill = CityArt::basalt(false);
    int differing = 0;
    // Leaves out rows 0 to 2, where the surface lies, and row 15, which the loop below expects to
    // be one colour in both variants.
    for (int y = 3; y < 15; ++y)
        for (int x = 0; x < 16; ++x)
            differing += at(top, x, y) != at(fill, x, y);
    EXPECT_GT(differing, 4); // other specks below the ash
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(at(top, x, 15), Rgb{0x1A141A});
        EXPECT_EQ(at(fill, x, 15), Rgb{0x1A141A});
    }
    EXPECT_EQ(at(top, 0, 0), Rgb{0xF0ECF8});
    EXPECT_EQ(at(top, 2, 3), Rgb{0xC8C0D8});
}

TEST(CityArtTiles, StormCloudSurfaceIsLumpy)
{
    const PixelSprite top = CityArt::stormCloud(true);
    // Comparing whole sets of positions catches a missing gap and an extra one alike, which a
    // count of eight would not.
    std::set<std::pair<int, int>> clearPixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (at(top, x, y) == clear)
                clearPixels.insert({x, y});
    std::set<std::pair<int, int>> expected;
    // Two gaps of four columns in row 0 leave lumps at columns 0 to 3 and 8 to 11.
    for (const int x : {4, 5, 6, 7, 12, 13, 14, 15})
        expected.insert({x, 0});
    EXPECT_EQ(clearPixels, expected);
    // The same shade sits in row 2 under a lump and in row 3 under a gap, so the shading follows
    // the outline one row down.
    EXPECT_EQ(at(top, 0, 2), Rgb{0x6C6890});
    EXPECT_EQ(at(top, 4, 3), Rgb{0x6C6890});
}

TEST(CityArtTiles, IceTiles)
{
    const PixelSprite block = CityArt::iceBlock(), cracked = CityArt::crackedIce();
    // 23 changed pixels and 23 in the crack colour fit cracks painted in one colour over an
    // otherwise unchanged block.
    EXPECT_EQ(differences(block, cracked), 23);
    EXPECT_EQ(count(cracked, Rgb{0x1A3C64}), 23);
    EXPECT_EQ(at(block, 0, 0), Rgb{0x2C5C8C}); // the border stays
    EXPECT_EQ(at(block, 1, 1), Rgb{0x9CCCF0});
    EXPECT_EQ(at(block, 5, 1), Rgb{0xB8E0FC});
    EXPECT_EQ(at(block, 5, 13), Rgb{0x4C88C0});
    EXPECT_EQ(at(block, 11, 4), Rgb{0xDCF4FF});

    const PixelSprite slick = CityArt::slickIce();
    EXPECT_EQ(at(slick, 2, 1), Rgb{0xFFFFFF});
    EXPECT_EQ(at(slick, 7, 1), Rgb{0xB8E0FC});
    EXPECT_EQ(at(slick, 0, 0), Rgb{0xF0FAFF});
    EXPECT_EQ(at(slick, 9, 8), Rgb{0x6CA8DC});

    const PixelSprite gate = CityArt::iceGate();
    EXPECT_EQ(at(gate, 0, 0), Rgb{0x3C5C80});
    EXPECT_EQ(at(gate, 3, 0), Rgb{0xA8CCEC});
    EXPECT_EQ(at(gate, 4, 7), Rgb{0xC8C8DC});
    EXPECT_EQ(at(gate, 5, 6), outline);

    // The crate's lit top edge lies over its brace.
    const PixelSprite crate = CityArt::crate();
    EXPECT_EQ(at(crate, 1, 1), Rgb{0xC8945A});
    EXPECT_EQ(at(crate, 14, 1), Rgb{0xC8945A});
    // One step further down the diagonal, the brace is no longer covered.
    EXPECT_EQ(at(crate, 2, 2), Rgb{0x7A4E26});
    EXPECT_EQ(at(crate, 0, 0), outline);
}

TEST(CityArtTiles, BrickCourses)
{
    const PixelSprite fill = CityArt::brick(false);
    // Bricks repeat every 8 columns and courses every 4 rows. The head joint at column 7 moves by
    // four in the next course, and (7 + 4) % 8 gives column 3.
    EXPECT_EQ(at(fill, 0, 3), Rgb{0x4A2028}); // a bed joint
    EXPECT_EQ(at(fill, 7, 1), Rgb{0x4A2028}); // a head joint
    EXPECT_EQ(at(fill, 3, 5), Rgb{0x4A2028}); // staggered by four in the next course
    EXPECT_EQ(at(fill, 0, 0), Rgb{0xB05844}); // a brick's lit corner
    EXPECT_EQ(at(fill, 2, 1), Rgb{0x86402F}); // (0 + 0) % 3 == 0: the darker brick
    // Column 10 lies in the second brick of the course, since 10 / 8 is 1, and (1 + 0) % 3 is not
    // 0, so it gets the lighter shade.
    EXPECT_EQ(at(fill, 10, 1), Rgb{0x9C4A3A});
    const PixelSprite top = CityArt::brick(true);
    EXPECT_EQ(at(top, 3, 2), Rgb{0x807888});
    EXPECT_EQ(at(top, 4, 3), Rgb{0x585060});
}

TEST(CityArtPlatforms, SizesAndShapes)
{
    const PixelSprite beam = CityArt::beam();
    // The sizes are asserted first because the probes below read fixed positions up to column 47
    // and row 5.
    ASSERT_EQ(beam.w, 48);
    ASSERT_EQ(beam.h, 6);
    EXPECT_TRUE(opaque(beam));
    for (int x = 0; x < 48; ++x) {
        EXPECT_EQ(at(beam, x, 0), outline);
        EXPECT_EQ(at(beam, x, 5), outline);
    }
    // Bolts fall at columns 2, 10, 18, 26, 34 and 42, which repeats the girder tile's bolts at 2
    // and 10.
    for (int k = 0; k <= 5; ++k)
        EXPECT_EQ(at(beam, 2 + 8 * k, 2), outline) << k;
    EXPECT_EQ(at(beam, 47, 3), outline); // closed ends
    // The beam repeats the 16-pixel girder, so column 21 must match the tile's column 5.
    EXPECT_EQ(at(beam, 16 + 5, 3), at(CityArt::girder(), 5, 3));

    const PixelSprite container = CityArt::craneContainer();
    // Packs width and height into one number: 48 * 100 + 12 is 4812.
    EXPECT_EQ(container.w * 100 + container.h, 4812);
    EXPECT_TRUE(opaque(container));
    EXPECT_EQ(at(container, 3, 2), Rgb{0x4A7EC0}); // the lit top covers the ribs
    EXPECT_EQ(at(container, 3, 3), Rgb{0x1E3E70});
    EXPECT_EQ(at(container, 45, 9), Rgb{0x1E3E70});
    EXPECT_EQ(at(container, 46, 9), Rgb{0x2C5A9C});

    const PixelSprite cradle = CityArt::cradle();
    EXPECT_EQ(cradle.w * 100 + cradle.h, 4812);
    // Rows 0, 1 and 6 to 11 must be solid; rows 2 to 5 may have clear pixels, as the probe at (0,
    // 2) shows.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 48; ++x)
            if (y < 2 || y > 5) {
                ASSERT_NE(at(cradle, x, y), clear) << x << "," << y;
            }
    EXPECT_EQ(at(cradle, 0, 2), clear);
    EXPECT_EQ(at(cradle, 44, 2), Rgb{0x8C8C9C});
    EXPECT_EQ(at(cradle, 30, 6), Rgb{0x5AB4F0}); // the bucket hangs through the deck's top
    EXPECT_EQ(at(cradle, 29, 6), outline);
}

TEST(CityArtPlatforms, NeonLitAndDarkDifferOnlyInTubesAndHotSpots)
{
    const PixelSprite lit = CityArt::neon(true), dark = CityArt::neon(false);
    int tubes = 0, hot = 0;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 48; ++x) {
            if (at(lit, x, y) == at(dark, x, y))
                continue;
            // Wherever the two signs differ, the dark one must show the unlit tube colour, so
            // lighting the sign may not touch its backing or frame.
            ASSERT_EQ(at(dark, x, y), Rgb{0x5A2848}) << x << "," << y;
            tubes += at(lit, x, y) == Rgb{0xFF6AD0};
            hot += at(lit, x, y) == Rgb{0xFFC8F0};
        }
    }
    EXPECT_EQ(hot, 5);
    // 46 + 5 * 13 is 111 tube pixels, besides the five hot spots counted apart.
    EXPECT_EQ(tubes, 46 + 5 * 13);
    EXPECT_EQ(at(lit, 6, 4), Rgb{0xFFC8F0});
    EXPECT_EQ(at(lit, 6, 5), Rgb{0x1E1430});
}
