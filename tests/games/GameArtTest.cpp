/*
 * Checks the games' small drawings by their size and by the colour of chosen pixels. A drawing is
 * rows of characters that PixelArt::image turns into pixels through a palette pairing a character
 * with a colour. Most drawings come finished from GameArt, while the cup and the head are built
 * here from their rows, because their colours vary.
 */
#include "games/art/GameArt.h"

#include <gtest/gtest.h>

TEST(GameArt, EveryDrawingHasItsSize)
{
    struct Case {
        const char* name;
        // Held by reference, so the cup and head images must be locals that outlive the table.
        const QImage& image;
        QSize size;
    };
    constexpr PixelInk gold[]{{'K', 0x222034}, {'y', GameArt::cupColors[2]}};
    const QImage cup = PixelArt::image(GameArt::cupRows, gold);
    constexpr PixelInk ginger[]{{'K', 0x222034}, {'o', 0xCF651D}};
    const QImage head = PixelArt::image(GameArt::headRows, ginger);
    const std::vector<Case> cases{
        {"mouse", GameArt::mouse(), {17, 10}},
        {"cucumber", GameArt::cucumber(), {8, 11}},
        {"vacuum", GameArt::vacuum(), {12, 10}},
        {"box", GameArt::box(), {10, 7}},
        {"butterfly", GameArt::butterfly(), {7, 6}},
        {"fish", GameArt::fish(), {10, 6}},
        {"bone", GameArt::bone(), {10, 6}},
        {"sock", GameArt::sock(), {6, 8}},
        {"paw", GameArt::paw(), {7, 10}},
        {"yarn", GameArt::yarn(), {6, 6}},
        {"cup", cup, {11, 12}},
        {"head", head, {8, 9}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.image.size(), c.size) << c.name;
}

TEST(GameArt, OutlinesInNavyAndLeavesGapsClear)
{
    // The mouse's first rows are a character short: their last column is clear.
    const QImage& mouse = GameArt::mouse();
    // Column 16 is the last of the mouse's 17.
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(mouse.pixelColor(16, y).alpha(), 0) << y;
    // Row 5 is the first to fill the last column, and it does so with the outline colour.
    EXPECT_EQ(mouse.pixelColor(16, 5), QColor(0x22, 0x20, 0x34));
    EXPECT_EQ(mouse.pixelColor(15, 6), QColor(0xF0, 0x96, 0xAA)); // the pink nose
    EXPECT_EQ(mouse.pixelColor(0, 0).alpha(), 0);

    // The same image is handed out on every read.
    EXPECT_EQ(GameArt::fish().cacheKey(), GameArt::fish().cacheKey());
    // Colours are probed at single pixels, so moving a drawing by one row or column breaks these
    // checks even if its size stays the same.
    EXPECT_EQ(GameArt::fish().pixelColor(2, 2), QColor(0xFA, 0xFA, 0xFA));
    EXPECT_EQ(GameArt::sock().pixelColor(2, 2), QColor(0xE0, 0x48, 0x48));
    EXPECT_EQ(GameArt::cucumber().pixelColor(2, 1), QColor(0x5A, 0xAA, 0x50));
    EXPECT_EQ(GameArt::cucumber().pixelColor(3, 1), QColor(0x3C, 0x82, 0x3C));
    // The yarn ball in the cat's colours, its loose end at the bottom left.
    EXPECT_EQ(GameArt::yarn().pixelColor(0, 5), QColor(0xEC, 0x5A, 0x82));
    EXPECT_EQ(GameArt::yarn().pixelColor(1, 2), QColor(0xC8, 0x32, 0x60));
    EXPECT_EQ(GameArt::yarn().pixelColor(0, 0).alpha(), 0);
}

TEST(GameArt, CupHasAColourPerMedal)
{
    // Each medal's metal fills the cup, outlined alike.
    for (const std::uint32_t metal : GameArt::cupColors) {
        // Only the fill changes from medal to medal; the outline entry stays the same.
        const PixelInk palette[]{{'K', 0x222034}, {'y', metal}};
        const QImage cup = PixelArt::image(GameArt::cupRows, palette);
        // The palette holds colour without alpha, while rgb() returns alpha in the top byte. Full
        // alpha is therefore added first: 0xCD8040 is compared as 0xFFCD8040.
        EXPECT_EQ(cup.pixelColor(1, 1).rgb(), 0xFF000000u | metal) << std::hex << metal;
        EXPECT_EQ(cup.pixelColor(0, 0), QColor(0x22, 0x20, 0x34)) << std::hex << metal;
    }
    constexpr PixelInk bronzePalette[]{{'K', 0x222034}, {'y', GameArt::cupColors[0]}};
    const QImage bronze = PixelArt::image(GameArt::cupRows, bronzePalette);
    // Bronze is entry 0 of cupColors and gold entry 2, so the order of that array matters to its
    // users.
    EXPECT_EQ(bronze.pixelColor(1, 1), QColor(0xCD, 0x80, 0x40));
    EXPECT_EQ(bronze.pixelColor(0, 3).alpha(), 0);
}
