#include "ArtProbe.h"

#include "platformer/art/ArtRandom.h"
#include "platformer/art/CityArt.h"
#include "platformer/art/LevelArtCalls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

TEST(CityArtStrips, SkylineFillsItsPeriodToTheEnd)
{
    // Buildings stand side by side; the last is cut to what is left of the
    // period, so the row ends with a building or a gap at most 10 wide.
    for (const bool far : {true, false}) {
        const int period = far ? 480 : 640;
        const PixelSprite s = CityArt::skyline(period, 240, far);
        int last = -1;
        for (int x = 0; x < period; ++x)
            if (at(s, x, 239) != clear)
                last = x;
        EXPECT_GE(last, period - 1 - (far ? 6 : 10)) << far;
        EXPECT_NE(at(s, 0, 239), clear) << far; // the first building at column 0
        // No roof, mast or box reaches the top: the highest is 160 rows up.
        for (int x = 0; x < period; ++x)
            EXPECT_GE(columnTop(s, x), 240 - 160) << x;
    }
}

TEST(CityArtStrips, HarbourStacksAndShips)
{
    const auto highest = [](const PixelSprite& s) {
        int top = s.h;
        for (int x = 0; x < s.w; ++x)
            top = std::min(top, columnTop(s, x));
        return top;
    };
    const PixelSprite front = CityArt::harborSkyline(520, 208, false);
    EXPECT_EQ(highest(front), 208 - 60); // four containers at most in the level's strip
    EXPECT_EQ(highest(CityArt::harborSkyline(2000, 208, false)), 208 - 74); // five reach row h − 74
    // Containers stand on row h − 6 and keep the bottom five rows clear.
    for (int x = 0; x < 520; ++x)
        for (int y = 203; y < 208; ++y)
            ASSERT_EQ(at(front, x, y), clear);

    const PixelSprite back = CityArt::harborSkyline(600, 208, true);
    EXPECT_EQ(count(back, Rgb{0xF05050}), [&] {
        // One warning light per gantry crane: replay the layer's first draws.
        ArtRandom random(83);
        int cranes = 0;
        for (int x = 0; x < 600;) {
            if (random.even()) {
                random.next();
                ++cranes;
                x += 90;
            } else {
                random.next();
                const int length = random.below(51) + 90;
                x += length + 10 + random.below(21);
            }
        }
        return cranes;
    }());
    EXPECT_GT(count(back, Rgb{0x5C6C9C}), 0); // ship windows
}

TEST(CityArtStrips, CityLightsPlaceTwoLightsPerColumn)
{
    const int period = 520, h = 240;
    const PixelSprite s = CityArt::cityLights(period, h);
    ArtRandom random(149);
    std::set<std::pair<int, int>> lights;
    int draws = 0;
    for (int i = 0; i < 2 * period; ++i, ++draws) {
        random.next();
        const int x = random.below(period);
        const int y = h - 44 + random.below(44);
        lights.insert({x, y});
    }
    EXPECT_EQ(draws, 1040);
    EXPECT_LT(lights.size(), 1040u); // some land on the same spot
    const std::set<Rgb> lightColours{Rgb{0xF8D878}, Rgb{0xFAFAFA}, Rgb{0xF05050}, Rgb{0x5AB4F0}};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < period; ++x) {
            const Rgb p = at(s, x, y);
            if (y < h - 46) {
                ASSERT_EQ(p, clear) << x << "," << y;
            } else if (lights.count({x, y})) {
                ASSERT_TRUE(lightColours.count(p) || p == Rgb{0xF8C870}) << x << "," << y;
            } else {
                ASSERT_TRUE(p == Rgb{0x161028} || p == Rgb{0xF8C870}) << x << "," << y;
            }
        }
    }
}

