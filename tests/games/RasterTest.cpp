/*
 * Draws on fresh black frames of 400 × 240 and compares the result with expected points or single
 * words. The helpers turn a frame into the set of points that are no longer black, so a stray
 * pixel anywhere fails a test just as a missing one does. Words have alpha on top, then blue,
 * green and red. Most cases sit on the frame's edges, where a wrong clip would write into a
 * neighbouring row or outside the buffer.
 */
#include "games/pixel/Raster.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr PixelWord black = 0xFF000000u;
constexpr PixelWord red = 0xFF0000FFu;
constexpr PixelWord blue = 0xFFFF0000u;

PixelWord at(const Raster& r, int x, int y)
{
    // Rows follow each other without gaps. The index is not checked, so x and y must lie inside
    // the frame.
    return r.buf[std::size_t(y) * Raster::w + std::size_t(x)];
}

// The frame positions that differ from opaque black.
std::set<std::pair<int, int>> painted(const Raster& r)
{
    // Black drawn on purpose does not show up here, so tests that use this set draw in other
    // colours.
    std::set<std::pair<int, int>> points;
    for (int y = 0; y < Raster::h; ++y)
        for (int x = 0; x < Raster::w; ++x)
            if (at(r, x, y) != black)
                points.insert({x, y});
    return points;
}

// Both corners are included, unlike rect(), which takes a width and a height: block(0, 230, 4,
// 239) is 5 × 10 points.
std::set<std::pair<int, int>> block(int x0, int y0, int x1, int y1)
{
    std::set<std::pair<int, int>> points;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            points.insert({x, y});
    return points;
}

} // namespace

TEST(Raster, StartsOpaqueBlack)
{
    const Raster r;
    EXPECT_EQ(r.buf.size(), 96000u);
    EXPECT_TRUE(painted(r).empty());
}

TEST(Raster, RectAndPixelClipToTheFrame)
{
    struct Case {
        int x, y, w, h;
        std::set<std::pair<int, int>> expected;
    };
    // In the first case columns −5 ..< 5 leave 0 to 4 and rows 230 ..< 250 leave 230 to 239.
    const std::vector<Case> cases{
        {-5, 230, 10, 20, block(0, 230, 4, 239)},
        {400, 0, 5, 5, {}},
        {10, 10, 0, 5, {}},
        {398, -3, 10, 5, block(398, 0, 399, 1)},
        {2, 3, 2, 1, {{2, 3}, {3, 3}}},
    };
    for (const Case& c : cases) {
        Raster r;
        r.rect(c.x, c.y, c.w, c.h, red);
        EXPECT_EQ(painted(r), c.expected) << c.x << "," << c.y << " " << c.w << "×" << c.h;
    }

    Raster r;
    // Each coordinate needs its own check: (400, 0) has index 400, which is inside the buffer but
    // belongs to (0, 1).
    for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {400, 0}, {0, -1}, {0, 240}, {399, 239}})
        r.pixel(x, y, red);
    EXPECT_EQ(painted(r), (std::set<std::pair<int, int>>{{399, 239}}));
}

TEST(Raster, BlitSkipsTransparentPixelsFlipsAndTints)
{
    PixelSprite sprite(3, 1);
    sprite.data = {red, 0, blue};

    Raster plain;
    plain.blit(sprite, 10, 5);
    EXPECT_EQ(at(plain, 10, 5), red);
    EXPECT_EQ(at(plain, 11, 5), black);
    EXPECT_EQ(at(plain, 12, 5), blue);

    // Flipped at the right edge: column 398 takes the last source pixel, 399's source is empty.
    Raster edge;
    edge.blit(sprite, 398, 0, true);
    EXPECT_EQ(at(edge, 398, 0), blue);
    EXPECT_EQ(at(edge, 399, 0), black);
    EXPECT_EQ(painted(edge).size(), 1u);

    // Clipped at the left edge, the visible part keeps its source columns.
    Raster left;
    left.blit(sprite, -2, 239);
    // Frame column 0 shows source column 0 − (−2) = 2, the blue one.
    EXPECT_EQ(at(left, 0, 239), blue);
    EXPECT_EQ(painted(left).size(), 1u);

    Raster tinted;
    // The tint replaces the colour of both opaque pixels alike, and the hole between them stays a
    // hole.
    tinted.blit(sprite, 0, 0, false, 0xFF00FF00u);
    EXPECT_EQ(at(tinted, 0, 0), 0xFF00FF00u);
    EXPECT_EQ(at(tinted, 1, 0), black);
    EXPECT_EQ(at(tinted, 2, 0), 0xFF00FF00u);
}

