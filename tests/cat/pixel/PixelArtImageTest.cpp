/*
 * Checks how PixelArt turns text rows and a palette into a QImage, where unset pixels come out
 * with alpha 0.
 */
#include "cat/pixel/PixelArt.h"

#include <gtest/gtest.h>

TEST(PixelArtImage, MakesOpaqueAndClearPixelsAsWideAsTheLongestRow)
{
    constexpr std::string_view rows[]{"K.", "yKy"};
    constexpr PixelInk palette[]{{'K', 0x222034}, {'y', 0xFAC832}};
    const QImage image = PixelArt::image(rows, palette);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0x22, 0x20, 0x34));
    EXPECT_EQ(image.pixelColor(1, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(2, 0).alpha(), 0); // the short row ends transparent
    EXPECT_EQ(image.pixelColor(0, 1), QColor(0xFA, 0xC8, 0x32));

    // No rows and rows without characters both give a null image, so callers must expect one.
    EXPECT_TRUE(PixelArt::image({}, {}).isNull());
    constexpr std::string_view empty[]{"", ""};
    EXPECT_TRUE(PixelArt::image(empty, {}).isNull());
}
