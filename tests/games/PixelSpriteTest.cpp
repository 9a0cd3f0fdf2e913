#include "games/pixel/PixelSprite.h"
#include "games/pixel/PixelImage.h"

#include <QPainter>

#include <gtest/gtest.h>

TEST(PixelSprite, RowsBecomeWordsWithUnlistedCharactersTransparent)
{
    const PixelSprite sprite({QStringLiteral("ab"), QStringLiteral(".")}, {{u'a', 0xFF0000}});
    EXPECT_EQ(sprite.w, 2);
    EXPECT_EQ(sprite.h, 2);
    EXPECT_EQ(sprite.data, (std::vector<PixelWord>{0xFF0000FF, 0, 0, 0}));

    // A palette entry for '.' does not make it opaque.
    const PixelSprite dot({QStringLiteral(".x")}, {{u'.', 0x123456}, {u'x', 0x123456}});
    EXPECT_EQ(dot.data, (std::vector<PixelWord>{0, 0xFF563412}));

    const PixelSprite none(QStringList{}, {});
    EXPECT_EQ(none.w, 0);
    EXPECT_EQ(none.h, 0);
}

TEST(PixelSprite, SpansAreRunsOfOpaquePixels)
{
    PixelSprite sprite(5, 2);
    sprite.data = {0, 5, 5, 0, 7, /* row 1 */ 0, 0, 0, 0, 0};
    const PixelSpans spans = sprite.makeSpans();
    ASSERT_EQ(spans.size(), 2u);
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
    EXPECT_EQ(sprite.data[11], 9u);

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
    EXPECT_NEAR(int(half & 0xFF), 100, 1);
    EXPECT_NEAR(int(half >> 8 & 0xFF), 50, 1);
    EXPECT_NEAR(int(half >> 16 & 0xFF), 25, 1);
    EXPECT_EQ(sprite->data[2], 0u);

    EXPECT_FALSE(PixelSprite::fromImage(QImage()));
}

TEST(PixelImage, MakesOpaqueAndClearPixelsAsWideAsTheLongestRow)
{
    const QImage image =
        PixelImage::make({QStringLiteral("K."), QStringLiteral("yKy")}, {{u'K', 0x222034}, {u'y', 0xFAC832}});
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0x22, 0x20, 0x34));
    EXPECT_EQ(image.pixelColor(1, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(2, 0).alpha(), 0); // the short row ends transparent
    EXPECT_EQ(image.pixelColor(0, 1), QColor(0xFA, 0xC8, 0x32));

    EXPECT_TRUE(PixelImage::make({}, {}).isNull());
    EXPECT_TRUE(PixelImage::make({QString(), QString()}, {}).isNull());
}
