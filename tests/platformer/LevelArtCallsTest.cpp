/*
 * Checks the art tables of the levels and the pictures made from them. The label functions turn
 * each sky, strip or tile call into a short text, and the table tests compare those texts instead
 * of the calls' fields. everyPicture() makes the pictures the tables ask for, plus a few sprites
 * drawn directly, and keys them by the same labels. Two tests build on that map: one makes it
 * twice and compares the pixels, the other holds each picture's checksum against a recorded list.
 * The rest look at sizes, opacity, flash skies and how the generators cope with tiny sizes.
 */
#include "ArtProbe.h"

#include "platformer/art/CityArt.h"
#include "platformer/art/LevelArtCalls.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace {

// The three overloads wrap the case's name in a std::string, so that the labels below can append
// to it with +.
std::string name(SkyArt a)
{
    return std::string(caseName(a));
}
std::string name(StripArt a)
{
    return std::string(caseName(a));
}
std::string name(TileArt a)
{
    return std::string(caseName(a));
}

std::string label(const SkyCall& c)
{
    // A flat sky is told from another by its colour, so the colour goes into the label. The zero
    // padding keeps six digits: 0x0A0E18 doesn't shrink to 0xA0E18, which would miss its key in
    // the recorded checksums.
    if (c.art == SkyArt::flat) {
        char text[32];
        std::snprintf(text, sizeof text, "flat 0x%06X", unsigned(c.color));
        return text;
    }
    return name(c.art) + (c.flash ? " flash" : "");
}

std::string label(const StripCall& c)
{
    // Period and height are part of the label because the same art is drawn at several sizes, as
    // clockBeams at 540x240 and 600x240. Cloud banks add their seed and base. The colour is left
    // out, so a test that cares about it has to read the call's color field.
    std::ostringstream out;
    out << name(c.art) << ' ' << c.period << 'x' << c.h << (c.far ? " far" : "");
    if (c.art == StripArt::cloudBank)
        out << " seed " << c.seed << " base " << c.base;
    return out.str();
}

std::string label(const TileCall& c)
{
    // The top flag picks a different picture of the same tile, so "brick top" and "brick" must be
    // two labels.
    return name(c.art) + (c.top ? " top" : "");
}

// Every picture the levels and the game object make, by a readable name.
std::map<std::string, PixelSprite> everyPicture()
{
    // Many levels share a picture, and try_emplace keeps the first one made under a label and
    // drops the later ones. So a label has to tell apart any two calls whose pixels differ;
    // otherwise the second picture would go unchecked.
    std::map<std::string, PixelSprite> pictures;
    for (const LevelBackdrop& b : LevelArtCalls::backdrops()) {
        pictures.try_emplace(label(b.sky), LevelArtCalls::make(b.sky));
        pictures.try_emplace(label(b.far), LevelArtCalls::make(b.far));
        pictures.try_emplace(label(b.near), LevelArtCalls::make(b.near));
        // A flash sky is made along with the whole backdrop and has no call of its own to label,
        // so it is keyed by level. Levels 6 and 11 therefore have two entries with the same
        // checksum. Levels without a flash are left out, as theirs is just a placeholder pixel.
        if (b.flash != FlashSky::none)
            pictures.try_emplace("flash of level " + std::to_string(b.level),
                                 LevelArtCalls::makeBackdrop(b).flashSky);
    }
    for (const LevelTileSet& set : LevelArtCalls::tileSets())
        for (const TileCall& call : set.images())
            pictures.try_emplace(label(call), LevelArtCalls::make(call));
    // These pictures are asked of CityArt directly, not through the level tables, and so have to
    // be listed by hand to be compared and checksummed.
    pictures.try_emplace("beam", CityArt::beam());
    pictures.try_emplace("craneContainer", CityArt::craneContainer());
    pictures.try_emplace("cradle", CityArt::cradle());
    pictures.try_emplace("neon on", CityArt::neon(true));
    pictures.try_emplace("neon off", CityArt::neon(false));
    pictures.try_emplace("sprite chaser", CityArt::chaser());
    pictures.try_emplace("sprite pumpkin", CityArt::pumpkin());
    pictures.try_emplace("sprite pumpkinPlain", CityArt::pumpkinPlain());
    return pictures;
}

} // namespace