TEST(Raster, BlitWrapRepeatsEverySpriteWidthAndScrolls)
{
    // A 100-wide strip with one opaque run at columns 10 ..< 20 on row 0.
    PixelSprite strip(100, 1);
    strip.fill(10, 0, 10, 1, red);
    const PixelSpans spans = strip.makeSpans();

    const auto columns = [&](int offset) {
        Raster r;
        r.blitWrap(strip, spans, offset);
        std::set<int> xs;
        for (auto [x, y] : painted(r))
            xs.insert(x);
        return xs;
    };
    std::set<int> atZero;
    // The strip repeats every 100 columns, so its run appears at 10, 110, 210 and 310.
    for (int start = 10; start < 400; start += 100)
        for (int x = start; x < start + 10; ++x)
            atZero.insert(x);
    EXPECT_EQ(columns(0), atZero);

    // Offset 250 is offset 50: every run starts 50 further left, the first one cut at 0.
    std::set<int> atFifty;
    // The copy starting at −40 ends before column 0 and adds nothing; the visible runs start at
    // 60, 160, 260 and 360.
    for (int start = -40; start < 400; start += 100)
        for (int x = std::max(start, 0); x < std::min(start + 10, 400); ++x)
            atFifty.insert(x);
    EXPECT_EQ(columns(250), atFifty);
    EXPECT_EQ(columns(50), atFifty);
    // A negative offset has to wrap upwards, −50 + 100 = 50, whereas % in C++ would keep the sign.
    EXPECT_EQ(columns(-50), atFifty);
    EXPECT_EQ(columns(150), atFifty);

    Raster none;
    // A width of zero gives no period to repeat by, so the call has to leave the frame alone.
    none.blitWrap(PixelSprite(0, 1), {{}}, 3);
    EXPECT_TRUE(painted(none).empty());
}

TEST(Raster, BlitSpansCopiesOnlyRowsAndColumnsInsideTheFrame)
{
    PixelSprite sprite(4, 3);
    sprite.fill(0, 0, 4, 3, blue);
    // The hole splits row 1 into two runs, 0 ..< 1 and 2 ..< 4.
    sprite.set(1, 1, 0);
    const PixelSpans spans = sprite.makeSpans();

    Raster r;
    r.blitSpans(sprite, spans, 397, 238);
    std::set<std::pair<int, int>> corner = block(397, 238, 399, 239);
    // The hole at sprite (1, 1) lands on (397 + 1, 238 + 1).
    corner.erase({398, 239});
    EXPECT_EQ(painted(r), corner);

    Raster gap;
    gap.blitSpans(sprite, spans, 10, -1);
    std::set<std::pair<int, int>> expected = block(10, 0, 13, 1);
    // Sprite row 0 falls above the frame, so row 1 with its hole is drawn on frame row 0.
    expected.erase({11, 0});
    EXPECT_EQ(painted(gap), expected);

    Raster right;
    right.blitSpans(sprite, spans, 400, 0);
    EXPECT_TRUE(painted(right).empty());
}

TEST(Raster, LineWalksBresenhamAndSkipsPointsOutside)
{
    Raster r;
    r.line(0, 0, 3, 1, red);
    EXPECT_EQ(painted(r), (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));

    Raster clipped;
    clipped.line(-10, 5, 10, 5, red);
    EXPECT_EQ(painted(clipped), block(0, 5, 10, 5));

    Raster backwards;
    backwards.line(5, 5, 5, 2, red);
    EXPECT_EQ(painted(backwards), block(5, 2, 5, 5));

    // A walk far outside the frame stops after 2000 points.
    Raster far;
    // 2000 points from −3000 reach only −1001, so the part of the line inside the frame is not
    // drawn either.
    far.line(-3000, 0, 399, 0, red);
    EXPECT_TRUE(painted(far).empty());
}

