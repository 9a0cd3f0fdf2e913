#include "ArtProbe.h"

#include "platformer/art/CityArt.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The gradient's eight bands start at rows 0, 30, 60, … 210 at h = 240; the
// last row alone has the end colour.
constexpr int bandStart[]{0, 30, 60, 90, 120, 150, 180, 210};

} // namespace

TEST(CityArtSkies, GradientsStepThroughEightBands)
{
    const PixelSprite sky = CityArt::sky(400, 240);
    constexpr std::uint32_t steps[]{0x0C0C28, 0x120F2E, 0x191335, 0x1F163B,
                                    0x261A42, 0x2C1D48, 0x33214F, 0x392455};
    for (int band = 0; band < 8; ++band) {
        const int first = bandStart[band], last = band < 7 ? bandStart[band + 1] - 1 : 238;
        EXPECT_EQ(rowColour(sky, first), Rgb{steps[band]}) << "row " << first;
        EXPECT_EQ(rowColour(sky, last), Rgb{steps[band]}) << "row " << last;
    }

    struct Case {
        const char* name;
        PixelSprite sky;
        Rgb top, lastBand, bottom;
    };
    const Case cases[]{
        {"sky", sky, Rgb{0x0C0C28}, Rgb{0x392455}, Rgb{0x40285C}},
        {"winterSky", CityArt::winterSky(400, 240), Rgb{0x080E24}, Rgb{0x24395F}, Rgb{0x284068}},
        {"volcanoSky", CityArt::volcanoSky(400, 240), Rgb{0x10080E}, Rgb{0x3F1B1F}, Rgb{0x461E22}},
        {"witchSky", CityArt::witchSky(400, 240), Rgb{0x140A2C}, Rgb{0x532760}, Rgb{0x5C2C68}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rowColour(c.sky, 0), c.top) << c.name;
        EXPECT_EQ(rowColour(c.sky, 238), c.lastBand) << c.name;
        EXPECT_EQ(rowColour(c.sky, 239), c.bottom) << c.name;
    }
}

TEST(CityArtSkies, CityNightHasItsMoonAndKeepsStarsHigh)
{
    const PixelSprite sky = CityArt::sky(400, 240);
    for (int y = 30; y <= 59; ++y)
        EXPECT_EQ(rowColour(sky, y), Rgb{0x120F2E}) << y;
    for (int x = 0; x < 400; ++x)
        ASSERT_EQ(at(sky, x, 239), Rgb{0x40285C}) << x;
    EXPECT_EQ(at(sky, 330, 38), Rgb{0xF8F0C8}); // the moon's centre
    EXPECT_EQ(at(sky, 325, 41), Rgb{0xD8D0A8}); // a crater
    EXPECT_EQ(at(sky, 317, 38), Rgb{0xF8F0C8}); // its rim, 13 pixels out
    EXPECT_NE(at(sky, 316, 38), Rgb{0xF8F0C8});

    // A moon past the edge is cut off, not wrapped.
    const PixelSprite narrow = CityArt::sky(70, 240); // centre at column 0
    EXPECT_EQ(at(narrow, 0, 38), Rgb{0xF8F0C8});
    const auto moon = [](const PixelSprite& s) { return count(s, Rgb{0xF8F0C8}) + count(s, Rgb{0xD8D0A8}); };
    EXPECT_EQ(moon(sky), 529);               // every point within 13 of the centre
    EXPECT_EQ(moon(narrow), (529 + 27) / 2); // the half right of column 0, and that column
}

TEST(CityArtSkies, StarsNeverFallBelowTheirRows)
{
    struct Case {
        const char* name;
        PixelSprite sky;
        int lastRow;
        Rgb bright, dim;
    };
    const Case cases[]{
        {"sky", CityArt::sky(400, 240), 160, Rgb{0xFCFCFC}, Rgb{0x9C9CD8}},
        {"highSky", CityArt::highSky(400, 240), 160, Rgb{0xFCFCFC}, Rgb{0x9C9CD8}},
        {"harborSky", CityArt::harborSky(400, 240), 120, Rgb{0xFCFCFC}, Rgb{0x8C9CD8}},
        {"witchSky", CityArt::witchSky(400, 240), 120, Rgb{0xFCFCFC}, Rgb{0xB49CE0}},
        {"winterSky", CityArt::winterSky(400, 240), 160, Rgb{0xFCFCFC}, Rgb{0xA8C8F0}},
    };
    for (const Case& c : cases) {
        int above = 0;
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 400; ++x) {
                const bool star = at(c.sky, x, y) == c.bright || at(c.sky, x, y) == c.dim;
                if (y > c.lastRow) {
                    ASSERT_FALSE(star) << c.name << " at " << x << "," << y;
                }
                above += star;
            }
        }
        EXPECT_GT(above, 30) << c.name;
    }
    // The volcano's sparks glow over the whole height.
    const PixelSprite volcano = CityArt::volcanoSky(400, 240);
    int low = 0;
    for (int y = 161; y < 240; ++y)
        for (int x = 0; x < 400; ++x)
            low += at(volcano, x, y) == Rgb{0x8C6A6A} || at(volcano, x, y) == Rgb{0x5A4048};
    EXPECT_GT(low, 0);
}