TEST(LevelArtCalls, TablesCoverEveryLevelInOrder)
{
    ASSERT_EQ(LevelArtCalls::tileSets().size(), 28u);
    // One entry more than the tile sets: a backdrop stands before level 0's, so level n is found
    // at index n + 1, and level 27 at 28, the last.
    ASSERT_EQ(LevelArtCalls::backdrops().size(), 29u);
    for (int level = 0; level < 28; ++level) {
        EXPECT_EQ(LevelArtCalls::tileSets()[std::size_t(level)].level, level);
        EXPECT_EQ(LevelArtCalls::backdrops()[std::size_t(level) + 1].level, level);
        EXPECT_EQ(LevelArtCalls::tileSet(level).level, level);
        EXPECT_EQ(LevelArtCalls::backdrop(level).level, level);
        // Witch levels break crates, the others grates.
        EXPECT_EQ(LevelArtCalls::tileSet(level).breakable,
                  level >= 7 && level <= 13 ? TileArt::crate : TileArt::grate);
    }
    EXPECT_EQ(LevelArtCalls::backdrop(LevelArtCalls::hub).level, LevelArtCalls::hub);
    // A level outside the table gets level 0's tile set.
    EXPECT_EQ(LevelArtCalls::tileSet(99).level, 0);
}

TEST(LevelArtCalls, TileSetsTakeTheirImagesInSetUpOrder)
{
    // Level 0 shows the whole order of the 14 images: the solid tile with and without its top, the
    // block with and without, the bridge, the breakable tile, then the rest. The repeated
    // "conveyor" is expected, since two places in the order share that call.
    const auto images = LevelArtCalls::tileSet(0).images();
    const std::vector<std::string> expected{"brick top",  "brick",    "concrete top", "concrete", "girder",
                                            "grate",      "conveyor", "conveyor",     "pierLeg",  "iceBlock",
                                            "crackedIce", "stove",    "slickIce",     "iceGate"};
    std::vector<std::string> got;
    for (const TileCall& c : images)
        got.push_back(label(c));
    EXPECT_EQ(got, expected);

    struct Case {
        int level;
        const char* solidTop;
        const char* blockTop;
        const char* block;
        const char* bridge;
    };
    const Case cases[]{
        {3, "deck top", "containerTile top", "containerTile", "girder"},
        {11, "stormCloud top", "stormCloud top", "stormCloud", "fenceRail"},
        {12, "woodFloor top", "fieldStone", "fieldStone", "girder"}, // no top on either 'X'
        {15, "cobble top", "brick top", "brick", "awning"},
        {17, "metroFloor top", "concrete", "concrete", "girder"},
        {18, "marble top", "column", "column", "glassCase"},
        {24, "basalt top", "basalt top", "basalt", "iceLedge"},
        {25, "factoryFloor top", "rivetSteel top", "rivetSteel", "iceLedge"},
        {27, "snowGround top", "frozenRock top", "frozenRock", "iceLedge"},
    };
    // Places 0, 2, 3 and 4 are the solid's top, the block's top, the plain block and the bridge,
    // the ones that these levels change. Where the block has no top, as on levels 12, 17 and 18,
    // places 2 and 3 carry the same label.
    for (const Case& c : cases) {
        const auto set = LevelArtCalls::tileSet(c.level).images();
        EXPECT_EQ(label(set[0]), c.solidTop) << c.level;
        EXPECT_EQ(label(set[2]), c.blockTop) << c.level;
        EXPECT_EQ(label(set[3]), c.block) << c.level;
        EXPECT_EQ(label(set[4]), c.bridge) << c.level;
    }

    // makeTiles must keep the order of images(): for level 21 place 0 is the snow with its top,
    // place 4 the ice ledge as the bridge, and place 11 the stove, just where level 0's list has
    // it.
    const std::vector<PixelSprite> tiles = LevelArtCalls::makeTiles(LevelArtCalls::tileSet(21));
    ASSERT_EQ(tiles.size(), 14u);
    for (const PixelSprite& t : tiles)
        EXPECT_EQ(t.w * 100 + t.h, 1616);
    EXPECT_EQ(tiles[11], CityArt::stove());
    EXPECT_EQ(tiles[0], CityArt::snowGround(true));
    EXPECT_EQ(tiles[4], CityArt::iceLedge());
}

