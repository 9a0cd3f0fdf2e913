/*
 * Paints the city's tiles in layers: usually a flat body, then joints, specks or fittings, and the
 * surface rows near the end. The order matters, since a later fill replaces what lies under it.
 * Where a tile has a `top` variant, the flag mostly adds rows over the same body, so surface and
 * inner tiles match below them. Bridges, posts and the grate skip the body fill and leave the rest
 * of the sprite clear. Scattered specks come from a fixed seed or a fixed list, so a tile looks
 * the same on every call.
 */
#include "platformer/art/CityArt.h"

#include "platformer/art/ArtPaint.h"
#include "platformer/art/ArtRandom.h"

using namespace ArtPaint;

namespace {

using CityArt::tileSize;

// A speckled block with a bevel: light on the left, dark on the right and bottom.
PixelSprite bevelled(std::uint32_t seed, int specks, std::uint32_t body, std::uint32_t speck,
                     std::uint32_t light, std::uint32_t dark)
{
    PixelSprite s(tileSize, tileSize);
    whole(s, body);
    ArtRandom random(seed);
    for (int i = 0; i < specks; ++i) {
        // Draws of 0 to 13 plus 1 give 1 to 14, which keeps the specks off the outermost pixels. x
        // is drawn before y; swapping them moves the specks.
        const int x = random.below(14) + 1;
        const int y = random.below(14) + 1;
        dot(s, x, y, speck);
    }
    // The three edges share no pixel: the light column owns both left corners, the bottom row the
    // lower right one.
    box(s, 15, 15, 0, 14, dark);
    box(s, 1, 15, 15, 15, dark);
    box(s, 0, 0, 0, 15, light);
    return s;
}

// A plate framed light on the top and left, dark on the bottom and right.
void framed(PixelSprite& s, std::uint32_t light, std::uint32_t dark)
{
    rows(s, 0, 0, light);
    columns(s, 0, 0, light);
    // Dark goes on after light, so it takes the upper right and lower left corners, and light
    // keeps just the upper left.
    rows(s, 15, 15, dark);
    columns(s, 15, 15, dark);
}

// Stripes four columns wide over rows y0 ... y1, starting with `first`.
void stripes(PixelSprite& s, int y0, int y1, std::uint32_t first, std::uint32_t second)
{
    // Starts at 0, 4, 8 and 12 give two full pairs of stripes, so the pattern runs on unbroken
    // into the next tile.
    for (int x = 0; x < tileSize; x += 4)
        box(s, x, x + 3, y0, y1, x % 8 == 0 ? first : second);
}

} // namespace