TEST(Raster, LightenHalvesAndAddsWithoutBlending)
{
    Raster r;
    r.rect(0, 7, 400, 1, 0xFF404040u);
    // Row 7, columns −5 to 2 with both ends included. Each channel is halved and the addend's
    // added: 0x40 / 2 + 0x30 = 0x50, and 0x20 + 0x78 = 0x98 in the low byte.
    r.lighten(7, -5, 2, 0x303078u);
    EXPECT_EQ(at(r, 0, 7), 0xFF505098u);
    EXPECT_EQ(at(r, 2, 7), 0xFF505098u);
    EXPECT_EQ(at(r, 3, 7), 0xFF404040u);

    Raster outside;
    // A row below the frame, a start past the right edge and a range that ends before it starts
    // all draw nothing.
    outside.lighten(240, 0, 10, 0x303078u);
    outside.lighten(3, 400, 410, 0x303078u);
    outside.lighten(3, 5, 4, 0x303078u);
    EXPECT_TRUE(painted(outside).empty());
}

TEST(Raster, NightDarkensAroundPoolsOfLight)
{
    const PixelWord grey = 0xFFC8C8C8u;
    // Shifting the whole word pushes bits of one channel into the next lower one; the mask drops
    // them, and black puts the full alpha back.
    const PixelWord eighth = ((grey >> 3) & 0x1F1F1Fu) | black;
    const PixelWord sixteenth = ((grey >> 4) & 0x0F0F0Fu) | black;
    const PixelWord quarter = ((grey >> 2) & 0x3F3F3Fu) | black;
    // One word for each of the 400 × 240 pixels, reused by the calls below.
    std::vector<PixelWord> scratch(96000);

    for (bool deep : {false, true}) {
        Raster dark;
        dark.rect(0, 0, 400, 240, grey);
        dark.night({}, {}, {}, 0, scratch, deep);
        EXPECT_EQ(at(dark, 0, 0), deep ? sixteenth : eighth);
        EXPECT_EQ(at(dark, 399, 239), deep ? sixteenth : eighth);
    }

    Raster r;
    r.rect(0, 0, 400, 240, grey);
    // One light at (200, 120) with radius 10. Along its row the full colour reaches 6 columns to
    // each side, a quarter reaches 10, and an eighth lies beyond.
    r.night({200}, {120}, {10}, 1, scratch, false);
    for (int x = 194; x <= 206; ++x)
        EXPECT_EQ(at(r, x, 120), grey) << x;
    for (int x : {190, 193, 207, 210})
        EXPECT_EQ(at(r, x, 120), quarter) << x;
    EXPECT_EQ(at(r, 189, 120), eighth);
    EXPECT_EQ(at(r, 211, 120), eighth);
    // Six rows up or down nothing keeps its full colour, although six columns across still does.
    for (int y : {114, 126})
        for (int x = 190; x <= 210; ++x)
            EXPECT_NE(at(r, x, y), grey) << x << "," << y;

    // A light at the frame's corner clips its pools.
    Raster corner;
    corner.rect(0, 0, 400, 240, grey);
    corner.night({0}, {0}, {10}, 1, scratch, true);
    EXPECT_EQ(at(corner, 0, 0), grey);
    // In deep night the outer pool is dimmer too, an eighth where it was a quarter above.
    EXPECT_EQ(at(corner, 9, 0), ((grey >> 3) & 0x1F1F1Fu) | black);
}

TEST(Raster, ImageIsAnOpaqueCopyInMemoryOrder)
{
    Raster r;
    r.pixel(1, 2, 0xFF3264C8u);
    const QImage image = r.image();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(400, 240));
    // 400 pixels of 4 bytes, with no padding between rows.
    EXPECT_EQ(image.bytesPerLine(), 1600);
    EXPECT_FALSE(image.hasAlphaChannel());
    EXPECT_EQ(image.pixelColor(1, 2), QColor(200, 100, 50));
    r.pixel(1, 2, red);
    EXPECT_EQ(image.pixelColor(1, 2), QColor(200, 100, 50)); // later drawing leaves the copy alone
}
