#include "HubFixture.h"

#include "app/HubCommands.h"
#include "app/TongueController.h"
#include "cat/brain/CatBrain.h"
#include "cat/roam/Roamer.h"
#include "cat/training/Training.h"
#include "expression/speech/Speech.h"
#include "expression/speech/SpeechUI.h"
#include "shell/NotchPanel.h"

namespace {

// The hub's commands, as the menus, voice and the cat window call them.
class HubCommandsTest : public AppDelegateTest {
protected:
    void launchAtLevel(qint64 xp)
    {
        // The training reads its points when the hub is made.
        defaults->set(QStringLiteral("training.xp"), xp);
        hub = std::make_unique<AppDelegate>(servicesAt(time));
        defaults->set(QStringLiteral("tongueMode"), QStringLiteral("always"));
        screens.set({external});
        hub->launch();
    }
    QString bubbleText() const
    {
        Speech* speech = hub->speech();
        return speech && speech->panel().isVisible() ? speech->ui().text() : QString();
    }
};

TEST_F(HubCommandsTest, ATrickAboveTheLevelIsRefusedInAThoughtAndAtItsLevelTheCatDoesIt)
{
    launchAtLevel(420); // level 7
    CatBrain& brain = hub->brain();
    HubCommands::performTrick(*hub, Trick::dig, HubCommands::menuTries);
    EXPECT_EQ(bubbleText(), QStringLiteral("ещё не умею «Ищи клад» — с 8 уровня"));
    EXPECT_NE(brain.activity(), Activity::reaction);

    hub->training().gain(140); // level 8
    ASSERT_EQ(hub->training().level(), 8);
    HubCommands::performTrick(*hub, Trick::dig, HubCommands::menuTries);
    time.advance(AppDelegate::tongueOutDelay);
    EXPECT_EQ(brain.activity(), Activity::reaction) << "the cat digs at home";
}

TEST_F(HubCommandsTest, ATrickWaitsWhileTheCatIsOutOfReach)
{
    launchAtLevel(0);
    CatBrain& brain = hub->brain();
    hub->setTongueHidden(true);
    HubCommands::performTrick(*hub, Trick::sit, HubCommands::menuTries);
    hub->setTongueHidden(false);
    time.advance(1);
    EXPECT_NE(brain.activity(), Activity::reaction);
}

TEST_F(HubCommandsTest, AnOutsideCatDoesTheTrickOnItsWindowTop)
{
    launchAtLevel(0);
    CatBrain& brain = hub->brain();
    const CatGround windowTop{{400, 700}, 0, 300, 0};
    brain.roamWalk(windowTop, 150, 100);
    // Out, and landed on its feet.
    for (int i = 0; i < 700 && !brain.canTrickOutside(); ++i)
        time.advance(0.1);
    ASSERT_TRUE(brain.canTrickOutside());

    HubCommands::performTrick(*hub, Trick::sit, HubCommands::menuTries);
    EXPECT_EQ(brain.place(), CatPlace::out);
    EXPECT_EQ(brain.ground(), windowTop) << "done where it stands";
    ASSERT_TRUE(brain.currentStep());
    EXPECT_EQ(*brain.currentStep(), brain.trickSteps(Trick::sit).front()) << "sitting out there";
}

} // namespace
