/*
 * Launches the app delegate over a fake screen and window list and checks when the cat may leave
 * the notch and where a walk takes it. Screens are set before launch(), and the fake clock is then
 * moved by hand, so delays and walks pass without real waiting.
 */
#include "HubFixture.h"

#include "app/TongueController.h"
#include "cat/brain/CatBrain.h"
#include "cat/roam/Roamer.h"
#include "cat/yarn/YarnToss.h"
#include "shell/NotchPanel.h"

#include <algorithm>

using HubRoamTest = AppDelegateTest;

TEST_F(HubRoamTest, LaunchMakesTheRoamerAndTheYarnTossOnTheNotchPanel)
{
    screens.set({external});
    launch();
    ASSERT_NE(hub->roamer(), nullptr);
    ASSERT_NE(hub->yarnToss(), nullptr);
    EXPECT_TRUE(hub->roamer()->running());
    const QStringList lines = log.lines(QStringLiteral("roam"));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const QString& l) { return l.startsWith(QStringLiteral("следующая прогулка через")); }));

    // A walk asked for goes onto the front window's top; the panel follows.
    applications.frontmost = 4242;
    windowList.list = {FakeWindowList::window(1, {100, 200, 800, 500})};
    ASSERT_TRUE(hub->roamer()->tryWalk(true));
    // The walk ends some ticks later, so time moves in 0.1 s steps, at most 600 of them (60 s); a
    // walk that never ends fails the check below instead of hanging.
    for (int i = 0; i < 600 && hub->brain().place() != CatPlace::out; ++i)
        time.advance(0.1);
    EXPECT_EQ(hub->brain().place(), CatPlace::out);
    EXPECT_TRUE(hub->roamer()->panel().isVisible());
}

TEST_F(HubRoamTest, AQuietCatStaysInAndATuckedTongueIsAskedOutFirst)
{
    screens.set({external});
    launch();
    Roamer& roamer = *hub->roamer();
    TongueController& tongue = *hub->tongue();
    EXPECT_TRUE(roamer.allowed());
    time.advance(TongueController::hideDelay + 0.27);
    ASSERT_TRUE(tongue.collapsed());
    EXPECT_FALSE(roamer.allowed()) << "tucked away in the automatic mode: quiet";
    // A refused prepare() still acts: this call brings the tongue out, so allowed() has to be read
    // before it.
    EXPECT_FALSE(roamer.prepare()) << "the tongue has to come out first";
    EXPECT_FALSE(tongue.collapsed());
}
