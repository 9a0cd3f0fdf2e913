/*
 * Checks the hat, scarf and neck pieces that CatWearView paints over the cat, partly through its
 * static lookups and partly by rendering. The view is built once on the fixture's brain and reads
 * it anew at each paint, so a test changes the brain and renders again. No time passes between
 * renders, which keeps the pictures comparable pixel by pixel.
 */
#include "RenderFixture.h"

#include "cat/sprites/CatSpriteSheet.h"
#include "cat/sprites/FrameKey.h"
#include "cat/sprites/Wardrobe.h"
#include "cat/views/CatWearView.h"

namespace {

class CatWearViewTest : public RenderTest {
protected:
    CatWearViewTest() { brain.setAreaWidth(200); }

    // This hides the base class's render(), so the call inside has to be qualified.
    QImage render() { return RenderTest::render(view, 200, 60); }

    CatWearView view{brain};
};

TEST_F(CatWearViewTest, TheBroomRowWearsRowZerosHatThreePixelsHigher)
{
    const auto broom = CatWearView::hatPixels(CatHat::crown, {54, 2});
    // The crown's key 2 is the base picture. A pixel at y = 5 moves to 2, while one at y = 2 would
    // leave the cell and is dropped.
    ASSERT_TRUE(broom);
    const std::span<const OverlayPixel> base = pixels(CatHat::crown, 2);
    ASSERT_FALSE(base.empty());
    std::vector<OverlayPixel> raised;
    for (const OverlayPixel p : base)
        if (p.y() >= 3)
            raised.push_back(OverlayPixel::at(p.x(), p.y() - 3, p.index()));
    EXPECT_EQ(broom->pixels, raised);
    // Comparing the data pointers checks that the palette is the shared one and not a copy.
    EXPECT_EQ(broom->colors.data(), palette(CatHat::crown).data());

    EXPECT_FALSE(CatWearView::hatPixels(CatHat::none, {0, 0}));
    EXPECT_TRUE(CatWearView::scarf({51, 0}).empty()) << "rows made in code have no scarf";
}

TEST_F(CatWearViewTest, AHatPixelIsMirroredWithTheCat)
{
    brain.setPickedHat(CatHat::crown);
    face(true);
    const std::span<const OverlayPixel> crown = pixels(CatHat::crown, frameKey(brain.currentFrame()).key);
    ASSERT_FALSE(crown.empty());
    const OverlayPixel p = crown.front();
    const std::uint32_t colour = palette(CatHat::crown)[std::size_t(p.index())];
    // Row y starts 32 - y squares above the cat's bottom line at 57: row 31 gives 55, row 4 gives
    // 1.
    const int top = 60 - 3 - 2 * (32 - p.y());

    EXPECT_EQ(rgb(render(), 68 + 2 * p.x(), top), colour);
    face(false);
    EXPECT_EQ(rgb(render(), 68 + 2 * (31 - p.x()), top), colour);
    EXPECT_EQ(paintedArea(render()).width(), [&] {
        face(true);
        return paintedArea(render()).width();
    }()) << "the same picture, mirrored";
}

TEST_F(CatWearViewTest, AScarfHidesTheCollarButNotTheGlasses)
{
    face(true);
    brain.setWear(CatWear::scarf);
    const QImage scarf = render();
    ASSERT_FALSE(paintedArea(scarf).isEmpty()) << "the sitting cat has a scarf";

    brain.setNeck(CatNeck::collar);
    EXPECT_EQ(render(), scarf);

    brain.setNeck(CatNeck::glasses);
    const QImage both = render();
    EXPECT_NE(both, scarf);
    // Taking the scarf off leaves the glasses alone, the picture expected wherever the scarf has
    // no pixel.
    brain.setWear({});
    const QImage glasses = render();
    // Every scarf pixel is drawn over the glasses, so the scarf is last.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(both.pixel(x, y), painted(scarf, x, y) ? scarf.pixel(x, y) : glasses.pixel(x, y))
                << x << "," << y;
}

TEST_F(CatWearViewTest, NothingIsDrawnForABareCatOrADragon)
{
    face(true);
    EXPECT_TRUE(paintedArea(render()).isEmpty());

    brain.setWear(CatWear::scarf);
    brain.setPickedHat(CatHat::crown);
    brain.setNeck(CatNeck::glasses);
    // Shows that the three pieces do paint on a cat, so the empty picture below is due to the
    // skin.
    ASSERT_FALSE(paintedArea(render()).isEmpty());
    brain.setSkin(CatSkin::dragonAzure);
    EXPECT_TRUE(paintedArea(render()).isEmpty());
}

} // namespace