TEST(CityArtSkies, BandSkiesShorterThanTheirTableShowItsFirstColours)
{
    // Five rows of the nine-colour sunset: one row a band; its sun and clouds
    // lie below the sky's edge.
    const PixelSprite sunset = CityArt::sunsetSky(400, 5);
    constexpr std::uint32_t sunsetBands[]{0x2A1840, 0x3A1E52, 0x4E2460, 0x6A2C66, 0x8C3864};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 400; ++x)
            ASSERT_EQ(at(sunset, x, y), Rgb{sunsetBands[y]}) << x << "," << y;

    const PixelSprite high = CityArt::highSky(400, 4);
    constexpr std::uint32_t highBands[]{0x0C0A1E, 0x120E2A, 0x1A1238, 0x241646};
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(rowColour(high, y), Rgb{highBands[y]}) << y;

    // With 240 rows and six colours each band is 40 rows.
    const PixelSprite harbor = CityArt::harborSky(400, 240);
    EXPECT_EQ(rowColour(harbor, 199), Rgb{0x1A2C52});
    EXPECT_EQ(rowColour(harbor, 200), Rgb{0x1E345C});
    EXPECT_EQ(rowColour(harbor, 239), Rgb{0x1E345C});
}

TEST(CityArtSkies, SunsetSunIsStripedBelowItsMiddle)
{
    const PixelSprite s = CityArt::sunsetSky(400, 240);
    // The sun's centre is (290, 170).
    EXPECT_EQ(at(s, 290, 159), Rgb{0xFCE8A0}); // dy −11: the pale top
    EXPECT_EQ(at(s, 290, 160), Rgb{0xF8C870});
    EXPECT_EQ(at(s, 290, 175), Rgb{0xF8C870}); // dy 5
    EXPECT_NE(at(s, 290, 176), Rgb{0xF8C870}); // dy 6 and 7: a gap
    EXPECT_NE(at(s, 290, 177), Rgb{0xF8C870});
    EXPECT_EQ(at(s, 290, 178), Rgb{0xF8C870});
    EXPECT_EQ(at(s, 290, 199), Rgb{0xF8C870});      // dy 29, the last stripe
    EXPECT_GT(count(s, Rgb{0x9C4A6E}), 9 * 2 * 20); // nine cloud bars
}

TEST(CityArtSkies, StormStreaksLieOnTheSamePixelsInBothVariants)
{
    const PixelSprite plain = CityArt::stormSky(400, 240, false);
    const PixelSprite flash = CityArt::stormSky(400, 240, true);
    constexpr std::uint32_t plainBands[]{0x140A18, 0x1E0E22, 0x2A1228, 0x38162E, 0x461A30, 0x541E32};
    constexpr std::uint32_t flashBands[]{0x8C88B8, 0x9C94C0, 0xACA0C8, 0xB8A8CC, 0xC4B0D0, 0xD0B8D4};
    int streaks = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 400; ++x) {
            const bool inPlain = at(plain, x, y) != Rgb{plainBands[y / 40]};
            const bool inFlash = at(flash, x, y) != Rgb{flashBands[y / 40]};
            ASSERT_EQ(inPlain, inFlash) << x << "," << y;
            streaks += inPlain;
        }
    }
    EXPECT_GT(streaks, 14 * 4 * 40);
    EXPECT_EQ(colours(flash).count(Rgb{0x6C6894}), 1u);
    EXPECT_EQ(colours(flash).count(Rgb{0x7C76A0}), 1u);
}

TEST(CityArtSkies, AuroraIsACheckeredCurtain)
{
    const PixelSprite s = CityArt::winterSky(400, 240);
    for (const Rgb ribbon : {Rgb{0x3CC88C}, Rgb{0x6C8CE0}}) {
        int painted = 0;
        for (int x = 0; x < 400; ++x) {
            for (int y = 0; y + 1 < 240; ++y) {
                ASSERT_FALSE(at(s, x, y) == ribbon && at(s, x, y + 1) == ribbon) << x << "," << y;
                painted += at(s, x, y) == ribbon;
            }
        }
        EXPECT_GT(painted, 400 * 2) << ribbon;
    }
    // The first ribbon at column 0: top int(sin 1 × 10) + 34 = 42, eleven rows long.
    EXPECT_EQ(at(s, 0, 42), Rgb{0x3CC88C});
    EXPECT_NE(at(s, 0, 43), Rgb{0x3CC88C});
    EXPECT_EQ(at(s, 0, 44), Rgb{0x3CC88C});
}

TEST(CityArtSkies, MoonsOfTheHarbourAndTheWitch)
{
    const PixelSprite harbor = CityArt::harborSky(400, 240);
    EXPECT_EQ(at(harbor, 80, 40), Rgb{0xF8F0C8}); // in the crescent
    EXPECT_NE(at(harbor, 66, 40), Rgb{0xF8F0C8}); // in the bite
    EXPECT_LT(count(harbor, Rgb{0xF8F0C8}), 200);

    const PixelSprite witch = CityArt::witchSky(400, 240);
    EXPECT_EQ(at(witch, 92, 52), Rgb{0xF8E088});
    EXPECT_EQ(at(witch, 116, 52), Rgb{0xF0C860}); // the darker rim
    EXPECT_EQ(at(witch, 84, 56), Rgb{0xE0B850});  // a crater
    // Whole at 400 columns; cut at the right below 117.
    const PixelSprite narrow = CityArt::witchSky(100, 240);
    EXPECT_EQ(at(narrow, 99, 52), Rgb{0xF8E088});
    int moon = 0, cut = 0;
    for (const Rgb c : {Rgb{0xF8E088}, Rgb{0xF0C860}, Rgb{0xE0B850}}) {
        moon += count(witch, c);
        cut += count(narrow, c);
    }
    EXPECT_LT(cut, moon);
}

TEST(CityArtSkies, AOneRowGradientTakesItsTopColour)
{
    // The gradient divides by h − 1: with one row that is 0 / 0, so the one
    // row counts as the first step.
    const PixelSprite s = CityArt::volcanoSky(400, 1);
    EXPECT_EQ(rowColour(s, 0), Rgb{0x10080E});
}
