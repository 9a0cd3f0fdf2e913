/*
 * Checks the sprites of CityArt pixel by pixel against their sizes, their palettes and the rules
 * they are built by. Pixels are read through at(), which turns a stored word into 0xRRGGBB or
 * clear, and the helpers below gather frames or recolour a copy for comparison. The sprite
 * functions return references to objects that are kept, so the tests can hold pointers to frames.
 * The tests change no shared sprite and can run in any order.
 */
#include "ArtProbe.h"

#include "games/art/GameArt.h"
#include "platformer/art/CityArt.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Not the same colour as GameArt::outline, which is written with its namespace wherever the
// mini-game drawings are meant.
constexpr Rgb outline{0x1A1428};

// One row of the size table; w and h hold for each frame. The pointers own nothing and rely on the
// sprites outliving the table.
struct Sized {
    const char* name;
    std::vector<const PixelSprite*> frames;
    int w, h;
};

// Pass only an array that is kept: a temporary would bind to the reference too, and the returned
// pointers would dangle once it is gone.
template <std::size_t N> std::vector<const PixelSprite*> all(const std::array<PixelSprite, N>& frames)
{
    std::vector<const PixelSprite*> out;
    for (const PixelSprite& f : frames)
        out.push_back(&f);
    return out;
}

// The sprite's pixels with one colour standing in for another.
PixelSprite recoloured(PixelSprite s, Rgb from, Rgb to)
{
    // The sprite came in by value, so the kept original stays as it was. The comparison is in
    // 0xRRGGBB, but set() takes the stored word, hence the conversion through Pixel::fromRgb.
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            if (at(s, x, y) == from)
                s.set(x, y, Pixel::fromRgb(to.value));
    return s;
}

} // namespace

TEST(CityArtSprites, EverySpriteAndFrameHasItsSize)
{
    using namespace CityArt;
    const std::vector<Sized> table{
        {"hook", {&hook()}, 9, 7},
        {"hookLit", {&hookLit()}, 9, 7},
        {"fish", {&fish()}, 10, 6},
        {"vacuum", {&vacuum()}, 16, 10},
        {"pigeon", all(pigeon()), 16, 10},
        {"cucumber", {&cucumber()}, 8, 11},
        {"cageBars", {&cageBars()}, 16, 16},
        {"kitten", {&kitten()}, 8, 9},
        {"chaser", {&chaser()}, 64, 50},
        {"heart", {&heart()}, 7, 7},
        {"coin", all(coin()), 8, 8},
        {"kittenIce", {&kittenIce()}, 16, 16},
        {"snowvac", {&snowvac()}, 16, 12},
        {"icicle", {&icicle()}, 6, 14},
        {"snowman", all(snowman()), 16, 20},
        {"frostBat", all(frostBat()), 16, 8},
        {"brazier", {&brazier()}, 16, 16},
        {"golem", {&golem()}, 20, 22},
        {"buoy", {&buoy()}, 32, 10},
        {"gull", all(gull()), 16, 10},
        {"bolt", {&bolt()}, 4, 5},
        {"plank", {&plank()}, 16, 6},
        {"driller", {&driller()}, 16, 15},
        {"pumpkin", {&pumpkin()}, 12, 10},
        {"pumpkinPlain", {&pumpkinPlain()}, 9, 7},
        {"star", {&star()}, 11, 7},
        {"bat", all(bat()), 16, 10},
        {"thorns", {&thorns()}, 8, 11},
        {"spark", all(spark()), 3, 3},
        {"soot", all(soot()), 16, 10},
        {"stove", {&stove()}, 16, 16},
    };
    for (const Sized& s : table) {
        for (const PixelSprite* frame : s.frames) {
            EXPECT_EQ(frame->w, s.w) << s.name;
            EXPECT_EQ(frame->h, s.h) << s.name;
            // at() indexes data by y × w + x with no bounds check, so the other tests rely on
            // this: the chaser needs 64 × 50 = 3200 words.
            EXPECT_EQ(frame->data.size(), std::size_t(s.w * s.h)) << s.name;
        }
        if (s.frames.size() == 2) {
            EXPECT_FALSE(*s.frames[0] == *s.frames[1]) << s.name << ": two frames, two pictures";
        }
    }
    EXPECT_EQ(CityArt::fireworkColors.size(), 6u);
}