TEST(LevelArtCalls, BackdropsNameTheirSkiesAndStrips)
{
    struct Case {
        int level;
        std::string sky, far, near;
        // In each case the near strip's factor is larger than the far one's.
        double farK, nearK;
    };
    const Case cases[]{
        {-1, "sky", "skyline 480x240 far", "skyline 640x240", 0.2, 0.45},
        {1, "sunsetSky", "siteSkyline 520x240 far", "siteSkyline 700x240", 0.2, 0.45},
        {2, "flat 0x0C0E16", "metroWall 320x240", "metroPillars 380x240", 0.5, 0.8},
        {3, "harborSky", "harborSkyline 600x208 far", "harborSkyline 520x208", 0.2, 0.45},
        {5, "highSky", "cityLights 520x240", "towers 460x240", 0.15, 0.35},
        {6, "stormSky", "cityLights 520x240", "towers 460x240", 0.15, 0.35},
        {9, "sunsetSky", "skyline 480x240 far", "skyline 640x240", 0.2, 0.45},
        {11, "stormSky", "cloudBank 520x240 seed 81 base 40", "cloudBank 640x240 seed 83 base 16", 0.2, 0.5},
        {12, "flat 0x140C14", "clockWall 480x240", "clockBeams 540x240", 0.3, 0.6},
        {13, "highSky", "cloudBank 520x240 seed 87 base 30", "cloudBank 640x240 seed 89 base 12", 0.2, 0.5},
        {17, "flat 0x0C100E", "metroWall 320x240", "metroPillars 380x240", 0.5, 0.8},
        {18, "flat 0x1C1018", "museumWall 520x240", "clockBeams 600x240", 0.4, 0.7},
        {19, "sky", "siteSkyline 520x240 far", "siteSkyline 700x240", 0.2, 0.45},
        {22, "flat 0x0A0E18", "caveWall 360x240", "caveNear 420x240", 0.4, 0.7},
        {23, "winterSky", "snowMountains 560x240", "iceFalls 520x240", 0.2, 0.5},
        {24, "volcanoSky", "volcanoRidge 640x240", "ashRocks 420x240", 0.2, 0.45},
        {25, "flat 0x0C1420", "factoryWall 360x240", "factoryNear 400x240", 0.5, 0.8},
        {26, "winterSky", "cloudBank 520x240 seed 151 base 40", "cloudBank 640x240 seed 157 base 8", 0.2,
         0.5},
        {27, "winterSky", "snowMountains 560x240", "iceFalls 480x240", 0.2, 0.5},
    };
    for (const Case& c : cases) {
        const LevelBackdrop& b = LevelArtCalls::backdrop(c.level);
        EXPECT_EQ(label(b.sky), c.sky) << c.level;
        EXPECT_EQ(label(b.far), c.far) << c.level;
        EXPECT_EQ(label(b.near), c.near) << c.level;
        // The factors are compared exactly, not within a tolerance, so the table has to hold the
        // very values written here; one worked out with a rounding error would fail.
        EXPECT_EQ(b.farK, c.farK) << c.level;
        EXPECT_EQ(b.nearK, c.nearK) << c.level;
    }
    // Labels of strips don't show the colour, so two cloud banks have theirs checked here.
    EXPECT_EQ(LevelArtCalls::backdrop(11).far.color, 0x2E2A48u);
    EXPECT_EQ(LevelArtCalls::backdrop(26).near.color, 0x3C4C70u);
}

