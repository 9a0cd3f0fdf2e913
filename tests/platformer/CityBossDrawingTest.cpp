// The bosses' pictures: goldens per kind and state on a fixed seed, the
// flash, the wrecks' lifetimes, the plough's ice coat and the doctor's bar.

#include "platformer/game/CityGame.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cstdio>
#include <map>
#include <set>
#include <string>

namespace {

// Marks a pixel as not drawn. The helpers below cannot tell a boss pixel of exactly this value
// from the background.
constexpr PixelWord black = 0xFF000000u;

// A boss of a kind, awake, facing right at (100, 100) on an empty frame.
struct Sketch {
    // Each Sketch owns a whole game built from the same argument, so two fresh sketches start
    // alike and nothing drawn in one reaches another.
    CityGame game{0};
    Boss boss;

    explicit Sketch(int kind, int state = 0)
    {
        boss.kind = kind;
        boss.state = state;
        // Asked for only after kind is set, so that the maximum can depend on it.
        boss.hp = boss.maxHP();
        boss.x = 100;
        boss.y = 100;
        boss.lowY = 150;
        boss.dir = 1;
        boss.on = true;
        boss.beamY = 120;
        // A fixed clock keeps animated parts at the same point in every run. Tests that depend on
        // a blink set their own time.
        game.time = 1.234;
    }
    // Wipes the whole frame first, so a sketch can be changed and drawn again without traces of
    // the previous picture. The result refers to the game's own raster, and the next call
    // overwrites it.
    Raster& draw()
    {
        std::fill(game.raster.buf.begin(), game.raster.buf.end(), black);
        game.drawBoss(boss);
        return game.raster;
    }
    // Pixels are stored row by row and the position is not checked. A column past the right edge
    // would read from the next row.
    PixelWord at(int x, int y) const { return game.raster.buf[std::size_t(y * Raster::w + x)]; }
};

// Mixes each word in before multiplying, so the order of the pixels counts as well as their
// values, and overflow simply wraps. Changing either constant makes every golden below invalid.
std::uint64_t checksum(const Raster& raster)
{
    std::uint64_t h = 1469598103934665603ull;
    for (const PixelWord p : raster.buf) {
        h ^= p;
        h *= 1099511628211ull;
    }
    return h;
}

bool blank(const Raster& raster)
{
    return std::all_of(raster.buf.begin(), raster.buf.end(), [](PixelWord p) { return p == black; });
}

// The set of colours drawn, without the background, so that a test can subtract the colours it
// permits.
QSet<PixelWord> colours(const Raster& raster)
{
    QSet<PixelWord> out;
    for (const PixelWord p : raster.buf)
        if (p != black)
            out.insert(p);
    return out;
}

// What each kind looks like in each state, flashing, facing left and as a
// wreck. A picture changed on purpose: look at the boss sheet, then copy the
// lines the failing test prints.
const std::map<std::string, std::uint64_t>& goldens()
{
    // Ten kinds with eight variants each, keyed as kind, slash, variant. Equal sums mean equal
    // pictures: kinds 1 and 9 flash and lie wrecked alike, and kinds 4 and 5 look the same facing
    // left as in s0.
    static const std::map<std::string, std::uint64_t> table{
        // clang-format off
        {"0/s0", 0x577e9fd7da2167cdull},
        {"0/s1", 0x4e7d2db7f3727efdull},
        {"0/s2", 0xcf0b5208df1d9059ull},
        {"0/s3", 0x577e9fd7da2167cdull},
        {"0/flash", 0x07f4ee2214dfc079ull},
        {"0/left", 0xe23741cbfc875a05ull},
        {"0/wreck1", 0x1c2965f58c61b2c3ull},
        {"0/phase3", 0x577e9fd7da2167cdull},
        {"1/s0", 0xc516729d1ff96573ull},
        {"1/s1", 0xdbf4898d62a81943ull},
        {"1/s2", 0xc516729d1ff96573ull},
        {"1/s3", 0xc516729d1ff96573ull},
        {"1/flash", 0xafb48509498feb03ull},
        {"1/left", 0x0f57130a55e12273ull},
        {"1/wreck1", 0xf7a672ca9efb0b03ull},
        {"1/phase3", 0xc516729d1ff96573ull},
        {"2/s0", 0xaedd2981b1f4e31full},
        {"2/s1", 0x5ca87344dc4a6b0bull},
        {"2/s2", 0xb67eca6b7d2d923full},
        {"2/s3", 0xaedd2981b1f4e31full},
        {"2/flash", 0x9bc8924f07da2e43ull},
        {"2/left", 0x519be9d30a866e9full},
        {"2/wreck1", 0x7e35f64405cbc437ull},
        {"2/phase3", 0xe6bd51154fc5423aull},
        {"3/s0", 0x93d50d65f6d358fbull},
        {"3/s1", 0x758ecb7e9640fa0bull},
        {"3/s2", 0x2c6e032a0fe0f22bull},
        {"3/s3", 0x77d621998f5ed019ull},
        {"3/flash", 0x9c160778538fe28bull},
        {"3/left", 0x83f955f751af604bull},
        {"3/wreck1", 0xd610ec6988539df3ull},
        {"3/phase3", 0x93d50d65f6d358fbull},
        {"4/s0", 0x6e4ffd16c62761c5ull},
        {"4/s1", 0x828f579adcb4836dull},
        {"4/s2", 0x314ac7c855e419edull},
        {"4/s3", 0xb09e598e942c8c2dull},
        {"4/flash", 0x7ffee09f89f9a8d3ull},
        {"4/left", 0x6e4ffd16c62761c5ull},
        {"4/wreck1", 0x1d1549670af64513ull},
        {"4/phase3", 0x6e4ffd16c62761c5ull},
        {"5/s0", 0x281980c8798e60efull},
        {"5/s1", 0xbb98d566290d9ae3ull},
        {"5/s2", 0x281980c8798e60efull},
        {"5/s3", 0x72735a5ef3796e07ull},
        {"5/flash", 0x5826caec17678b1bull},
        {"5/left", 0x281980c8798e60efull},
        {"5/wreck1", 0xf02f1e2a70a9841bull},
        {"5/phase3", 0xe53603b2e4c5e81dull},
        {"6/s0", 0x660588513b14d4dbull},
        {"6/s1", 0xa2ecb1cdaa9aacfbull},
        {"6/s2", 0xce3fc5aa6e9c27dbull},
        {"6/s3", 0xe5e0d8d438695f7full},
        {"6/flash", 0xf88cf76234e6f2c3ull},
        {"6/left", 0xa9fb6504569565fbull},
        {"6/wreck1", 0xf09f098047043503ull},
        {"6/phase3", 0x660588513b14d4dbull},
        {"7/s0", 0x39074748ad05607dull},
        {"7/s1", 0xf9d7a7a755eb3c51ull},
        {"7/s2", 0x39074748ad05607dull},
        {"7/s3", 0x80ac65a32566826dull},
        {"7/flash", 0x498ff1b4b933144bull},
        {"7/left", 0x2dcfd50c7750240dull},
        {"7/wreck1", 0xfa6d8db8f1eb5563ull},
        {"7/phase3", 0x39074748ad05607dull},
        {"8/s0", 0xeeda548b520b3a53ull},
        {"8/s1", 0xc1327fcbd02913a3ull},
        {"8/s2", 0x3c198d7ad44c6e53ull},
        {"8/s3", 0xab7b2457d1684b63ull},
        {"8/flash", 0xc20e38c5976611e3ull},
        {"8/left", 0x2efb241b694726c3ull},
        {"8/wreck1", 0x330103c5c2639ae3ull},
        {"8/phase3", 0x4b23d8a9a49b56ddull},
        {"9/s0", 0x9b1bc5d42e3379c3ull},
        {"9/s1", 0xf0ae49ff302ece13ull},
        {"9/s2", 0x9b1bc5d42e3379c3ull},
        {"9/s3", 0xdea5a50a751713c3ull},
        {"9/flash", 0xafb48509498feb03ull},
        {"9/left", 0xb39b329a59ed8bc3ull},
        {"9/wreck1", 0xf7a672ca9efb0b03ull},
        {"9/phase3", 0x9b1bc5d42e3379c3ull},
        // clang-format on
    };
    return table;
}

} // namespace

