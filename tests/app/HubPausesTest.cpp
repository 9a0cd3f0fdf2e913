/*
 * Drives the hub through a full-screen block, the screens' sleep and a fake game, alone and
 * overlapping, and checks what is stopped after each step. Two things are followed separately: the
 * brain, which can be paused and hidden, and the companions, which expectCompanions() checks
 * together. The causes overlap, so the end of one must not bring back what another still holds,
 * and the order of the calls in each test is the point of it. The last test reads the permissions
 * that the tongue, shelf, speech and pranks ask before acting.
 */
#include "HubFixture.h"

#include "app/TongueController.h"
#include "cat/brain/CatBrain.h"
#include "cat/cursor/CursorTracker.h"
#include "cat/roam/Roamer.h"
#include "cat/yarn/YarnToss.h"
#include "expression/pranks/Prankster.h"
#include "expression/speech/Speech.h"
#include "games/FakeGame.h"
#include "games/engine/GameController.h"
#include "shelf/panel/ShelfController.h"
#include "shell/NotchPanel.h"

#include <array>

namespace {

// What stops the cat and its companions, and what brings them back: the
// screens' sleep, a full-screen application hiding the tongue, and a game.
class HubPausesTest : public AppDelegateTest {
protected:
    void SetUp() override
    {
        defaults->set(QStringLiteral("tongueMode"), QStringLiteral("always"));
        screens.set({external});
        // Replaced before any game is played, so playGame() runs a fake whatever kind is asked
        // for.
        hub->games().makeGame = [](GameKind) { return std::make_unique<FakeGame>(); };
        launch();
        // The tests use the yarn toss through its pointer without looking again, so a missing one
        // stops them here.
        ASSERT_NE(hub->yarnToss(), nullptr);
    }
    // The tracker, roaming and the yarn toss, which go and come together.
    void expectCompanions(bool running, const char* when) const
    {
        EXPECT_EQ(hub->tracker()->running(), running) << when;
        EXPECT_EQ(hub->roamer()->running(), running) << when;
        EXPECT_EQ(hub->yarnToss()->running(), running) << when;
    }
};

TEST_F(HubPausesTest, TheTongueHiddenPausesOnceAndItsReturnResumesWhateverTheScreens)
{
    CatBrain& brain = hub->brain();
    // Opened so that the hide below has a shelf to close.
    hub->shelf()->open(ShelfMode::sticky);

    hub->block(Blocker::fullScreen, true);
    EXPECT_TRUE(brain.isPaused());
    EXPECT_FALSE(hub->shelf()->isOpen());
    EXPECT_FALSE(hub->panel()->isVisible());
    EXPECT_FALSE(hub->tongue()->canRun()) << "the tongue stays in while it is out of sight";

    // A second hide changes nothing; a layout of the screens leaves the panel out.
    brain.resume();
    // The brain was resumed by hand as a probe: had the repeated hide done its work again, it
    // would be paused now.
    hub->block(Blocker::fullScreen, true);
    EXPECT_FALSE(brain.isPaused());
    hub->showPanel();
    EXPECT_FALSE(hub->panel()->isVisible());
    // Puts back the pause the probe lifted, so the sleep and wake below start from the state a
    // hidden tongue leaves.
    brain.pause();

    // A wake under the hidden tongue brings the companions back, not the cat.
    session.screensDidSleep();
    EXPECT_FALSE(hub->tracker()->running());
    EXPECT_FALSE(hub->roamer()->running());
    EXPECT_TRUE(hub->yarnToss()->running()) << "the yarn toss keeps going while the screens sleep";
    session.screensDidWake();
    expectCompanions(true, "woken under the hidden tongue");
    // The full-screen block still holds, so the wake alone does not resume the cat.
    EXPECT_TRUE(brain.isPaused());

    hub->block(Blocker::fullScreen, false);
    EXPECT_FALSE(brain.isPaused());
    EXPECT_TRUE(hub->panel()->isVisible());
    EXPECT_TRUE(hub->tongue()->canRun());
}

TEST_F(HubPausesTest, AGameStopsTheCompanionsAndAWakeDuringItLeavesThemStopped)
{
    CatBrain& brain = hub->brain();
    hub->playGame(GameKind::snake);
    ASSERT_TRUE(hub->gameRuns());
    expectCompanions(false, "over a game");
    EXPECT_TRUE(brain.isPaused());

    session.screensDidSleep();
    // The wake would restart the companions if it did not look at the game still running.
    session.screensDidWake();
    expectCompanions(false, "woken during a game");
    EXPECT_TRUE(brain.isPaused());
    // Hidden is checked apart from paused: the game keeps the cat both still and out of sight.
    EXPECT_TRUE(brain.hidden()) << "the cat cannot walk out over the game";
    EXPECT_TRUE(hub->shelf()->running());

    hub->games().stop();
    expectCompanions(true, "after the game");
    EXPECT_FALSE(brain.isPaused());
}

TEST_F(HubPausesTest, AGameEndingInSleepLeavesAllToTheWakeYarnTossIncluded)
{
    CatBrain& brain = hub->brain();
    hub->playGame(GameKind::snake);
    session.screensDidSleep();
    hub->games().stop();
    // Sleep alone leaves the yarn toss running, as the first test shows. Here the game had stopped
    // it, and the game's end must not restart it while the screens are still asleep.
    expectCompanions(false, "the game ended in sleep");
    EXPECT_TRUE(brain.isPaused());

    session.screensDidWake();
    expectCompanions(true, "woken after the game");
    EXPECT_FALSE(brain.isPaused());
}

TEST_F(HubPausesTest, AGameEndingUnderTheHiddenTongueResumesTheCatAllTheSame)
{
    CatBrain& brain = hub->brain();
    hub->block(Blocker::fullScreen, true);
    hub->playGame(GameKind::snake);
    hub->games().stop();
    // The block is still on, yet the game's end resumes the cat, unlike a wake under the same
    // block, which leaves it paused.
    EXPECT_FALSE(brain.isPaused());
    EXPECT_FALSE(brain.hidden());
}

TEST_F(HubPausesTest, TheTongueShownAgainDuringAGameLeavesTheCatPausedUntilTheGameEnds)
{
    // The game's full-screen window hides the tongue; switching away from it shows the tongue again.
    CatBrain& brain = hub->brain();
    hub->playGame(GameKind::snake);
    hub->block(Blocker::fullScreen, true);
    // Lifting the block normally resumes the brain, but here the game still holds it.
    hub->block(Blocker::fullScreen, false);
    EXPECT_TRUE(hub->panel()->isVisible());
    EXPECT_TRUE(brain.isPaused()) << "the hidden cat does not live on under the game";
    EXPECT_TRUE(brain.hidden());
    hub->games().stop();
    EXPECT_FALSE(brain.isPaused());
}

TEST_F(HubPausesTest, TheHiddenTongueClosesEveryGateAndAGameClosesAllButTheTongues)
{
    // Asks all four gates anew at each call. Comparing them as one array shows the whole state
    // when a check fails.
    const auto gates = [this] {
        return std::array{hub->tongue()->canRun(), hub->shelf()->canSwipe(), hub->speech()->canSpeak(),
                          hub->prankster()->canRun()};
    };
    hub->block(Blocker::fullScreen, true);
    // The extra parentheses keep the macro from splitting the array at its commas.
    EXPECT_EQ(gates(), (std::array{false, false, false, false})) << "tongue, swipes, speech, pranks";
    hub->block(Blocker::fullScreen, false);
    EXPECT_EQ(gates(), (std::array{true, true, true, true}));

    hub->playGame(GameKind::snake);
    // A game by itself does not hide the tongue, so that gate stays open while swipes, speech and
    // pranks are held back.
    EXPECT_EQ(gates(), (std::array{true, false, false, false}));
    hub->games().stop();
}

} // namespace