TEST(LevelArtCalls, OnlyStormAndFlyingLevelsKeepAFlashSky)
{
    for (const LevelBackdrop& b : LevelArtCalls::backdrops()) {
        // Comparing with the flag checks both directions: these three levels must have a flash,
        // and every other backdrop must have none.
        const bool flashes = b.level == 6 || b.level == 11 || b.level == 13;
        EXPECT_EQ(b.flash != FlashSky::none, flashes) << b.level;
    }
    const BackdropArt storm = LevelArtCalls::makeBackdrop(LevelArtCalls::backdrop(6));
    // Level 6 draws its storm sky twice at 400x240, with the last argument false for the plain sky
    // and true for the flash.
    EXPECT_EQ(storm.sky, CityArt::stormSky(400, 240, false));
    EXPECT_EQ(storm.flashSky, CityArt::stormSky(400, 240, true));

    // Level 13's flash is its own sky at half brightness raised by 0x50.
    const BackdropArt high = LevelArtCalls::makeBackdrop(LevelArtCalls::backdrop(13));
    // The sizes must agree before the loop, which uses one index for both pictures.
    ASSERT_EQ(high.flashSky.data.size(), high.sky.data.size());
    for (std::size_t i = 0; i < high.sky.data.size(); ++i) {
        const PixelWord p = high.sky.data[i];
        // The shift halves all three channels at once, but the low bit of one slides into the top
        // of the next; the mask 0x7F7F7F clears those bits and the old alpha. A halved channel is
        // at most 0x7F, and 0x7F + 0x50 = 0xCF, so the addition can't carry into its neighbour.
        // The last OR makes the pixel opaque again.
        ASSERT_EQ(high.flashSky.data[i], ((p >> 1 & 0x7F7F7Fu) + 0x505050u) | 0xFF000000u) << i;
    }
    // By channel: 0x4C gives 0x26 + 0x50 = 0x76, 0x28 gives 0x14 + 0x50 = 0x64, and 0x62 gives
    // 0x31 + 0x50 = 0x81.
    EXPECT_EQ(rowColour(high.flashSky, 239), Rgb{0x766481}); // 0x4C2862 halved, raised

    const BackdropArt plain = LevelArtCalls::makeBackdrop(LevelArtCalls::backdrop(2));
    // A level without a flash gets a single clear pixel for it, 1 * 10 + 1 = 11, and not an empty
    // picture.
    EXPECT_EQ(plain.flashSky.w * 10 + plain.flashSky.h, 11);
    EXPECT_EQ(at(plain.flashSky, 0, 0), clear);
    EXPECT_EQ(colours(plain.sky), std::set<Rgb>{Rgb{0x0C0E16}});
    EXPECT_EQ(plain.far.w, 320);
    EXPECT_EQ(plain.near.w, 380);
}

TEST(LevelArtCalls, TheSameCallMakesTheSamePixels)
{
    // The second map is built after the first is complete, so anything a generator carries over
    // from one call to the next, such as a running random state, would show as different pixels.
    // The recorded checksums depend on this too: without it they would change with the order of
    // the calls.
    const std::map<std::string, PixelSprite> first = everyPicture(), second = everyPicture();
    for (const auto& [label, picture] : first) {
        EXPECT_EQ(picture, second.at(label)) << label;
        // Two empty pictures would also be equal, so each must have some area.
        EXPECT_GT(picture.w * picture.h, 0) << label;
    }
}

TEST(LevelArtCalls, SkiesAreOpaqueAndStripsClearOutsideTheirShapes)
{
    for (const LevelBackdrop& b : LevelArtCalls::backdrops()) {
        const BackdropArt art = LevelArtCalls::makeBackdrop(b);
        EXPECT_EQ(count(art.sky, clear), 0) << b.level;
        // Again one number for both sides: 400 * 1000 + 240 is a sky of 400 by 240.
        EXPECT_EQ(art.sky.w * 1000 + art.sky.h, 400240) << b.level;
        EXPECT_EQ(art.far.h, b.far.h) << b.level;
        EXPECT_EQ(art.near.w, b.near.period) << b.level;
        // The placeholder of a level without a flash is a clear pixel and would fail the count, so
        // it is skipped.
        if (b.flash != FlashSky::none) {
            EXPECT_EQ(count(art.flashSky, clear), 0) << b.level;
        }
    }
}

