/*
 * Paints the wardrobe's pictures into small transparent images and reads the pixels back. The
 * tests fix how a sheet pixel maps to points, where a portrait sits in a wide rectangle, that a
 * dragon is drawn bare, and what is left when there is no sprite sheet. The painters live in inner
 * blocks, so painting has ended before the pixels are read.
 */
#include "settings/wardrobe/WardrobePictures.h"

#include "cat/sprites/CatSpriteSheet.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Starts fully transparent, so alpha tells what was painted, and a fresh canvas serves as the
// expected empty picture.
QImage canvas(QSize size = {64, 64})
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

TEST(WardrobePictures, ASheetPixelIsATwoPointSquareFromTheBottom)
{
    static constexpr std::uint32_t colors[] = {0x000000, 0xC42430};
    // Pixel (31, 31) starts at 31 × 2 = 62 and covers 62 and 63 both ways. Index 7 is past the two
    // colours, so the pixel at (0, 0) must draw nothing.
    const CatWearView::Overlay overlay{{OverlayPixel::at(31, 31, 1), OverlayPixel::at(0, 0, 7)}, colors};
    QImage image = canvas();
    {
        QPainter painter(&image);
        WardrobePictures::paintOverlay(painter, QRectF(0, 0, 64, 64), overlay);
    }
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            EXPECT_EQ(qAlpha(image.pixel(x, y)) != 0, x >= 62 && y >= 62) << x << "," << y;
    EXPECT_EQ(image.pixelColor(63, 63), QColor(0xC42430));
}

TEST(WardrobePictures, APortraitStaysSquareAndADragonWearsNothing)
{
    const std::unique_ptr<CatSpriteSheet> sheet = CatSpriteSheet::load();
    ASSERT_TRUE(sheet);
    QImage wide = canvas({128, 64});
    {
        QPainter painter(&wide);
        WardrobePictures::paintPortrait(painter, QRectF(0, 0, 128, 64), sheet.get(), CatSkin::white, CatHat::bow,
                                        CatNeck::bowtie);
    }
    EXPECT_FALSE(sheet->holdsSheet(CatSkin::white)) << "a card makes no coat's whole sheet";
    // A 64-point square centred in 128 leaves 32 on either side. The portrait may use columns 32
    // to 95, so 31 and 96 are the nearest that must stay empty.
    for (int y = 0; y < 64; ++y) {
        EXPECT_EQ(qAlpha(wide.pixel(31, y)), 0);
        EXPECT_EQ(qAlpha(wide.pixel(96, y)), 0);
    }

    QImage dragon = canvas(), bare = canvas();
    {
        QPainter a(&dragon);
        WardrobePictures::paintPortrait(a, QRectF(0, 0, 64, 64), sheet.get(), CatSkin::dragonRuby, CatHat::crown,
                                        CatNeck::collar);
        QPainter b(&bare);
        WardrobePictures::paintCoat(b, QRectF(0, 0, 64, 64), sheet.get(), CatSkin::dragonRuby);
    }
    EXPECT_EQ(dragon, bare);
}

TEST(WardrobePictures, WithoutASheetOnlyTheBedIsDrawn)
{
    QImage cat = canvas(), bed = canvas(), none = canvas();
    {
        QPainter a(&cat);
        // The hat and the neck need the sheet and draw nothing when it is null; the bed takes no
        // sheet at all.
        WardrobePictures::paintHat(a, QRectF(0, 0, 64, 64), nullptr, CatHat::crown, CatSkin::ginger);
        WardrobePictures::paintNeck(a, QRectF(0, 0, 64, 64), nullptr, CatNeck::collar, CatSkin::ginger);
        QPainter b(&bed);
        WardrobePictures::paintBed(b, QRectF(0, 0, 64, 64), CatBed::house);
        QPainter c(&none);
        WardrobePictures::paintBed(c, QRectF(0, 0, 64, 64), CatBed::none);
    }
    EXPECT_EQ(cat, canvas());
    EXPECT_EQ(none, canvas());
    EXPECT_NE(bed, canvas());
    for (int x = 0; x < 64; ++x)
        for (int y = 60; y < 64; ++y)
            EXPECT_EQ(qAlpha(bed.pixel(x, y)), 0) << "4 points above the bottom";
}

} // namespace
