/*
 * Renders a CatSpriteView offscreen over made-up sheets and checks where its pixels land and in
 * what colour. A test marks one sheet pixel or fills the dragon sheets, sets the fixture brain's
 * skin and facing, and reads the picture back through paintedArea() and rgb(). The brain stands at
 * x = 100 in an area 200 wide, and the expected rectangles build on that. The last test paints
 * nothing and asks CatBox::centreX directly.
 */
#include "RenderFixture.h"

#include "cat/sprites/CatAnim.h"
#include "cat/sprites/CatSpriteSheet.h"
#include "cat/sprites/SheetFixture.h"
#include "cat/views/CatBox.h"
#include "cat/views/CatSpriteView.h"

namespace {

constexpr std::uint32_t marker = 0x123456;

// A cat sheet with one pixel set in the sitting cat's first cell, and dragon
// sheets whose every cell is filled.
class CatSpriteViewTest : public RenderTest {
protected:
    CatSpriteViewTest() { brain.setAreaWidth(200); }

    static std::unique_ptr<CatSpriteSheet> sheetWith(int x, int y, bool dragons = true)
    {
        // The null image returned for a dragon sheet plays the part of a missing one.
        return CatSpriteSheet::load([x, y, dragons](const QString& name, int) {
            if (name.startsWith(QStringLiteral("dragon"))) {
                if (!dragons)
                    return QImage();
                QImage sheet(512, 51 * 64, QImage::Format_RGBA8888);
                // QColor::fromRgb ignores the alpha byte, so the marker fills the sheet fully
                // opaque.
                sheet.fill(QColor::fromRgb(marker));
                return sheet;
            }
            QImage sheet = fixture::sheet();
            const SpriteFrame sit = frames(CatAnim::sit)[0];
            fixture::set(sheet, sit.row, sit.col, x, y, marker);
            return sheet;
        });
    }
};

TEST_F(CatSpriteViewTest, ASheetPixelIsATwoPointSquareMirroredWhenTheCatFacesLeft)
{
    const auto sheet = sheetWith(0, 31);
    CatSpriteView view(brain, sheet.get());
    // The box's left edge is 100 - 32; the bottom row's squares end 3 points
    // above the container's bottom edge.
    face(true);
    EXPECT_EQ(paintedArea(render(view, 200, 60)), QRect(68, 55, 2, 2));
    face(false);
    EXPECT_EQ(paintedArea(render(view, 200, 60)), QRect(130, 55, 2, 2)) << "x' = 31 - 0";
    EXPECT_EQ(rgb(render(view, 200, 60), 130, 55), marker);

    view.setBob(1);
    EXPECT_EQ(paintedArea(render(view, 200, 60)), QRect(130, 56, 2, 2)) << "a bob moves the cat down";
    view.setFixedX(56);
    // The box now starts at 56 - 32 = 24, and mirrored column 0 lands at 24 + 2 · 31 = 86.
    EXPECT_EQ(paintedArea(render(view, 200, 60)), QRect(86, 56, 2, 2)) << "a fixed x wins over the brain's";
}

TEST_F(CatSpriteViewTest, TheTopLeftPixelIsAtTheBoxsTopLeft)
{
    const auto sheet = sheetWith(5, 0);
    CatSpriteView view(brain, sheet.get());
    face(true);
    // Top edge (60 - 3) - 2 · 32 = -7: the box's top row lies above the container.
    view.setBob(20);
    // Column 5 gives 68 + 2 · 5 = 78, and the bob of 20 brings the top row from -7 to 13, inside
    // the image.
    EXPECT_EQ(paintedArea(render(view, 200, 60)), QRect(78, 13, 2, 2));
}

TEST_F(CatSpriteViewTest, ADragonIsFortyEightPointsSquareOnTheSameBottomLine)
{
    const auto sheet = sheetWith(0, 0);
    brain.setSkin(CatSkin::dragonEmerald);
    CatSpriteView view(brain, sheet.get());
    const QImage image = render(view, 200, 60);
    EXPECT_EQ(paintedArea(image), QRect(76, 9, 48, 48));
    EXPECT_EQ(rgb(image, 100, 30), marker);
}

TEST_F(CatSpriteViewTest, WithoutAFrameAnOrangeSquareStandsInForTheCat)
{
    // No sheet at all, and a dragon whose sheet is missing.
    const auto noDragons = sheetWith(0, 0, false);
    CatSpriteView bare(brain, nullptr);
    CatSpriteView dragon(brain, noDragons.get());
    // At height 70 the whole square fits, as 70 - 3 - 64 = 3; at 60 its top would be cut off.
    QImage image = render(bare, 200, 70);
    EXPECT_EQ(paintedArea(image), QRect(68, 3, 64, 64));
    EXPECT_EQ(rgb(image, 100, 30), 0xFF9500);

    brain.setSkin(CatSkin::dragonRuby);
    face(false);
    image = render(dragon, 200, 70);
    EXPECT_EQ(paintedArea(image), QRect(68, 3, 64, 64)) << "mirrored and placed like a real frame";
}

TEST_F(CatSpriteViewTest, TheCentreSnapsToHalfPointsUnlessFixed)
{
    struct Case {
        double x;
        std::optional<double> fixedX;
        double centre;
    };
    // 100.25 doubles to 200.5, rounds up to 201 and halves to 100.5; a fixed x skips the rounding.
    const Case cases[] = {{100.3, std::nullopt, 100.5},
                          {100.2, std::nullopt, 100.0},
                          {100.25, std::nullopt, 100.5},
                          {100.3, 56.0, 56.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        CatBrain cat(time, time, random);
        // The brain starts in the middle of its area, so twice x puts it at x.
        cat.setAreaWidth(2 * c.x);
        ASSERT_EQ(cat.x(), c.x);
        EXPECT_EQ(CatBox::centreX(cat, c.fixedX), c.centre);
    }
}

} // namespace