// The generators below the sizes the levels use: ranges taken from the size
// fall to zero or below there, and a gradient of one row divides by zero.
// Run under the sanitizers, any undefined step fails the test.
TEST(LevelArtCalls, EveryGeneratorDrawsAtTinySizes)
{
    using namespace CityArt;
    // std::function lets plain generators stand beside lambdas that fix the extra arguments, so
    // that one loop can call them all with just a width and a height.
    const std::vector<std::pair<const char*, std::function<PixelSprite(int, int)>>> skies{
        {"sky", sky},
        {"sunsetSky", sunsetSky},
        {"highSky", highSky},
        {"stormSky", [](int w, int h) { return stormSky(w, h, false); }},
        {"stormSky flash", [](int w, int h) { return stormSky(w, h, true); }},
        {"harborSky", harborSky},
        {"witchSky", witchSky},
        {"winterSky", winterSky},
        {"volcanoSky", volcanoSky},
    };
    const std::vector<std::pair<const char*, std::function<PixelSprite(int, int)>>> strips{
        {"skyline far", [](int p, int h) { return skyline(p, h, true); }},
        {"skyline", [](int p, int h) { return skyline(p, h, false); }},
        {"siteSkyline far", [](int p, int h) { return siteSkyline(p, h, true); }},
        {"siteSkyline", [](int p, int h) { return siteSkyline(p, h, false); }},
        {"harborSkyline far", [](int p, int h) { return harborSkyline(p, h, true); }},
        {"harborSkyline", [](int p, int h) { return harborSkyline(p, h, false); }},
        {"towers", towers},
        {"cityLights", cityLights},
        {"metroWall", metroWall},
        {"metroPillars", metroPillars},
        {"factoryWall", factoryWall},
        {"factoryNear", factoryNear},
        {"museumWall", museumWall},
        {"clockWall", clockWall},
        {"clockBeams", clockBeams},
        {"snowMountains", snowMountains},
        {"snowPines", snowPines},
        {"caveWall", caveWall},
        {"caveNear", caveNear},
        {"iceFalls", iceFalls},
        {"volcanoRidge", volcanoRidge},
        {"ashRocks", ashRocks},
        {"witchHills", witchHills},
        {"witchTrees", witchTrees},
        {"cloudBank", [](int p, int h) { return cloudBank(p, h, 81, 0x2E2A48, 40); }},
        {"cloudBank low", [](int p, int h) { return cloudBank(p, h, 157, 0x3C4C70, 8); }},
    };
    // All 256 sizes from 1x1 to 16x16 are drawn by the 9 skies and 26 strips, 8960 pictures in
    // all. The sizes with h = 1 are the gradients of one row.
    for (int w = 1; w <= 16; ++w) {
        for (int h = 1; h <= 16; ++h) {
            for (const auto& [name, make] : skies) {
                const PixelSprite s = make(w, h);
                // With both sides at most 16, w * 100 + h is different for each size, so swapped
                // sides are caught: 3x5 gives 305 and 5x3 gives 503.
                ASSERT_EQ(s.w * 100 + s.h, w * 100 + h) << name;
                ASSERT_EQ(count(s, clear), 0) << name << " " << w << "x" << h;
            }
            // Strips may leave pixels clear, so unlike the skies they are checked for size alone.
            for (const auto& [name, make] : strips) {
                const PixelSprite s = make(w, h);
                ASSERT_EQ(s.w * 100 + s.h, w * 100 + h) << name;
            }
        }
    }
}