TEST(CityBossDrawing, EveryKindInEveryStateMatchesItsGolden)
{
    std::string printed;
    int failures = 0;
    for (int kind = 0; kind <= 9; ++kind) {
        for (const char* variant : {"s0", "s1", "s2", "s3", "flash", "left", "wreck1", "phase3"}) {
            // A fresh sketch for every variant, so that no setting carries over from the one
            // before.
            Sketch s(kind);
            const std::string v = variant;
            // Only s0 to s3 begin with this letter, and the digit after it is the state.
            if (v[0] == 's')
                s.boss.state = v[1] - '0';
            if (v == "flash")
                s.boss.flash = 0.2;
            if (v == "left")
                s.boss.dir = -1;
            // Here on stays true, unlike in the test of the wrecks' lifetimes, which clears it.
            if (v == "wreck1") {
                s.boss.dead = true;
                s.boss.deathT = 1;
            }
            // Sets every extra at once, whatever the kind. Only kinds 2, 5 and 8 then differ from
            // their s0 picture; the others keep the same sum.
            if (v == "phase3") {
                s.boss.phase = 3;
                s.boss.beamPhase = 2;
                s.boss.laserT = 0.3;
                s.boss.laserX = 130;
                s.boss.gold = true;
                s.boss.armor = 0.5;
            }
            const std::uint64_t sum = checksum(s.draw());
            const std::string name = std::to_string(kind) + "/" + v;
            // The longest line has 37 characters and a terminating zero, well within the buffer.
            char line[96];
            std::snprintf(line, sizeof line, "{\"%s\", 0x%016llxull},\n", name.c_str(), (unsigned long long)sum);
            // Lines are collected for matching pictures too, so a failure prints the complete
            // table.
            printed += line;
            const auto it = goldens().find(name);
            // A name missing from the table counts as a failure, so a new variant shows up with
            // its sum ready to copy.
            if (it == goldens().end() || it->second != sum)
                ++failures;
        }
    }
    EXPECT_EQ(failures, 0) << "new goldens:\n" << printed;
}

