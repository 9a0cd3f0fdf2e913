/*
 * Checks how a sprite is built from text rows or a QImage, how its opaque runs are listed and how
 * writes to it are clipped. Pixels lie row by row, so (x, y) is data[y × w + x], and zero is
 * transparent. A word holds alpha in its top byte, then blue, green and red, which is why palette
 * colour 0xFF0000 turns into 0xFF0000FF.
 */
#include "games/pixel/PixelSprite.h"

#include <QPainter>

#include <gtest/gtest.h>

TEST(PixelSprite, RowsBecomeWordsWithUnlistedCharactersTransparent)
{
    // The rows differ in length: the second is padded with a transparent pixel to the width of 2.
    constexpr std::string_view rows[]{"ab", "."};
    constexpr PixelInk red[]{{'a', 0xFF0000}};
    const PixelSprite sprite(rows, red);
    EXPECT_EQ(sprite.w, 2);
    EXPECT_EQ(sprite.h, 2);
    EXPECT_EQ(sprite.data, (std::vector<PixelWord>{0xFF0000FF, 0, 0, 0}));

    // A palette entry for '.' does not make it opaque.
    constexpr std::string_view dotRows[]{".x"};
    constexpr PixelInk dotPalette[]{{'.', 0x123456}, {'x', 0x123456}};
    const PixelSprite dot(dotRows, dotPalette);
    EXPECT_EQ(dot.data, (std::vector<PixelWord>{0, 0xFF563412}));

    const PixelSprite none(PixelRows{}, PixelInks{});
    EXPECT_EQ(none.w, 0);
    EXPECT_EQ(none.h, 0);
}

TEST(PixelSprite, SpansAreRunsOfOpaquePixels)
{
    PixelSprite sprite(5, 2);
    sprite.data = {0, 5, 5, 0, 7, /* row 1 */ 0, 0, 0, 0, 0};
    const PixelSpans spans = sprite.makeSpans();
    ASSERT_EQ(spans.size(), 2u);
    // Start and end columns alternate, the end exclusive: 1 ..< 3 and 4 ..< 5. The last run is
    // closed by the sprite's edge.
    EXPECT_EQ(spans[0], (std::vector<int>{1, 3, 4, 5}));
    EXPECT_TRUE(spans[1].empty());
}

TEST(PixelSprite, SetAndFillClipToTheSprite)
{
    PixelSprite sprite(4, 3);
    sprite.set(-1, 0, 9);
    sprite.set(4, 0, 9);
    sprite.set(0, 3, 9);
    EXPECT_EQ(std::count(sprite.data.begin(), sprite.data.end(), 9u), 0);
    sprite.set(3, 2, 9);
    // (3, 2) is the last pixel: 2 × 4 + 3 = 11.
    EXPECT_EQ(sprite.data[11], 9u);

    // Columns −2 ..< 2 clip to 0 and 1, rows 1 ..< 11 to 1 and 2; the 9 at (3, 2) stays.
    sprite.fill(-2, 1, 4, 10, 7);
    const std::vector<PixelWord> expected{0, 0, 0, 0, 7, 7, 0, 0, 7, 7, 0, 9};
    EXPECT_EQ(sprite.data, expected);
    sprite.fill(4, 0, 3, 3, 1); // right of the sprite
    sprite.fill(0, 0, 0, 3, 1); // empty
    EXPECT_EQ(sprite.data, expected);
}

TEST(PixelSprite, FromImageKeepsPixelsAtLeastHalfOpaque)
{
    QImage image(3, 1, QImage::Format_RGBA8888);
    image.setPixelColor(0, 0, QColor(200, 100, 50, 255));
    image.setPixelColor(1, 0, QColor(200, 100, 50, 128));
    image.setPixelColor(2, 0, QColor(200, 100, 50, 127));
    const auto sprite = PixelSprite::fromImage(image);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->w, 3);
    EXPECT_EQ(sprite->data[0], 0xFF3264C8u);
    // The premultiplied colour is kept, made opaque.
    const PixelWord half = sprite->data[1];
    EXPECT_EQ(half >> 24, 0xFFu);
    // 200 × 128 / 255 is about 100; the tolerance of 1 allows for rounding.
    EXPECT_NEAR(int(half & 0xFF), 100, 1);
    EXPECT_NEAR(int(half >> 8 & 0xFF), 50, 1);
    EXPECT_NEAR(int(half >> 16 & 0xFF), 25, 1);
    EXPECT_EQ(sprite->data[2], 0u);

    EXPECT_FALSE(PixelSprite::fromImage(QImage()));
}
