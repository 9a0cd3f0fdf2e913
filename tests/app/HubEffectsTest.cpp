/*
 * Fires the cat brain's effect hooks by hand on a launched hub and checks which effect panel
 * appears, on which display, and what makes it go. The hooks are set by the launch, so each test
 * launches first. Effects advance in frames of virtual time, which ticks() counts out, and the
 * tests tell them apart by skin: the same web shot gives a web or a paw signal.
 */
#include "HubFixture.h"

#include "cat/brain/CatBrain.h"
#include "expression/effects/CornerWeb.h"
#include "expression/effects/FireBreath.h"
#include "expression/effects/FireBreathView.h"
#include "expression/effects/Fireworks.h"
#include "expression/effects/PawSignal.h"
#include "shell/NotchPanel.h"
#include "support/QtPrint.h"

namespace {

// The desktop effects of the cat's tricks: idle until the cat calls for them.
class HubEffectsTest : public AppDelegateTest {
protected:
    // The notch panel on the built-in display, right of the external one.
    void launch()
    {
        defaults->set(QStringLiteral("tongueMode"), QStringLiteral("always"));
        screens.set({external, builtIn});
        AppDelegateTest::launch();
    }
    // Frames are 1/30 s apart. The extra microsecond keeps rounding from leaving the last one just
    // out of reach: 8 ticks advance slightly more than 0.2667 s.
    void ticks(int count) { time.advance(count / 30.0 + 1e-6); }
};

TEST_F(HubEffectsTest, AWebShotHangsTheWebInATopCornerOfTheNotchPanelsScreenUntilTheCatWakes)
{
    EXPECT_FALSE(hub->cornerWeb().panel().isVisible()) << "idle before the launch";
    launch();
    CatBrain& brain = hub->brain();
    ASSERT_TRUE(brain.onWebShot);
    brain.onWebShot({2600, 960}, true);
    ticks(8);
    ASSERT_TRUE(hub->cornerWeb().panel().isVisible());
    // Its right edge, 3231 + 200 = 3431, is one short of the display's 1920 + 1512 = 3432. Its
    // top, 749 + 200 = 949, is one short of 982 - 32 = 950, the height left below the notch strip.
    EXPECT_EQ(hub->cornerWeb().panel().frame(), (Rect{3231, 749, 200, 200}))
        << "one point inside the built-in display's visible frame";
    EXPECT_FALSE(hub->pawSignal().panel().isVisible());

    brain.onSleepChange(true);
    // Twice as long as the fade after waking is given, so a fade begun by falling asleep would be
    // over.
    time.advance(2);
    EXPECT_TRUE(hub->cornerWeb().panel().isVisible()) << "falling asleep leaves it";
    brain.onSleepChange(false);
    time.advance(1);
    EXPECT_FALSE(hub->cornerWeb().panel().isVisible()) << "waking fades it away";
}

TEST_F(HubEffectsTest, TheGuardianAnswersTheWebShotWithThePawSignal)
{
    launch();
    CatBrain& brain = hub->brain();
    brain.setSkin(CatSkin::guardian);
    brain.onWebShot({2600, 960}, false);
    ticks(8);
    EXPECT_FALSE(hub->cornerWeb().panel().isVisible());
    ASSERT_TRUE(hub->pawSignal().panel().isVisible());
    EXPECT_EQ(hub->pawSignal().panel().frame().x, 1920 + 100 - 60 - 8) << "its spot near the top-left corner";
    brain.onSleepChange(false);
    time.advance(1);
    EXPECT_FALSE(hub->pawSignal().panel().isVisible());
}

TEST_F(HubEffectsTest, FireTakesTheCoatsColoursFollowsTheMouthAndRecedesOnceItIsLost)
{
    launch();
    CatBrain& brain = hub->brain();
    brain.setSkin(CatSkin::dragonEmerald);
    ASSERT_TRUE(brain.onFire);
    const std::optional<CatBrain::Mouth> mouth = brain.fireMouth();
    ASSERT_TRUE(mouth);
    // The target must lie in front of the mouth, and which way the cat faces is not fixed here.
    const double ahead = mouth->facingRight ? 300 : -300;
    brain.onFire(mouth->point, {mouth->point.x + ahead, mouth->point.y - 100});
    EXPECT_TRUE(hub->fireBreath().panel().isVisible());
    EXPECT_EQ(hub->fireBreath().view().colors(), FireColors::of(CatSkin::dragonEmerald));
    ticks(1);
    EXPECT_EQ(hub->fireBreath().frameNo(), 1) << "the dragon's mouth is still there";
    // Changing to a coat without fire takes the mouth away in mid-breath; the next frame then
    // jumps to the receding part instead of going on to 2.
    brain.setSkin(CatSkin::ginger);
    ticks(1);
    EXPECT_EQ(hub->fireBreath().frameNo(), FireBreathView::recedeFrame) << "no dragon, no mouth";
}

TEST_F(HubEffectsTest, AFireworkBurstsWithATap)
{
    launch();
    CatBrain& brain = hub->brain();
    QList<CatHaptic> taps;
    // Replaces the hub's own handler, so the tap is caught here before it becomes a haptic
    // pattern.
    brain.onHaptic = [&](CatHaptic haptic) { taps.append(haptic); };
    ASSERT_TRUE(brain.onFirework);
    brain.onFirework({2600, 960}, {2700, 700});
    EXPECT_TRUE(hub->fireworks().panel().isVisible());
    // Half a second is enough for the rocket to fly and burst, and the list shows that it taps
    // once.
    ticks(15);
    EXPECT_EQ(taps, QList<CatHaptic>{CatHaptic::tap});
}

} // namespace