TEST(CityBossDrawing, AHitTurnsTheWholeBodyWhiteButPipsStreaksAndSmokeKeepTheirColours)
{
    const QSet<PixelWord> allowed{Pixel::fromRgb(0xFAFAFA), Pixel::fromRgb(0xF05050), Pixel::fromRgb(0x3A3A48),
                                  Pixel::fromRgb(0xC8C8DC), Pixel::fromRgb(0x8CC4EC)};
    // Kind 2 is left out because its white comes and goes with the clock, as the next test checks.
    for (const int kind : {0, 1, 3, 4, 6, 7, 8, 9}) {
        Sketch s(kind, 1);
        s.game.time = 1.05; // no spark zig-zag, no blinking lamp
        s.boss.flash = 0.3;
        const QSet<PixelWord> seen = colours(s.draw());
        // Needed beside the check below, which an empty picture would pass.
        EXPECT_TRUE(seen.contains(Pixel::fromRgb(0xFAFAFA))) << kind;
        EXPECT_TRUE((seen - allowed).isEmpty()) << "kind " << kind << " keeps a colour of its own";
    }
}

TEST(CityBossDrawing, TheDoctorTurnsWhiteOnlyOnEveryOtherTwentiethOfASecond)
{
    // Counted in twentieths of a second, these times are 20, 21 and 22: white shows on the even
    // ones.
    for (const auto& [time, white] : std::vector<std::pair<double, bool>>{{1.0, true}, {1.05, false}, {1.1, true}}) {
        Sketch plain(2), hit(2);
        plain.game.time = hit.game.time = time;
        hit.boss.flash = 0.3;
        const std::vector<PixelWord> own = plain.draw().buf;
        // The two sketches differ only in flash, so any difference between the frames comes from
        // the hit.
        EXPECT_EQ(hit.draw().buf != own, white) << time;
    }
}

TEST(CityBossDrawing, WrecksLastAsLongAsTheirKindSays)
{
    struct Case {
        int kind;
        double deathT;
        bool shown;
    };
    // Kinds 0, 3, 6, 7 and 8 are gone by 31 seconds, while 1, 2 and 9 still lie there. Kind 4
    // vanishes at exactly 2, and kind 5 somewhere after 2.8 and no later than 3.
    const Case cases[] = {
        {0, 1, true},  {0, 31, false}, {3, 1, true},  {3, 31, false}, {6, 1, true},   {6, 31, false},
        {7, 1, true},  {7, 31, false}, {8, 1, true},  {8, 31, false}, {1, 31, true},  {9, 500, true},
        {2, 31, true}, {4, 1.9, true}, {4, 2, false}, {5, 2.8, true}, {5, 3.0, false},
    };
    for (const Case& c : cases) {
        Sketch s(c.kind);
        s.boss.dead = true;
        // A wreck has to be drawn even though the boss is no longer on.
        s.boss.on = false;
        s.boss.deathT = c.deathT;
        EXPECT_EQ(!blank(s.draw()), c.shown) << "kind " << c.kind << " at " << c.deathT;
    }
}