TEST(LevelArtCalls, PixelsStayAsTheyWereLookedAt)
{
    // Recorded from the contact sheet's pictures once they were looked over:
    // a change to any pixel of the levels' art shows here. When a picture is
    // changed on purpose, look at the sheet again, then copy the new line.
    const std::map<std::string, std::uint64_t> recorded{
        {"ashRocks 420x240", 0x6F5F34048FCC9621ull},
        {"awning", 0xE0D6CB468769304Dull},
        {"basalt", 0x5362F884316CCD5Full},
        {"basalt top", 0x3AFEA7D9BD0E2AE1ull},
        {"beam", 0xEFC4B49E0F676CB3ull},
        {"brick", 0x966C349D319C2840ull},
        {"brick top", 0xD494BB5C8D8802C5ull},
        {"caveNear 420x240", 0x95E0C246D944FBC6ull},
        {"caveWall 360x240", 0x343D4CCD80205A44ull},
        {"cityLights 520x240", 0x075A8DE05C4A434Bull},
        {"clockBeams 540x240", 0xC4C43CEB5B89A42Bull},
        {"clockBeams 600x240", 0x147ED47E6E118037ull},
        {"clockWall 480x240", 0x6592B4EC00394D54ull},
        {"cloudBank 520x240 seed 151 base 40", 0x6B1E24B629AD8A06ull},
        {"cloudBank 520x240 seed 81 base 40", 0xDCAF364622F7780Aull},
        {"cloudBank 520x240 seed 87 base 30", 0x00FB6C0034796D67ull},
        {"cloudBank 640x240 seed 157 base 8", 0xFBEAEFBF80302D87ull},
        {"cloudBank 640x240 seed 83 base 16", 0xEA9805021FB23076ull},
        {"cloudBank 640x240 seed 89 base 12", 0x7C62A97053FAD114ull},
        {"cobble", 0x9C8D48DA431558AFull},
        {"cobble top", 0x9EE4A6E6DA80B00Full},
        {"column", 0x4E3DAB43B908BFA5ull},
        {"concrete", 0xD55FEBE49B569845ull},
        {"concrete top", 0x125DBFAEA6DE20A5ull},
        {"containerTile", 0x388F20344C12C1E7ull},
        {"containerTile top", 0x36C76A41EF644167ull},
        {"conveyor", 0x412F986A56FAE755ull},
        {"crackedIce", 0xA747BCAD799ADD38ull},
        {"cradle", 0xA1954B61637D66C0ull},
        {"craneContainer", 0x5D0DA121A1C65293ull},
        {"crate", 0x59A4258F3D8CFA59ull},
        {"deck", 0x78E9CA76AED7E3A5ull},
        {"deck top", 0x6ED490237B7D8375ull},
        {"factoryFloor", 0x1C177438E11ADE11ull},
        {"factoryFloor top", 0xF106B8FF81452011ull},
        {"factoryNear 400x240", 0xDB816841789BB81Aull},
        {"factoryWall 360x240", 0x3564355AA5AD349Cull},
        {"fenceRail", 0x06C434A6036C7839ull},
        {"fieldStone", 0x4B7D1A97E1C2318Dull},
        {"fieldStone top", 0x60742919C4CCE0A5ull},
        {"flash of level 11", 0x0967DBD8C4D70376ull},
        {"flash of level 13", 0x7F6E48BA86ED9B6Full},
        {"flash of level 6", 0x0967DBD8C4D70376ull},
        {"flat 0x0A0E18", 0x7AA131A44C755FCAull},
        {"flat 0x0C0E16", 0xCBF79ED8D433CBCAull},
        {"flat 0x0C100E", 0x5BC2EF210A9C67CAull},
        {"flat 0x0C1420", 0x6A27A07EF032A9CAull},
        {"flat 0x140C0C", 0xD0FA1721C3EBEDCAull},
        {"flat 0x140C14", 0xF6AE781CCEF665CAull},
        {"flat 0x1C1018", 0x9F13BC226B9B81CAull},
        {"frozenRock", 0x392CC18075960FD1ull},
        {"frozenRock top", 0x49F6017C36378B15ull},
        {"girder", 0x6C1C396F780D7DF5ull},
        {"glassCase", 0x026CDAC955891BDDull},
        {"glassPanel", 0x3F8E6790D83059EFull},
        {"glassPanel top", 0xA751822C2D24C863ull},
        {"grate", 0x948AE98E3A3FC235ull},
        {"harborSky", 0xC7F57891947C05B4ull},
        {"harborSkyline 520x208", 0x2319AA431779652Bull},
        {"harborSkyline 600x208 far", 0x3013A5D87CB7D4E6ull},
        {"highSky", 0x8B59CEEC67B14F2Cull},
        {"iceBlock", 0x90F6FA6206AEB06Aull},
        {"iceFalls 480x240", 0x913587ADDF68764Eull},
        {"iceFalls 520x240", 0x7067440247209733ull},
        {"iceGate", 0xC17C4333A13588C1ull},
        {"iceLedge", 0x42B84EFD1761F3B4ull},
        {"marble", 0x2FC94027CEEB5C9Dull},
        {"marble top", 0x8FA8905E71A74D0Dull},
        {"metroFloor", 0x9B192DEC4F31D6FBull},
        {"metroFloor top", 0x32097E2D6A49D839ull},
        {"metroPillars 380x240", 0x5AD43725C24F4AEEull},
        {"metroWall 320x240", 0xDC5FFC658C49A842ull},
        {"museumWall 520x240", 0xCED2B904DB0BE001ull},
        {"neon off", 0x46BC06A4F118FF99ull},
        {"neon on", 0x126F41BE5314FDD3ull},
        {"pierLeg", 0xEDF5E8B0FC1E2765ull},
        {"rivetSteel", 0x7FD7F7DEEFF7C18Bull},
        {"rivetSteel top", 0xFBCE455DCE67A70Bull},
        {"roofSlab", 0x0B7A4DA6C9E05E3Dull},
        {"roofSlab top", 0x322BD73C0457CC09ull},
        {"siteBlock", 0x5983D1C539F9332Dull},
        {"siteBlock top", 0x934943D6EE181B9Dull},
        {"siteSkyline 520x240 far", 0xC33C2A596BCC240Eull},
        {"siteSkyline 700x240", 0xE72ADDDF011339F7ull},
        {"sky", 0xC1396711AED054CEull},
        {"skyline 480x240 far", 0x3E1CE0DE2566108Aull},
        {"skyline 640x240", 0x6E2F1D025B08C1CBull},
        {"slickIce", 0x880DC615D31C6448ull},
        {"snowGround", 0xD4071AA1DF44FBBBull},
        {"snowGround top", 0x03704EFAB8DCE231ull},
        {"snowMountains 560x240", 0x4ECED51ADB934D27ull},
        {"snowPines 480x240", 0xEFC897A3333EFE0Aull},
        {"soil", 0xCF0B72D3FE65A62Full},
        {"soil top", 0x1C64D960E34D3E6Dull},
        {"sprite chaser", 0x556F973D7F343921ull},
        {"sprite pumpkin", 0xE5707DDE2EB0CEDCull},
        {"sprite pumpkinPlain", 0x9E7EF5B7D46625A9ull},
        {"stormCloud", 0x8E75FB34294874E9ull},
        {"stormCloud top", 0x5A5B25DA2C3F5DC9ull},
        {"stormSky", 0x1779AEE94A3D488Eull},
        {"stove", 0x568CB7B021761F23ull},
        {"sunsetSky", 0x85FD76090D12A60Aull},
        {"towers 460x240", 0xB6EE83E54C6F9E09ull},
        {"volcanoRidge 640x240", 0x2D5E30E05F65F0B7ull},
        {"volcanoSky", 0x696E7FEBF8BD28A8ull},
        {"winterSky", 0x1AACD468F1CCF43Aull},
        {"witchHills 520x240", 0xA7F90500453733B8ull},
        {"witchSky", 0x7AD895BE58BF9C38ull},
        {"witchTrees 600x240", 0x33526D806425E6BFull},
        {"woodFloor", 0x24316C3E8B29C1CFull},
        {"woodFloor top", 0x142D82B6D1768E07ull},
    };
    // Lines are gathered for all pictures, the unchanged ones too, in the layout of the table
    // above, so the output can be pasted over it as a whole.
    std::ostringstream now;
    for (const auto& [label, picture] : everyPicture()) {
        char line[160];
        // The padding to 16 digits keeps leading zeros, as in 0x00FB6C0034796D67. Around the label
        // a line takes 38 characters with its end mark, which leaves 122 of the 160 for the label;
        // the longest recorded has 34.
        std::snprintf(line, sizeof line, "        {\"%s\", 0x%016llXull},\n", label.c_str(),
                      static_cast<unsigned long long>(checksum(picture)));
        now << line;
        const auto found = recorded.find(label);
        // A label that isn't recorded fails just as a changed checksum does. EXPECT lets the loop
        // go on, so one run names each picture that differs.
        EXPECT_TRUE(found != recorded.end() && found->second == checksum(picture)) << label;
    }
    // The loop goes over the pictures made now and can't see a recorded line whose picture is
    // gone; the count shows that. If one label were swapped for another, the counts would agree,
    // but the new label would already have failed above.
    EXPECT_EQ(recorded.size(), everyPicture().size());
    if (HasFailure())
        std::printf("The pictures' checksums now:\n%s", now.str().c_str());
}
