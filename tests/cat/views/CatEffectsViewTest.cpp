#include "RenderFixture.h"

#include "cat/views/CatEffectsView.h"

namespace {

// The cat centred at 100 in a container 60 points high, as the worked
// examples have it.
class CatEffectsViewTest : public RenderTest {
protected:
    CatEffectsViewTest() { brain.setAreaWidth(200); }

    QImage render() { return RenderTest::render(view, 200, 60); }

    CatEffectsView view{brain};
};

TEST_F(CatEffectsViewTest, HeartsRiseOnBothSidesHalfACycleApart)
{
    hold({.anim = CatAnim::sit, .mood = CatMood::purring});
    ASSERT_EQ(brain.effectTick(), 0);
    QImage image = render();
    // The first heart's top-left square is at (117, 35); its first row is
    // .X.X., so (119, 35) is filled and (117, 35) is not.
    EXPECT_FALSE(painted(image, 117, 35));
    EXPECT_EQ(rgb(image, 119, 35), 0xFF5980);
    EXPECT_EQ(rgb(image, 117, 37), 0xFF5980) << "the second row is full";
    EXPECT_FALSE(painted(image, 119, 33));
    // The second heart is 6 ticks ahead: three squares higher, at (73, 29).
    EXPECT_EQ(rgb(image, 75, 29), 0xFF5980);
    EXPECT_FALSE(painted(image, 75, 27));
    EXPECT_EQ(paintedArea(image), QRect(73, 29, 54, 16));

    time.advance(10 * CatBrain::frameInterval);
    ASSERT_EQ(brain.effectTick(), 10);
    image = render();
    // g = 10: the first heart at half opacity, its top at 25 and one square right.
    EXPECT_EQ(qAlpha(image.pixel(121, 25)), 128);
    // g = 4: the second heart opaque, one square right, its top at 31.
    EXPECT_EQ(rgb(image, 77, 31), 0xFF5980);
    EXPECT_FALSE(painted(image, 75, 31));
}

TEST_F(CatEffectsViewTest, ASleepingCatFacingLeftHasItsZsOnTheLeft)
{
    face(false);
    hold({.anim = CatAnim::sleep, .mood = CatMood::asleep});
    const QImage image = render();
    // Big Z: left edge cx - 14, top 60 - 3 - 22 - 8 = 27; small z: cx - 25, 60 - 3 - 28 - 6 = 23.
    EXPECT_EQ(paintedArea(image), QRect(75, 23, 19, 12));
    EXPECT_EQ(qAlpha(image.pixel(86, 27)), 191) << "white at 0.75";
    EXPECT_EQ(qAlpha(image.pixel(75, 23)), 134) << "the small z at 0.75 × 0.7";
    EXPECT_FALSE(painted(image, 75, 25)) << "the small z's middle row is .X.";
}

TEST_F(CatEffectsViewTest, AScaredCatShowsTheBangInFrontOfIt)
{
    struct Case {
        CatMood mood;
        bool right;
        int left;
    };
    const Case cases[] = {{CatMood::scared, false, 81}, {CatMood::alert, true, 117}};
    for (const Case& c : cases) {
        SCOPED_TRACE(caseName(c.mood));
        face(c.right);
        hold({.anim = CatAnim::sit, .mood = c.mood});
        const QImage image = render();
        // One column, squares topped at h - 33, h - 31, h - 29 and h - 25; h - 27 is empty.
        EXPECT_EQ(paintedArea(image), QRect(c.left, 27, 2, 10));
        for (const int top : {27, 29, 31, 35})
            EXPECT_EQ(rgb(image, c.left, top), 0xFFD933) << top;
        EXPECT_FALSE(painted(image, c.left, 33));
    }
}

TEST_F(CatEffectsViewTest, TheNoteSwingsWithTheBeatOnlyForTheCatAtHome)
{
    face(true);
    hold({.anim = CatAnim::sit, .mood = CatMood::calm});
    EXPECT_TRUE(paintedArea(render()).isEmpty()) << "no music";

    // On the beat it stands on the side the cat faces, 3 points higher.
    view.setBeat(true);
    EXPECT_EQ(paintedArea(render()), QRect(109, 19, 10, 12));
    view.setBeat(false);
    EXPECT_EQ(paintedArea(render()), QRect(81, 22, 10, 12));
    EXPECT_EQ(qAlpha(render().pixel(85, 22)), 204) << "white at 0.8";

    // The roaming cat, placed by a fixed x, shows no note.
    view.setFixedX(56);
    EXPECT_TRUE(paintedArea(render()).isEmpty());

    // A purring cat shows hearts whatever the beat.
    view.setFixedX(std::nullopt);
    hold({.anim = CatAnim::sit, .mood = CatMood::purring});
    EXPECT_EQ(rgb(render(), 119, 35), 0xFF5980);
}

TEST_F(CatEffectsViewTest, AFixedXPlacesTheSignsWhateverTheBrainsX)
{
    face(true);
    hold({.anim = CatAnim::sit, .mood = CatMood::scared});
    view.setFixedX(56);
    EXPECT_EQ(paintedArea(render()), QRect(73, 27, 2, 10));
}

} // namespace