TEST(CityArtSprites, AreMadeOnceAndKept)
{
    // Equal addresses show that a second call returns the same object; the last check shows that
    // its pixel buffer was not rebuilt either.
    EXPECT_EQ(&CityArt::chaser(), &CityArt::chaser());
    EXPECT_EQ(&CityArt::pigeon(), &CityArt::pigeon());
    EXPECT_EQ(CityArt::chaser().data.data(), CityArt::chaser().data.data());
}

TEST(CityArtSprites, MiniGameDrawingsKeepTheirRowsInTheDarkerOutline)
{
    struct Case {
        const char* name;
        const PixelSprite& city;
        PixelSprite game;
    };
    // The letters of headRows in the city's kitten colours. K keeps the mini-game outline so that
    // the kitten goes through the same outline swap as the other two.
    constexpr PixelInk kittenInks[]{{'K', GameArt::outline}, {'o', 0xE8BA80}, {'w', 0xFAE6E6}};
    const Case cases[]{
        {"fish", CityArt::fish(), PixelSprite(GameArt::fishRows, GameArt::fishPalette)},
        {"cucumber", CityArt::cucumber(), PixelSprite(GameArt::cucumberRows, GameArt::cucumberPalette)},
        {"kitten", CityArt::kitten(), PixelSprite(GameArt::headRows, kittenInks)},
    };
    for (const Case& c : cases) {
        // The two counts give the comparison its meaning: were the two outline colours ever made
        // equal, these checks would contradict each other instead of letting the swap pass as a
        // plain copy.
        EXPECT_EQ(count(c.city, Rgb{GameArt::outline}), 0) << c.name;
        EXPECT_GT(count(c.city, outline), 0) << c.name;
        EXPECT_EQ(c.city, recoloured(c.game, Rgb{GameArt::outline}, outline)) << c.name;
    }
}

TEST(CityArtSprites, DerivedDrawingsFollowTheirRules)
{
    // The lit hook is the hook with gold for silver.
    EXPECT_EQ(CityArt::hookLit(), recoloured(CityArt::hook(), Rgb{0xC8C8DC}, Rgb{0xF8D878}));

    // The pigeon's second frame lifts its wing in the top row only.
    const auto& pigeon = CityArt::pigeon();
    EXPECT_EQ(differingRows(pigeon[0], pigeon[1]), std::set<int>{0});
    EXPECT_EQ(at(pigeon[1], 5, 0), outline);
    EXPECT_EQ(at(pigeon[1], 3, 0), clear);

    // The snowman's second frame adds a stick rising from the hat.
    const auto& snowman = CityArt::snowman();
    // Exactly three differing pixels, together with the three points checked below, leave no room
    // for a change anywhere else in the picture.
    EXPECT_EQ(differences(snowman[0], snowman[1]), 3);
    for (const auto& [x, y] : {std::pair{14, 1}, std::pair{13, 2}, std::pair{12, 3}}) {
        EXPECT_EQ(at(snowman[0], x, y), clear);
        EXPECT_EQ(at(snowman[1], x, y), outline);
    }

    // The snow vacuum is the vacuum in blue, under two rows of snow.
    const PixelSprite& vacuum = CityArt::vacuum();
    const PixelSprite& snowvac = CityArt::snowvac();
    // Every colour of the vacuum needs a key, outline and clear included: map::at throws on a
    // missing one, so a new colour in the vacuum fails here until its icy partner is added.
    const std::map<Rgb, Rgb> icy{{Rgb{0xC83C46}, Rgb{0x5C8CC8}},
                                 {Rgb{0xFAFAFA}, Rgb{0xFAFCFF}},
                                 {Rgb{0x5A5A64}, Rgb{0x3A4A64}},
                                 {Rgb{0x8C8C9C}, Rgb{0x8C9CB4}},
                                 {outline, outline},
                                 {clear, clear}};
    for (int y = 0; y < vacuum.h; ++y)
        for (int x = 0; x < vacuum.w; ++x)
            ASSERT_EQ(at(snowvac, x, y + 2), icy.at(at(vacuum, x, y))) << x << "," << y;
    for (int x = 0; x < 16; ++x) {
        // The snow widens downwards: columns 4 to 11 in the top row, 3 to 12 in the next, where
        // the middle six are shaded.
        EXPECT_EQ(at(snowvac, x, 0), x >= 4 && x <= 11 ? Rgb{0xFAFCFF} : clear) << x;
        const Rgb second = x == 3 || x == 4 || x == 11 || x == 12 ? Rgb{0xFAFCFF}
                           : x >= 5 && x <= 10                    ? Rgb{0xC8D8F0}
                                                                  : clear;
        EXPECT_EQ(at(snowvac, x, 1), second) << x;
    }
}

