/*
 * Paints ground, ledge and block tiles in code, one new sprite per call. Later strokes cover
 * earlier ones, so the order of calls inside a function is part of the picture. Functions that
 * take top return either the surface tile, with an edge such as grass, snow or ash over its first
 * rows, or the plain fill that goes beneath it. Scattered detail comes from a generator local to
 * the call and seeded with a constant, a different one for each variant, so no state passes
 * between calls.
 */
#include "platformer/art/CityArt.h"

#include "platformer/art/ArtPaint.h"
#include "platformer/art/ArtRandom.h"

using namespace ArtPaint;

namespace {

using CityArt::tileSize;

// `count` specks at x = %16, y = first + %span.
void specks(PixelSprite& s, ArtRandom& random, int count, std::uint32_t rgb, int first, int span)
{
    // Each step takes x first and then y from the caller's generator. Swapping the two lines
    // changes the pattern, and a different count also moves whatever the caller scatters next.
    for (int i = 0; i < count; ++i) {
        const int x = random.below(tileSize);
        const int y = first + random.below(span);
        dot(s, x, y, rgb);
    }
}

// Earth under a surface: the surface variant keeps its specks below row 5.
PixelSprite earth(bool top, std::uint32_t topSeed, std::uint32_t fillSeed, std::uint32_t body,
                  std::uint32_t dark, std::uint32_t light)
{
    PixelSprite s(tileSize, tileSize);
    whole(s, body);
    ArtRandom random(top ? topSeed : fillSeed);
    // On the surface, 5 + below(11) reaches rows 5 to 15 and leaves rows 0 to 4 for the grass or
    // snow the caller paints afterwards. The fill uses 0 + below(16), the whole tile.
    const int first = top ? 5 : 0, span = top ? 11 : 16;
    specks(s, random, 12, dark, first, span);
    specks(s, random, 5, light, first, span);
    return s;
}

} // namespace