TEST(CityArtStrips, MetroWallSegmentsEveryEightyColumns)
{
    const PixelSprite s = CityArt::metroWall(320, 240);
    int lamps = 0;
    for (int x = 0; x < 320; ++x)
        lamps += at(s, x, 39) == Rgb{0xF8E8A0};
    EXPECT_EQ(lamps, 4 * 10);
    for (const int x : {20, 100, 180, 260}) {
        EXPECT_EQ(at(s, x, 36), Rgb{0x3A3A48}) << x;
        EXPECT_EQ(at(s, x + 2, 40), Rgb{0xF8E8A0}) << x;
    }
    EXPECT_EQ(at(s, 0, 0), Rgb{0x23283A}); // the joints meet at the corner
    EXPECT_EQ(at(s, 5, 118), Rgb{0x4A7EB4});
    EXPECT_EQ(at(s, 5, 125), Rgb{0x2C5A8C});
    // The last segment's poster fits: its frame ends at column 317.
    EXPECT_EQ(at(s, 317, 64), Rgb{0x12141E});
    EXPECT_NE(at(s, 318, 64), Rgb{0x12141E});
}

TEST(CityArtStrips, ClockWheelsStayInsideTheWall)
{
    const PixelSprite s = CityArt::clockWall(480, 240);
    // Replay the wheels' draws: centres left of 450, rows 50 to 180.
    ArtRandom random(91);
    int wheels = 0;
    for (int x = 40; x < 450; ++wheels) {
        const int r = random.below(23) + 22;
        const int cy = random.below(240 - 109) + 50;
        EXPECT_LT(x, 450);
        EXPECT_GE(cy, 50);
        EXPECT_LE(cy, 180);
        EXPECT_EQ(at(s, x, cy), Rgb{0x3A2A30}) << "hub at " << x << "," << cy;
        EXPECT_EQ(at(s, x + r, cy), Rgb{0x3A2A30}) << "rim at " << x + r;
        x += 2 * r + random.below(31) + 10;
    }
    EXPECT_GE(wheels, 3);
    // Teeth reach at most 49 rows from a centre: the top and bottom rows are brick.
    for (int x = 0; x < 480; ++x) {
        EXPECT_NE(at(s, x, 0), Rgb{0x3A2A30});
        EXPECT_NE(at(s, x, 239), Rgb{0x3A2A30});
    }
}

TEST(CityArtStrips, ClockBeamsFitTheirPeriod)
{
    for (const int period : {540, 600}) {
        const PixelSprite s = CityArt::clockBeams(period, 240);
        std::vector<int> beams;
        for (int x = 0; x < period; ++x)
            if (at(s, x, 0) == Rgb{0x2A1A14} && (x == 0 || at(s, x - 1, 0) == clear))
                beams.push_back(x);
        const std::vector<int> expected =
            period == 540 ? std::vector<int>{30, 210, 390} : std::vector<int>{30, 210, 390, 570};
        EXPECT_EQ(beams, expected);
        EXPECT_EQ(at(s, 31, 5), Rgb{0x3A2618});
        EXPECT_EQ(at(s, 28, 30), Rgb{0x6A5020}); // a band, two columns wider each side
        EXPECT_EQ(at(s, 41, 170), Rgb{0x6A5020});
        EXPECT_EQ(at(s, 27, 30), clear);
    }
    const PixelSprite wide = CityArt::clockBeams(600, 240);
    EXPECT_EQ(at(wide, 581, 100), Rgb{0x6A5020}); // the fourth beam's bands end at 581
    EXPECT_EQ(at(wide, 582, 100), clear);
}

TEST(CityArtStrips, CloudBankRestsOnItsBaseAndWrapsItsFirstPuff)
{
    const int period = 520, h = 240, base = 40;
    const Rgb cloud{0x2E2A48};
    const PixelSprite s = CityArt::cloudBank(period, h, 81, cloud.value, base);
    for (int y = h - base; y < h; ++y)
        for (int x = 0; x < period; ++x)
            ASSERT_EQ(at(s, x, y), cloud) << x << "," << y;
    EXPECT_EQ(colours(s), (std::set<Rgb>{clear, cloud}));

    // The first puff sits on column 0: its left half comes back at the right end.
    ArtRandom random(81);
    const int r = random.below(17) + 14;
    const int c = h - base - random.below(41);
    EXPECT_EQ(at(s, period - r, c), cloud);
    EXPECT_EQ(at(s, period - 1, c), cloud);
    EXPECT_EQ(at(s, r - 1, c), cloud);
    EXPECT_EQ(columnTop(s, 0), c - r + 1); // a puff's top row has no width
}