namespace CityArt {

PixelSprite brick(bool top)
{
    PixelSprite s(tileSize, tileSize);
    for (int y = 0; y < tileSize; ++y) {
        for (int x = 0; x < tileSize; ++x) {
            // Every second course of four rows is shifted by half a brick. The upright joint,
            // where b % 8 is 7, falls at columns 7 and 15 in the first course and at 3 and 11 in
            // the second.
            const int b = x + (y % 8 >= 4 ? 4 : 0);
            // Brick number plus course number picks the shade: the top left brick has 0 + 0, a
            // multiple of 3, and is darker; its neighbour has 1 + 0 and is lighter.
            std::uint32_t c = (b / 8 + y / 4) % 3 != 0 ? 0x9C4A3A : 0x86402F;
            if (y % 4 == 3 || b % 8 == 7)
                c = 0x4A2028; // mortar
            else if (y % 4 == 0 && b % 8 <= 1)
                c = 0xB05844; // the brick's lit corner
            dot(s, x, y, c);
        }
    }
    if (top) {
        // The ledge takes rows 0 to 3, exactly the first course, so the bricks below it start
        // whole.
        rows(s, 0, 0, 0xE0D8D0);
        rows(s, 1, 2, 0xA8A098);
        dot(s, 3, 2, 0x807888);
        dot(s, 11, 2, 0x807888);
        rows(s, 3, 3, 0x585060);
    }
    return s;
}

PixelSprite concrete(bool top)
{
    PixelSprite s = bevelled(5, 14, 0x6C6C80, 0x585868, 0x8484A0, 0x444454);
    if (top)
        rows(s, 0, 1, 0x9C9CB4);
    return s;
}

PixelSprite siteBlock(bool top)
{
    PixelSprite s = bevelled(9, 16, 0x8C8478, 0x746C62, 0xA49C90, 0x585048);
    if (top) {
        stripes(s, 0, 2, 0xF8C830, 0x2A2420); // hazard stripes
        rows(s, 3, 3, 0x585048);
    }
    return s;
}

PixelSprite metroFloor(bool top)
{
    PixelSprite s(tileSize, tileSize);
    whole(s, 0x5A5E6C);
    constexpr Point specks[]{{1, 2},   {9, 14}, {2, 12}, {5, 12}, {6, 12},
                             {11, 11}, {9, 1},  {8, 4},  {1, 4},  {10, 3}};
    dots(s, specks, 0x4C505C);
    // Only the right and bottom edges are dark, so neighbouring tiles share a joint one pixel
    // wide.
    rows(s, 15, 15, 0x3A3C48);
    columns(s, 15, 15, 0x3A3C48);
    if (top) {
        rows(s, 0, 1, 0x8C909C);
        rows(s, 2, 3, 0xF8C830); // the platform's edge line
        constexpr Point studs[]{{1, 5}, {4, 5}, {7, 5}, {10, 5}, {13, 5}};
        dots(s, studs, 0x7A7E8A);
    }
    return s;
}

PixelSprite girder()
{
    PixelSprite s(tileSize, tileSize);
    rows(s, 0, 0, outline);
    rows(s, 1, 4, 0xD87830);
    rows(s, 5, 5, outline);
    // Two zigzags crossing every eight columns.
    for (int x = 0; x < tileSize; ++x) {
        // Over p = 0 to 7 the first brace takes rows 1 1 2 2 3 3 1 1 and the second 4 4 3 3 2 2 4
        // 4, so both stay between the outlines in rows 1 to 4.
        const int p = x % 8;
        dot(s, x, p < 6 ? 1 + p / 2 : 1, 0x9C4C1C);
        dot(s, x, p < 6 ? 4 - p / 2 : 4, 0x9C4C1C);
    }
    // These land on brace pixels, so they must come after the loop.
    dot(s, 2, 2, outline);
    dot(s, 10, 2, outline);
    return s;
}

PixelSprite grate()
{
    PixelSprite s(tileSize, tileSize);
    rows(s, 0, 1, outline);
    rows(s, 7, 8, 0x3A3A48);
    // Painted after the crossbars and over the full height, so the uprights pass in front of them.
    for (const int x : {1, 6, 11}) {
        columns(s, x, x, 0x8C8CA0);
        columns(s, x + 1, x + 1, outline);
    }
    return s;
}

PixelSprite deck(bool top)
{
    PixelSprite s(tileSize, tileSize);
    whole(s, 0x6E4A2C);
    for (int y = 0; y < tileSize; y += 4) {
        // A plank is three rows and a seam; the joint stops short of the seam row.
        box(s, 7, 7, y, y + 2, 0x4A2E18); // butt joints
        rows(s, y + 3, y + 3, 0x4A2E18);  // seams
    }
    if (top) {
        rows(s, 0, 1, 0x9C7040);
        dot(s, 3, 1, 0xD8D8E0);
        dot(s, 12, 1, 0xD8D8E0);
    }
    return s;
}

PixelSprite containerTile(bool top)
{
    PixelSprite s(tileSize, tileSize);
    whole(s, 0xA03C34);
    for (int x = 1; x < tileSize; x += 3)
        columns(s, x, x, 0x7C2C26);
    rows(s, 15, 15, 0x541C18);
    if (top)
        rows(s, 0, 1, 0xC85A4C);
    return s;
}

PixelSprite conveyor()
{
    PixelSprite s(tileSize, tileSize);
    whole(s, 0x3A3A48);
    rows(s, 0, 4, 0x2A2A34);
    rows(s, 5, 5, outline);
    // The rollers are 8 columns apart, half a tile, so their spacing stays even along a row of
    // tiles. Each hub is inset by one pixel.
    for (const int x : {2, 10}) {
        box(s, x, x + 3, 8, 11, 0x8C8C9C);
        box(s, x + 1, x + 2, 9, 10, 0x5A5A64);
    }
    return s;
}

PixelSprite pierLeg()
{
    PixelSprite s(tileSize, tileSize);
    // Runs the full height, so legs set one above the other join into one post.
    columns(s, 6, 6, 0x6E4A2C);
    columns(s, 7, 9, 0x4A2E18);
    return s;
}

PixelSprite factoryFloor(bool top)
{
    PixelSprite s(tileSize, tileSize);
    whole(s, 0x5C5650);
    for (const int y : {1, 9}) {
        for (int x = 1; x < tileSize; x += 4)
            box(s, x, x + 1, y, y, 0x7A746C);
    }
    // These rows are offset by two columns from the others. The marks start at 3, 7 and 11; a
    // fourth at 15 would land on the dark right edge.
    for (const int y : {5, 13}) {
        for (int x = 3; x < 13; x += 4)
            box(s, x, x + 1, y, y, 0x7A746C);
    }
    box(s, 0, 14, 15, 15, 0x3A3632);
    columns(s, 15, 15, 0x3A3632);
    if (top)
        rows(s, 0, 1, 0x8C8680);
    return s;
}

PixelSprite rivetSteel(bool top)
{
    PixelSprite s(tileSize, tileSize);
    whole(s, 0x4A4A5C);
    framed(s, 0x6A6A80, 0x2E2E3A);
    for (const Point rivet : {Point{3, 3}, Point{12, 3}, Point{3, 12}, Point{12, 12}}) {
        dot(s, rivet.x, rivet.y, 0x9C9CB0);
        // The shadow sits one pixel down and right, so the rivet at 3, 3 darkens 4, 4.
        dot(s, rivet.x + 1, rivet.y + 1, 0x2E2E3A);
    }
    if (top)
        rows(s, 0, 1, 0x8484A0);
    return s;
}

PixelSprite roofSlab(bool top)
{
    PixelSprite s(tileSize, tileSize);
    whole(s, 0x3A3850);
    if (top) {
        // The roof: no windows.
        rows(s, 0, 1, 0x8C8CA8);
        rows(s, 2, 2, 0x5C5A74);
        constexpr Point specks[]{{5, 6}, {6, 12}, {14, 13}, {0, 8}, {5, 4}, {11, 12}, {1, 12}, {11, 9}};
        dots(s, specks, 0x2E2C42);
        return s;
    }
    // Windows repeat every 8 pixels both ways, so stacked slabs make an even grid.
    box(s, 2, 5, 2, 6, 0x1E1C30);
    box(s, 10, 13, 2, 6, 0xC8A85C); // the lit window
    box(s, 2, 5, 10, 14, 0x1E1C30);
    box(s, 10, 13, 10, 14, 0x1E1C30);
    return s;
}

PixelSprite glassPanel(bool top)
{
    PixelSprite s(tileSize, tileSize);
    whole(s, 0x2C5A8C);
    framed(s, 0x5A8CC8, 0x1E3E64);
    constexpr Point glint[]{{3, 9}, {4, 8}, {5, 7}, {6, 6}, {7, 5}, {8, 4}};
    dots(s, glint, 0x8CB8E8);
    if (top)
        rows(s, 0, 1, 0x8C8CA8);
    return s;
}

PixelSprite cobble(bool top)
{
    PixelSprite s(tileSize, tileSize);
    whole(s, 0x2A2834);
    // In the lower course the pieces at columns 13 to 15 and 0 to 3 have one colour and form a
    // single cobble across the joint between two tiles.
    constexpr Block cobbles[]{{0, 1, 7, 6, 0x5A5868},
                              {0, 8, 4, 7, 0x5A5868},
                              {13, 8, 3, 7, 0x5A5868},
                              {8, 1, 8, 6, 0x4E4C5C},
                              {5, 8, 7, 7, 0x4E4C5C}};
    stones(s, cobbles, 0x6E6C7E);
    if (top)
        rows(s, 0, 0, 0x8C8AA0);
    return s;
}

PixelSprite awning()
{
    PixelSprite s(tileSize, tileSize);
    rows(s, 0, 0, outline);
    stripes(s, 1, 4, 0x3A5A9C, 0xE6E8F0);
    rows(s, 1, 1, 0x8C9CC8);
    // The scalloped hem.
    constexpr Point shade[]{{1, 5}, {2, 5}, {9, 5}, {10, 5}};
    constexpr Point light[]{{5, 5}, {6, 5}, {13, 5}, {14, 5}};
    // The hem marks lie under the middle two columns of the stripes, each in a darker tone of its
    // stripe.
    dots(s, shade, 0x2A4078);
    dots(s, light, 0xB8BCCC);
    return s;
}

PixelSprite marble(bool top)
{
    PixelSprite s(tileSize, tileSize);
    whole(s, 0x8C8898);
    rows(s, 7, 7, 0x6E6A7C);
    // The upright joints stand at column 7 above the seam and column 3 below it, so they don't
    // line up.
    box(s, 7, 7, 0, 6, 0x6E6A7C);
    box(s, 3, 3, 8, 15, 0x6E6A7C);
    constexpr Point veins[]{{2, 3}, {3, 4}, {11, 11}, {12, 12}};
    dots(s, veins, 0xB4B0C0);
    if (top)
        rows(s, 0, 1, 0xD8D4E0);
    return s;
}

PixelSprite column()
{
    PixelSprite s(tileSize, tileSize);
    whole(s, 0x6E6A7C);
    // Light flutes at 2 to 3, 7 to 8 and 12 to 13 mirror each other about the tile's middle.
    for (const int x : {2, 7, 12})
        columns(s, x, x + 1, 0x9C98AC);
    columns(s, 0, 0, 0x4E4A5C);
    columns(s, 15, 15, 0x4E4A5C);
    return s;
}

PixelSprite glassCase()
{
    PixelSprite s(tileSize, tileSize);
    rows(s, 0, 0, outline);
    rows(s, 1, 1, 0xD8F0FF);
    rows(s, 2, 3, 0x8CB8D8);
    rows(s, 4, 4, outline);
    // The stand starts right under the outline in row 4 and fills the middle four columns down to
    // the last row.
    box(s, 6, 9, 5, 15, 0x5A5668); // the stand
    return s;
}

} // namespace CityArt