namespace CityArt {

PixelSprite soil(bool top)
{
    PixelSprite s = earth(top, 61, 67, 0x5A3424, 0x46281C, 0x7A4A30);
    if (top) {
        // Grass fills rows 0 to 3, a lighter row then replaces row 0, and the tufts hang into row
        // 4, just above the first row that can hold specks.
        rows(s, 0, 3, 0x2E6A3A);
        rows(s, 0, 0, 0x5AA050);
        constexpr Point tufts[]{{1, 4}, {4, 4}, {7, 4}, {10, 4}, {13, 4}};
        constexpr Point blades[]{{2, 1}, {7, 1}, {12, 1}};
        dots(s, tufts, 0x2E6A3A);
        dots(s, blades, 0x8CD070);
    }
    return s;
}

PixelSprite fieldStone(bool top)
{
    PixelSprite s(tileSize, tileSize);
    whole(s, 0x2C2440);
    // A Block is x, y, width, height and colour: {1, 1, 7, 6} covers columns 1 to 7 and rows 1 to
    // 6. The dark base shows through as joints, at column 8 in the upper course and column 5 in
    // the lower.
    constexpr Block wall[]{
        {1, 1, 7, 6, 0x6C6488}, {1, 8, 4, 7, 0x6C6488}, {9, 1, 6, 6, 0x5C5478}, {6, 8, 9, 7, 0x5C5478}};
    stones(s, wall, 0x8C84A8);
    if (top) {
        rows(s, 1, 1, 0x2E6A3A);
        rows(s, 0, 0, 0x5AA050);
    }
    return s;
}

PixelSprite woodFloor(bool top)
{
    PixelSprite s(tileSize, tileSize);
    whole(s, 0x6A4428);
    rows(s, 7, 7, 0x4A2E1C);
    rows(s, 15, 15, 0x4A2E1C);
    // The board ends are staggered, column 5 in the upper board and column 12 in the lower, and
    // stop short of the seams at rows 7 and 15.
    box(s, 5, 5, 0, 6, 0x4A2E1C);
    box(s, 12, 12, 8, 14, 0x4A2E1C);
    constexpr Point grain[]{{2, 3}, {9, 11}, {14, 4}};
    dots(s, grain, 0x8A5C36);
    if (top) {
        rows(s, 0, 0, 0xE0B860);
        rows(s, 1, 1, 0xB08A3C);
    }
    return s;
}

PixelSprite stormCloud(bool top)
{
    PixelSprite s(tileSize, tileSize);
    whole(s, 0x4A4668);
    ArtRandom random(top ? 71 : 73);
    const int first = top ? 4 : 0;
    const int blobRows = top ? 10 : 14;
    for (int i = 0; i < 10; ++i) {
        // x is at most 13, so a blob three wide ends by column 15. y is at most 13 in both
        // variants (4 + 9 or 0 + 13), so its second row ends by row 14.
        const int x = random.below(14);
        const int y = first + random.below(blobRows);
        box(s, x, x + 2, y, y + 1, 0x3C3858);
    }
    specks(s, random, 6, 0x5C587C, first, top ? 12 : 16);
    if (top) {
        // A lumpy top edge, four columns up and four down.
        for (int x = 0; x < tileSize; x += 8) {
            // The edge reaches down to row 3 in the lowered columns, which is why the surface
            // variant starts its blobs and specks at row 4.
            box(s, x, x + 3, 0, 1, 0x8C88B0);
            box(s, x, x + 3, 2, 2, 0x6C6890);
            clear(s, x + 4, x + 7, 0, 0);
            box(s, x + 4, x + 7, 1, 2, 0x8C88B0);
            box(s, x + 4, x + 7, 3, 3, 0x6C6890);
        }
    }
    return s;
}

PixelSprite fenceRail()
{
    PixelSprite s(tileSize, tileSize);
    rows(s, 0, 0, outline);
    rows(s, 1, 1, 0xC08A54);
    rows(s, 2, 4, 0x9C6A3C);
    dot(s, 3, 3, outline);
    dot(s, 12, 3, outline);
    rows(s, 5, 5, outline);
    // Below the rail's six rows only these two columns are painted; the rest stays as the new
    // sprite left it.
    box(s, 7, 8, 6, 15, 0x6A4424); // the post
    return s;
}

PixelSprite crate()
{
    PixelSprite s(tileSize, tileSize);
    whole(s, outline);
    box(s, 1, 14, 1, 14, 0xA8743C);
    box(s, 1, 14, 5, 5, 0x7A4E26);
    box(s, 1, 14, 10, 10, 0x7A4E26);
    // Running from 1 to 14 keeps both diagonals inside the outline: i = 4 sets (4, 4) and (11, 4).
    for (int i = 1; i <= 14; ++i) {
        dot(s, i, i, 0x7A4E26);
        dot(s, 15 - i, i, 0x7A4E26);
    }
    box(s, 1, 14, 1, 1, 0xC8945A); // the lit top edge, over the brace
    return s;
}

PixelSprite snowGround(bool top)
{
    PixelSprite s = earth(top, 109, 113, 0x3C3448, 0x2E2838, 0x5A5068);
    if (top) {
        rows(s, 0, 4, 0xDCE8F8);
        rows(s, 0, 0, 0xFAFCFF);
        constexpr Point shadows[]{{3, 3}, {9, 3}, {15, 3}};
        // Drifts come every four columns, which divides the tile width, so the rhythm continues
        // into the next tile: 13 is followed by 17, its column 1.
        constexpr Point drifts[]{{1, 5}, {5, 5}, {9, 5}, {13, 5}};
        constexpr Point driftShadows[]{{2, 6}, {6, 6}, {10, 6}, {14, 6}};
        dots(s, shadows, 0xA8B8D0);
        dots(s, drifts, 0xDCE8F8);
        dots(s, driftShadows, 0xA8B8D0);
    }
    return s;
}

PixelSprite frozenRock(bool top)
{
    PixelSprite s(tileSize, tileSize);
    whole(s, 0x1A1E30);
    constexpr Block rocks[]{
        {1, 1, 8, 6, 0x4A5470}, {1, 8, 5, 7, 0x4A5470}, {10, 1, 5, 6, 0x3E4862}, {7, 8, 8, 7, 0x3E4862}};
    stones(s, rocks, 0x6C7894);
    if (top) {
        // The snow hides the first two rows of the upper stones, which start at row 1.
        rows(s, 0, 2, 0xDCE8F8);
        rows(s, 0, 0, 0xFAFCFF);
    }
    return s;
}

PixelSprite iceLedge()
{
    PixelSprite s(tileSize, tileSize);
    rows(s, 0, 0, outline);
    rows(s, 1, 1, 0xDCF4FF);
    rows(s, 2, 4, 0x8CC4EC);
    rows(s, 5, 5, outline);
    // These hang below the outline in row 5, two pixels long at column 3 and one at column 11.
    constexpr Point drips[]{{3, 6}, {11, 6}, {3, 7}};
    dots(s, drips, 0x8CC4EC);
    return s;
}

PixelSprite basalt(bool top)
{
    PixelSprite s(tileSize, tileSize);
    whole(s, 0x2A2228);
    ArtRandom random(top ? 139 : 149);
    // Both variants scatter over all 16 rows; the dark bottom row and the ash come later and cover
    // the specks that fall there.
    specks(s, random, 14, 0x3C3238, 0, tileSize);
    specks(s, random, 4, 0x6A2A20, 0, tileSize);
    rows(s, 15, 15, 0x1A141A);
    if (top) {
        rows(s, 0, 2, 0xC8C0D8); // ash
        rows(s, 0, 0, 0xF0ECF8);
        constexpr Point drips[]{{2, 3}, {7, 3}, {12, 3}};
        dots(s, drips, 0xC8C0D8);
    }
    return s;
}

PixelSprite iceBlock()
{
    PixelSprite s(tileSize, tileSize);
    whole(s, 0x2C5C8C);
    box(s, 1, 14, 1, 14, 0x6CA8DC);
    box(s, 1, 14, 1, 2, 0xB8E0FC);
    // Order decides the corners: this strip replaces the left end of the top band, and the dark
    // bottom band later replaces the strip's lower end.
    box(s, 1, 2, 1, 14, 0x9CCCF0);
    constexpr Point glints[]{{5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}, {11, 4}, {12, 4}};
    dots(s, glints, 0xDCF4FF);
    box(s, 1, 14, 13, 14, 0x4C88C0);
    return s;
}

PixelSprite crackedIce()
{
    PixelSprite s = iceBlock();
    // Coordinates stay between 2 and 13, so the block's outline is untouched. Starting from a
    // finished iceBlock keeps the two tiles matching when its colours change.
    constexpr Point crack[]{{3, 2},  {4, 3},  {4, 4}, {5, 5},  {6, 6},  {6, 7},  {7, 8},  {9, 7},
                            {10, 6}, {11, 5}, {7, 9}, {7, 10}, {8, 11}, {8, 12}, {12, 9}, {13, 10},
                            {11, 9}, {10, 9}, {9, 9}, {2, 10}, {3, 9},  {4, 9},  {5, 8}};
    dots(s, crack, 0x1A3C64);
    return s;
}

PixelSprite slickIce()
{
    PixelSprite s(tileSize, tileSize);
    whole(s, 0x3C6C9C);
    rows(s, 0, 3, 0xB8E0FC);
    rows(s, 0, 0, 0xF0FAFF);
    box(s, 2, 6, 1, 1, 0xFFFFFF); // the shine
    rows(s, 4, 4, 0x8CC4EC);
    constexpr Point streak[]{{9, 8}, {10, 9}, {11, 10}, {12, 11}};
    dots(s, streak, 0x6CA8DC);
    rows(s, 15, 15, 0x2C5C8C);
    return s;
}

PixelSprite iceGate()
{
    PixelSprite s(tileSize, tileSize);
    whole(s, 0x3C5C80);
    // Filling rows 0 to 15 leaves a dark edge only at the sides, so gates stacked on each other
    // join without a line.
    box(s, 1, 14, 0, 15, 0x7CA4CC);
    box(s, 3, 4, 0, 15, 0xA8CCEC);
    // The bar across the middle, bolted.
    rows(s, 6, 8, outline);
    // Replaces the middle of three outline rows, leaving rows 6 and 8 as the bar's dark edges.
    rows(s, 7, 7, 0x6A6A80);
    dot(s, 4, 7, 0xC8C8DC);
    dot(s, 11, 7, 0xC8C8DC);
    return s;
}

} // namespace CityArt