TEST(CityArtStrips, ShapesCutAtOneEndGoOnAtTheOther)
{
    // A level shows a strip again and again, its column 0 right after its
    // last column. In every level's cloud bank no puff is cut there: replayed
    // from the bank's draws, each puff's rows are cloud across the join.
    int banks = 0;
    for (const LevelBackdrop& backdrop : LevelArtCalls::backdrops()) {
        for (const StripCall& call : {backdrop.far, backdrop.near}) {
            if (call.art != StripArt::cloudBank)
                continue;
            ++banks;
            const PixelSprite s = LevelArtCalls::make(call);
            ArtRandom random{std::uint32_t(call.seed)};
            for (int x = 0;;) {
                const int r = random.below(17) + 14;
                const int c = s.h - call.base - random.below(41);
                for (int y = c - r; y <= std::min(c + r, s.h - 1); ++y) {
                    const int k = int(std::sqrt(double(r * r - (y - c) * (y - c))));
                    for (int i = x - k; i < x + k; ++i)
                        ASSERT_NE(at(s, (i + s.w) % s.w, y), clear)
                            << "seed " << call.seed << ": the puff at " << x << " at column " << i << ", row "
                            << y;
                }
                const int gap = random.below(21) + 24;
                if (x + gap >= s.w)
                    break;
                x += gap;
            }
        }
    }
    EXPECT_EQ(banks, 6);

    // The clock wall's first wheel sits 40 columns in, its rim 42 and its
    // teeth 47 out: both go on in the wall's last columns.
    const PixelSprite wall = CityArt::clockWall(480, 240);
    const Rgb iron{0x3A2A30};
    ArtRandom random(91);
    const int r = random.below(23) + 22;
    const int cy = random.below(240 - 109) + 50;
    ASSERT_EQ(r, 42);
    for (int x = 0; x <= 1; ++x)
        EXPECT_EQ(at(wall, 479 - x, cy), iron) << "rim at " << -1 - x;
    // Columns −47 to −43 lie past the rim: what iron they hold is teeth.
    int teeth = 0;
    for (int y = cy - r - 5; y <= cy + r + 5; ++y)
        for (int x = 480 - 7; x <= 480 - 3; ++x)
            teeth += at(wall, x, y) == iron;
    EXPECT_GT(teeth, 0);
}

TEST(CityArtStrips, MountainsAndTheVolcano)
{
    const PixelSprite mountains = CityArt::snowMountains(560, 240);
    EXPECT_EQ(columnTop(mountains, 0), 139);
    EXPECT_LE(std::abs(columnTop(mountains, 559) - 139), 2); // the repeat joins smoothly
    EXPECT_EQ(at(mountains, 0, 139), Rgb{0x9CB0D0});         // a shaded cap where (x & 6) is 0

    const PixelSprite volcano = CityArt::volcanoRidge(640, 240);
    const auto ridgeTop = [&](int x) {
        int y = 0;
        while (y < 240 && at(volcano, x, y) != Rgb{0x2A1E26})
            ++y;
        return y;
    };
    EXPECT_EQ(ridgeTop(320), 74); // the crater lowers the summit by 14
    for (int y = 50; y <= 55; ++y)
        for (int x = 314; x <= 321; ++x)
            EXPECT_EQ(at(volcano, x, y), Rgb{0x4A3A44}) << x << "," << y;
    EXPECT_EQ(ridgeTop(0), 200); // the slopes meet the ground at the edges
    EXPECT_EQ(at(volcano, 200, columnTop(volcano, 200)), Rgb{0xB8B0C8}); // ash on the upper slope
}

