/*
 * Checks the pixel pictures drawn from rows of letters, first through PixelArt::draw alone and
 * then through the bed and yarn views. The view tests set the brain's area width, which fixes
 * where bed and ball stand, render a layer at that width and compare single squares or the whole
 * painted area. Both views read the brain when they paint, so one view can be rendered before and
 * after a change.
 */
#include "RenderFixture.h"

#include "cat/pixel/PixelArt.h"
#include "cat/views/BedArt.h"
#include "cat/views/BedLayerView.h"
#include "cat/views/YarnView.h"

#include <QPainter>

#include <array>

namespace {

// Paints rows with squares of 2 points onto a clear 60 × 20 image. `bottom` is the line the last
// row stands on, so one row at bottom 10 covers y = 8 and 9.
QImage draw(PixelRows rows, PixelInks palette, double centerX, double bottom)
{
    QImage image(60, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PixelArt::draw(painter, rows, palette, centerX, bottom, 2);
    return image;
}

constexpr std::array<PixelInk, 1> red{{{'X', 0xFF0000}}};

using PixelArtTest = RenderTest;

TEST_F(PixelArtTest, CentresOnTheFirstRowAndRoundsTheLeftEdgeHalfAwayFromZero)
{
    // Six squares centred on 30.5: the left edge 24.5 rounds to 25.
    constexpr std::array<std::string_view, 1> bar{"XXXXXX"};
    QRect area = paintedArea(draw(bar, red, 30.5, 10));
    EXPECT_EQ(area, QRect(25, 8, 12, 2));

    // A first row shorter than the others centres the picture by the first row.
    constexpr std::array<std::string_view, 2> ragged{"XX", "XXXXXX"};
    // Two squares are 4 points wide, so the left edge is 30 - 2 = 28; the longer row starts there
    // too and runs on to 40.
    area = paintedArea(draw(ragged, red, 30, 10));
    EXPECT_EQ(area, QRect(28, 6, 12, 4));
}

TEST_F(PixelArtTest, DrawsOnlyWhatThePaletteNames)
{
    constexpr std::array<std::string_view, 1> row{"XQ.X"};
    const QImage image = draw(row, red, 30, 10);
    // Four squares centred on 30 start at 26, one every 2 points: X at 26, Q at 28, the dot at 30,
    // X at 32. Squares without ink still take up their place.
    EXPECT_EQ(rgb(image, 26, 8), 0xFF0000);
    EXPECT_FALSE(painted(image, 28, 8)) << "Q has no colour";
    EXPECT_FALSE(painted(image, 30, 8)) << "a dot is empty";
    EXPECT_EQ(rgb(image, 32, 8), 0xFF0000);

    // With no rows there is no first row to measure, and nothing is painted.
    EXPECT_TRUE(paintedArea(draw({}, red, 30, 10)).isEmpty());
}

TEST_F(PixelArtTest, TheBoxStandsWhereTheWorkedExamplePutsIt)
{
    // A strip 238 wide puts the bed at 238 - 30 - 8 = 200.
    brain.setAreaWidth(238);
    brain.setPickedBed(CatBed::box);
    ASSERT_EQ(brain.bedX(), 200);
    BedLayerView back(brain, false);
    const QImage image = render(back, 238, 60);

    // Left 200 - 28 = 172, bottom 60 - 3 + 2 = 59, top 59 - 16 = 43: the first
    // row's 'K' in column 1 is the square (174, 43) to (176, 45).
    EXPECT_EQ(rgb(image, 174, 43), 0x222034);
    EXPECT_EQ(rgb(image, 175, 44), 0x222034);
    EXPECT_FALSE(painted(image, 173, 44));
    EXPECT_FALSE(painted(image, 174, 42));
    EXPECT_EQ(rgb(image, 172, 45), 0x222034) << "the second row starts with K";
    EXPECT_EQ(rgb(image, 174, 45), 0xDEB074) << "then L";
    EXPECT_EQ(rgb(image, 178, 47), 0xA06C3A) << "the third row's fourth square is b";
    // The picture is 28 squares wide and 8 high, so 56 × 16 points.
    EXPECT_EQ(paintedArea(image), QRect(172, 43, 56, 16));
}

TEST_F(PixelArtTest, EachBedStandsOnItsOwnLine)
{
    struct Case {
        CatBed bed;
        int bottom; // the first row below the bed
        int rows;
    };
    // The house stands 2 points above the cat's line (h - 3), the others 2 below.
    const Case cases[] = {
        {CatBed::box, 59, 8}, {CatBed::pillow, 59, 6}, {CatBed::house, 55, 16}, {CatBed::hoard, 59, 7}};
    brain.setAreaWidth(238);
    for (const Case& c : cases) {
        SCOPED_TRACE(caseName(c.bed));
        brain.setPickedBed(c.bed);
        BedLayerView back(brain, false);
        const QRect area = paintedArea(render(back, 238, 60));
        // QRect::bottom() is the last row inside the rectangle, hence the 1 added to get the first
        // row below it.
        EXPECT_EQ(area.bottom() + 1, c.bottom);
        EXPECT_EQ(area.top(), c.bottom - 2 * c.rows);
        // A bed may be narrower than 56 points but has to stay inside the columns 172 to 227,
        // which is 28 to either side of bedX.
        EXPECT_GE(area.left(), 172);
        EXPECT_LE(area.right(), 227);
    }
}

TEST_F(PixelArtTest, TheFrontLayerShowsOnlyWhileTheCatLiesInItsBed)
{
    brain.setAreaWidth(238);
    BedLayerView back(brain, false);
    BedLayerView front(brain, true);

    // No bed: nothing at all.
    EXPECT_TRUE(paintedArea(render(back, 238, 60)).isEmpty());
    EXPECT_TRUE(paintedArea(render(front, 238, 60)).isEmpty());

    brain.setPickedBed(CatBed::house);
    EXPECT_FALSE(paintedArea(render(back, 238, 60)).isEmpty());
    EXPECT_TRUE(paintedArea(render(front, 238, 60)).isEmpty()) << "the cat is not in the bed";

    // Walks the cat to the bed and lays it down; the many loops of the last step keep it lying
    // while the layers are rendered.
    brain.run({{.anim = CatAnim::walk, .moveTo = brain.bedX() - 2, .speed = 5},
               {.anim = CatAnim::lieDown, .ends = Posture::lie},
               {.anim = CatAnim::lying, .loops = 100}},
              Activity::idle);
    time.advance(3);
    ASSERT_TRUE(brain.inBed());
    const QImage image = render(front, 238, 60);
    // The front keeps the doorway open, where the back layer is dark.
    EXPECT_FALSE(painted(image, 200, 43)) << "the doorway";
    EXPECT_EQ(rgb(image, 176, 43), 0xE8CEA0) << "the wall beside it";
    EXPECT_EQ(rgb(render(back, 238, 60), 200, 43), 0x1E1A28);
}

TEST_F(PixelArtTest, TheYarnBallLiesLeftInTheStripOnTheCatsLine)
{
    brain.setAreaWidth(300);
    YarnView yarn(brain);
    EXPECT_TRUE(paintedArea(render(yarn, 300, 60)).isEmpty()) << "no yarn chosen";

    brain.setPickedYarn(true);
    ASSERT_EQ(brain.ballX(), 42) << "12 points into the strip, which starts 30 in";
    const QImage image = render(yarn, 300, 60);
    // The ball is 6 squares across, centred on 42 and standing on the line at 57: left 42 - 6 =
    // 36, top 57 - 12 = 45.
    EXPECT_EQ(paintedArea(image), QRect(36, 45, 12, 12));
    EXPECT_EQ(rgb(image, 40, 45), 0x222034) << "row 1 begins ..K";
    EXPECT_EQ(rgb(image, 40, 47), 0xEC5A82) << "row 2, column 3 is p";
    EXPECT_EQ(rgb(image, 42, 47), 0xC83260) << "row 2, column 4 is P";

    brain.setSkin(CatSkin::dragonRuby);
    EXPECT_TRUE(paintedArea(render(yarn, 300, 60)).isEmpty()) << "dragons have no ball";
}

TEST_F(PixelArtTest, TheBallNeverLiesUnderTheBed)
{
    brain.setAreaWidth(300);
    brain.setPickedBed(CatBed::box);
    brain.setPickedYarn(true);
    ASSERT_EQ(brain.ballX(), 42);

    // A narrow strip pushes the bed left over the ball: the ball keeps 6
    // points clear of the bed's left edge.
    brain.setAreaWidth(100);
    // 100 - 30 - 8 = 62, so the bed's left edge is 62 - 28 = 34 and the ball's centre goes to 34 -
    // 6 = 28.
    ASSERT_EQ(brain.bedX(), 62);
    EXPECT_EQ(brain.ballX(), 28);
    BedLayerView back(brain, false);
    YarnView yarn(brain);
    // The ball covers the columns 22 to 33 and the bed may start at 34, so they can touch without
    // sharing a pixel.
    EXPECT_FALSE(paintedArea(render(back, 100, 60)).intersects(paintedArea(render(yarn, 100, 60))));
}

} // namespace