TEST(CityBossDrawing, ThePloughsIceCoatMeltsFromTheMiddle)
{
    Sketch s(8);
    s.boss.armor = 0.5;
    s.draw();
    const PixelWord ice = Pixel::fromRgb(0x8CC4EC), hull = Pixel::fromRgb(0x2E6AB0);
    // Half the armour leaves ice towards both ends, at columns 104, 109, 134 and 139, and bare
    // hull between them at 115, 120 and 125.
    for (const int sx : {3, 8, 33, 38})
        EXPECT_EQ(s.at(100 + sx + 1, 120), ice) << sx;
    for (const int x : {15, 20, 25})
        EXPECT_EQ(s.at(100 + x, 120), hull) << x;
    // The bar over the pips: 31 pixels for half the coat.
    EXPECT_EQ(s.at(100 + 4 + 30, 96), ice);
    // The bar starts at column 104, so its 31 pixels end at 134 and column 135 must be something
    // else.
    EXPECT_NE(s.at(100 + 4 + 31, 96), ice);

    // The armour is still 0.5 here, so only the flash can have removed the ice.
    s.boss.flash = 0.1; // no coat while the hit shows
    s.draw();
    EXPECT_NE(s.at(104, 120), ice);
}

TEST(CityBossDrawing, TheDoctorDrawsItsOwnBarAtTheTopWhileTheFightRuns)
{
    Sketch s(2);
    s.boss.hp = 6;
    s.boss.phase = 2;
    s.draw();
    EXPECT_EQ(s.at(273, 3), Pixel::fromRgb(0x1A1428));
    // Six hit points in phase 2 fill 60 pixels, columns 274 to 333, and 334 is dark again. The bar
    // has a fixed place in the frame, far from the boss at (100, 100).
    EXPECT_EQ(s.at(274, 4), Pixel::fromRgb(0xF08030));
    EXPECT_EQ(s.at(333, 4), Pixel::fromRgb(0xF08030));
    EXPECT_EQ(s.at(334, 4), Pixel::fromRgb(0x1A1428));
    s.boss.on = false;
    s.draw();
    // The frame colour is not pure black, so this shows that the bar is gone and not merely empty.
    EXPECT_EQ(s.at(273, 3), black);
}

TEST(CityBossDrawing, FacingLeftMirrorsTheCabButNotTheChassisOrThePips)
{
    Sketch right(0), left(0);
    left.boss.dir = -1;
    right.draw();
    left.draw();
    // Covers 48 columns from the boss's left edge, on one row through the chassis and one above
    // the body.
    for (int x = 100; x < 148; ++x) {
        EXPECT_EQ(right.at(x, 130), left.at(x, 130)) << x; // chassis outline
        EXPECT_EQ(right.at(x, 93), left.at(x, 93)) << x;   // pips
    }
    // Both probes lie two pixels inside the window: 100 + 8 + 2 is 110, and 100 + 20 + 2 is 122.
    EXPECT_EQ(right.at(110, 105), Pixel::fromRgb(0x284878)); // cab window at 8 …
    EXPECT_EQ(left.at(122, 105), Pixel::fromRgb(0x284878));  // … or at 20
    // Without this, a cab with windows in both places would pass.
    EXPECT_NE(left.at(110, 105), Pixel::fromRgb(0x284878));
}

TEST(CityBossDrawing, TheStarVacuumsBeamCrossesTheFrameLeftOfItsMuzzle)
{
    Sketch s(5);
    s.boss.beamPhase = 2;
    // Moved right so that the beam has a long way to run to column 0. Its row, 120, is the beamY
    // set by Sketch.
    s.boss.x = 300;
    s.draw();
    const PixelWord core = Pixel::fromRgb(0xFFFCE0);
    EXPECT_EQ(s.at(0, 120), core);
    EXPECT_EQ(s.at(305, 120), core);
    // Three rows above the core the beam has a different colour, its edge.
    EXPECT_EQ(s.at(0, 117), Pixel::fromRgb(0xF05090));
}

TEST(CityBossDrawing, TheTrembleDrawsFromTheDrawingsOwnChanceNeverTheGames)
{
    // Two generators with the same seed: one is handed to the game, the other is left alone for
    // comparison.
    SeededRandom played(9), untouched(9);
    Sketch s(0, 1);
    s.game.random = &played;
    std::set<std::uint64_t> pictures;
    // Draws the same sketch repeatedly, so the drawing's own chance moves on between pictures. The
    // set keeps one sum for each distinct picture.
    for (int i = 0; i < 30; ++i)
        pictures.insert(checksum(s.draw()));
    EXPECT_EQ(pictures.size(), 3u); // −1, 0 and +1
    // Had drawing taken even one number from the game's generator, the two would be out of step
    // here.
    EXPECT_EQ(played.unit(), untouched.unit());

    // Takes two new sketches, because a second draw of the same one could tremble differently.
    Sketch again(0, 1);
    Sketch same(0, 1);
    EXPECT_EQ(checksum(again.draw()), checksum(same.draw())); // a fixed seed draws the same
}