TEST(CityArtStrips, CaveIciclesHangAndSpikesStand)
{
    const PixelSprite s = CityArt::caveNear(420, 240);
    int top = 0, bottom = 0;
    for (int x = 0; x < 420; ++x) {
        top += at(s, x, 0) != clear;
        bottom += at(s, x, 239) != clear;
    }
    EXPECT_GT(top, 0);
    EXPECT_GT(bottom, 0);
    EXPECT_EQ(colours(s), (std::set<Rgb>{clear, Rgb{0x0A0E18}, Rgb{0x4C7CAC}}));
    EXPECT_GT(count(s, clear), 420 * 240 / 2);
}

TEST(CityArtStrips, WitchStripsNeedRoomForTheirCottagesAndTrees)
{
    EXPECT_EQ(count(CityArt::witchTrees(50, 240), clear), 50 * 240);
    const PixelSprite hills = CityArt::witchHills(50, 240);
    EXPECT_EQ(colours(hills), (std::set<Rgb>{clear, Rgb{0x2C1A48}})); // hills, no cottage
    EXPECT_GT(count(CityArt::witchHills(51, 240), Rgb{0xF8C860}), 0);
    EXPECT_GT(count(CityArt::witchTrees(51, 240), Rgb{0x140A24}), 0);
    // The hills follow the period's phase, so the repeat joins.
    const PixelSprite wide = CityArt::witchHills(520, 240);
    EXPECT_LE(std::abs(columnTop(wide, 0) - columnTop(wide, 519)), 2);
}

TEST(CityArtStrips, WallsFillTheirStripAndTheRestLeaveGaps)
{
    struct Case {
        const char* name;
        PixelSprite strip;
        bool wall;
    };
    const Case cases[]{
        {"metroWall", CityArt::metroWall(320, 240), true},
        {"factoryWall", CityArt::factoryWall(360, 240), true},
        {"museumWall", CityArt::museumWall(520, 240), true},
        {"clockWall", CityArt::clockWall(480, 240), true},
        {"caveWall", CityArt::caveWall(360, 240), true},
        {"metroPillars", CityArt::metroPillars(380, 240), false},
        {"factoryNear", CityArt::factoryNear(400, 240), false},
        {"clockBeams", CityArt::clockBeams(540, 240), false},
        {"skyline", CityArt::skyline(640, 240, false), false},
        {"siteSkyline", CityArt::siteSkyline(700, 240, false), false},
        {"towers", CityArt::towers(460, 240), false},
        {"snowPines", CityArt::snowPines(480, 240), false},
        {"iceFalls", CityArt::iceFalls(520, 240), false},
        {"ashRocks", CityArt::ashRocks(420, 240), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(count(c.strip, clear) == 0, c.wall) << c.name;
    EXPECT_EQ(colours(CityArt::factoryNear(400, 240)), (std::set<Rgb>{clear, Rgb{0x140E10}}));
    EXPECT_EQ(colours(CityArt::metroPillars(380, 240)), (std::set<Rgb>{clear, Rgb{0x12141E}, Rgb{0x2A3044}}));
}

TEST(CityArtStrips, FactoryPipesAndFurnacesKeepApart)
{
    const PixelSprite s = CityArt::factoryWall(360, 240);
    for (const int y : {46, 54, 150})
        EXPECT_EQ(at(s, 5, y), Rgb{0x6A5E64}) << y;
    for (const int y : {47, 49, 55, 57})
        EXPECT_EQ(at(s, 5, y), Rgb{0x4A4048}) << y;
    for (int y = 50; y <= 53; ++y)
        EXPECT_NE(at(s, 5, y), Rgb{0x4A4048}) << y; // a gap between the upper pipes
    EXPECT_EQ(at(s, 30, 45), Rgb{0x3A3038});        // a flange
    EXPECT_EQ(at(s, 40, 84), Rgb{0x120C0C});        // the first furnace's frame
    EXPECT_EQ(at(s, 55, 110), Rgb{0xF8A030});
    for (int x = 0; x < 360; ++x)
        EXPECT_NE(at(s, x, 118), Rgb{0x120C0C}) << x;
}