TEST(CityArtSprites, CageAndIceAreBuiltByTheirRules)
{
    const PixelSprite& cage = CityArt::cageBars();
    constexpr std::string_view rail[]{"..KKKKKKKKKKKK..", "..KyyyyyyyyyyK..", "..KKKKKKKKKKKK.."};
    constexpr std::string_view bars = "..K..K..K..K.K..";
    for (int y = 0; y < 16; ++y) {
        // The same rail closes both ends: row 13 takes rail[0] and row 15 takes rail[2], while
        // rows 3 to 12 repeat the bars. The outer bars, at columns 2 and 13, meet the ends of the
        // rail.
        const std::string_view row = y < 3 ? rail[y] : y >= 13 ? rail[y - 13] : bars;
        for (int x = 0; x < 16; ++x) {
            const Rgb expected = row[std::size_t(x)] == 'K'   ? outline
                                 : row[std::size_t(x)] == 'y' ? Rgb{0xC89040}
                                                              : clear;
            ASSERT_EQ(at(cage, x, y), expected) << x << "," << y;
        }
    }

    const PixelSprite& ice = CityArt::kittenIce();
    const Rgb edge{0x2C5C8C}, blue{0x8CC4EC}, glint{0xDCF4FF}, floor{0x4C88C0};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The order of the cases decides the overlaps: (0, 14) is edge and (1, 14) is floor,
            // though column 1 is otherwise blue. Columns 2 to 13 of rows 2 to 12 stay clear, apart
            // from the four glints set last.
            Rgb expected = clear;
            if (y == 0 || y == 15 || x == 0 || x == 15)
                expected = edge;
            else if (y == 14)
                expected = floor;
            else if (y == 1 || y == 13 || x == 1 || x == 14)
                expected = blue;
            if ((x == 3 && y == 3) || (x == 4 && y == 4) || (x == 13 && y == 7) || (x == 12 && y == 8))
                expected = glint;
            ASSERT_EQ(at(ice, x, y), expected) << x << "," << y;
        }
    }
}

TEST(CityArtSprites, EdgeCasesOfTheTable)
{
    // The sparks have no outline: their clear corners show the world.
    for (const PixelSprite& spark : CityArt::spark()) {
        EXPECT_EQ(count(spark, outline), 0);
        EXPECT_EQ(colours(spark), (std::set<Rgb>{clear, Rgb{0xFFFCE0}, Rgb{0x8CF070}}));
    }
    EXPECT_EQ(at(CityArt::spark()[0], 0, 0), clear);

    // The brazier leaves its top six rows for the flame.
    const PixelSprite& brazier = CityArt::brazier();
    for (int y = 0; y < 16; ++y) {
        int coloured = 0;
        for (int x = 0; x < 16; ++x)
            coloured += at(brazier, x, y) != clear;
        // Works both ways: rows 0 to 5 must be empty, and each row from 6 to 15 must have at least
        // one painted pixel.
        EXPECT_EQ(coloured > 0, y >= 6) << y;
    }

    // Own outlines where the table gives one.
    EXPECT_EQ(at(CityArt::coin()[0], 2, 0), Rgb{0x6A4A10});
    EXPECT_EQ(at(CityArt::icicle(), 0, 0), Rgb{0x2C5C8C});
    EXPECT_EQ(at(CityArt::golem(), 6, 0), Rgb{0x1E3C64});
    EXPECT_EQ(at(CityArt::star(), 5, 0), Rgb{0x8C6418});
    EXPECT_EQ(at(CityArt::bat()[0], 0, 1), Rgb{0x120A1E});
    EXPECT_EQ(at(CityArt::soot()[0], 4, 0), Rgb{0x0E0A14});
    EXPECT_EQ(at(CityArt::stove(), 3, 1), Rgb{0x5A5A64});
}

TEST(CityArtSprites, TheChaserReadsAsItsDescription)
{
    const PixelSprite& c = CityArt::chaser();
    // Twelve colours, every one used.
    EXPECT_EQ(colours(c), (std::set<Rgb>{clear, outline, Rgb{0xC83C46}, Rgb{0xE05A5A}, Rgb{0x5A5A64},
                                         Rgb{0x8C8C9C}, Rgb{0x3C5A96}, Rgb{0x6EA0DC}, Rgb{0xFAFAFA},
                                         Rgb{0xF0F0F0}, Rgb{0xF0C8AA}, Rgb{0xC8C8D2}, Rgb{0xF8D878}}));
    // The last row is empty, left for the thruster flames.
    for (int x = 0; x < c.w; ++x)
        ASSERT_EQ(at(c, x, 49), clear) << x;

    // Layout: the hood and face in the upper left, rows 2 to 17; the red body
    // in rows 18 to 41; the hose and nozzle at the right edge, rows 30 to 48.
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            const Rgb p = at(c, x, y);
            if (p == Rgb{0x3C5A96} || p == Rgb{0xF0C8AA} || p == Rgb{0xC8C8D2}) {
                EXPECT_TRUE(y >= 2 && y <= 17 && x < 36) << "hood, face or lens at " << x << "," << y;
            } else if (p == Rgb{0xC83C46} || p == Rgb{0xE05A5A}) {
                EXPECT_TRUE(y >= 18 && y <= 41) << "body at " << x << "," << y;
            } else if (p == Rgb{0x8C8C9C} && x >= 52) {
                // The wheel hubs share this grey, as at (16, 40), so only columns from 52 on are
                // held to the hose's rows.
                EXPECT_TRUE(y >= 27 && y <= 48) << "hose at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(at(c, 63, 46), outline); // the nozzle reaches the right edge
    for (int x = 53; x <= 62; ++x)
        EXPECT_EQ(at(c, x, 48), Rgb{0x5A5A64}) << "the nozzle's mouth at " << x;
    // Big white eyes at the front right, above the wheels.
    EXPECT_GT(count(c, Rgb{0xF0F0F0}), 80);
    EXPECT_EQ(at(c, 16, 40), Rgb{0x8C8C9C}); // a wheel's hub, where the chase lights a flame

    // A clean one-pixel outline: every coloured pixel on the silhouette's edge is
    // the outline colour, but for the nozzle's open mouth.
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            if (at(c, x, y) == clear || at(c, x, y) == outline || y == 48)
                continue;
            // Only the four direct neighbours count, so an outline that steps diagonally still
            // closes the shape.
            for (const auto& [dx, dy] :
                 {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                // The bounds come first because at() would read a wrong pixel: in row 10, column
                // 64 gives index 10 × 64 + 64 = 704, which is column 0 of row 11. Beyond the
                // canvas counts as outside, so colour touching the border needs an outline too.
                const bool outside = nx < 0 || ny < 0 || nx >= c.w || ny >= c.h || at(c, nx, ny) == clear;
                EXPECT_FALSE(outside) << "uncovered edge at " << x << "," << y;
            }
        }
    }
}
