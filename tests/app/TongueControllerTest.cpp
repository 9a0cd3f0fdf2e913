/*
 * Drives the controller that tucks the tongue into the notch and slides it out again, with virtual
 * time in place of waiting. A look, evaluate(), arms a hide when nothing keeps the tongue out; 3 s
 * later the content slides up for 0.25 s, and 0.27 s after the slide began the panel shrinks to
 * the notch. The cat's brain, the notch panel and the timers are shared with the controller, so
 * the tests read the outcome from them as well as from its own state. Frames must be set before
 * the first look. The last tests cover the thin strip shown under the notch for a running timer.
 */
#include "app/TongueController.h"
#include "cat/brain/CatBrain.h"
#include "platform/x11/OverlayWindow.h"
#include "shell/NotchPanel.h"
#include "support/LogCapture.h"
#include "support/ScopedDefaults.h"
#include "support/ScriptedRandom.h"
#include "support/VirtualTime.h"
#include "tabs/timers/CatTimer.h"

#include <gtest/gtest.h>

#include <QWindow>

#include <algorithm>
#include <memory>

namespace {

// A fake notch 200 × 24 at the top centre of a 1920 × 1080 screen, the open
// tongue 38 points below it.
const Rect notch{860, 1056, 200, 24};
// y grows upward here: the frame starts 38 points below the notch at 1056 - 38 = 1018, and its
// height of 24 + 38 = 62 ends at the screen's top edge, 1080.
const Rect full{860, 1018, 200, 62};

// The controller is the last member, so it is destroyed before the brain, the panel and the timers
// it works on. It is not built with the fixture, which lets a test write the defaults first.
class TongueControllerTest : public ::testing::Test {
protected:
    ScopedDefaults defaults;
    LogCapture log;
    VirtualTime time;
    ScriptedRandom random;
    CatBrain brain{time, time, random};
    NotchPanel panel{full};
    CatTimer timers{time, time, defaults.store()};
    std::unique_ptr<TongueController> tongue;

    TongueControllerTest()
    {
        brain.setHomeOrigin(full.origin());
        brain.setAreaWidth(full.width);
    }

    // Builds a fresh controller and gives it its frames; an earlier one is destroyed once the new
    // one exists. With fake set, the notch is one drawn on an ordinary screen and not a cutout of
    // the display.
    TongueController& make(bool fake = true)
    {
        tongue = std::make_unique<TongueController>(brain, &panel, timers, time, time);
        tongue->setFrames(full, notch, fake);
        return *tongue;
    }

    // Waits out the auto-hide and the tuck-away slide.
    void tuckAway()
    {
        // The look arms the hide, the full delay starts the slide, and 0.27 s more completes it. A
        // pointer that is close, an open shelf or a mode that forbids hiding would make this
        // helper fail.
        tongue->evaluate();
        time.advance(TongueController::hideDelay + 0.27);
        ASSERT_TRUE(tongue->collapsed());
    }

    QStringList tongueLines() const { return log.lines(QStringLiteral("tongue")); }
};

// The stored word must match exactly, case included. Anything else, even a value that is not a
// text, gives the automatic mode and no error.
TEST_F(TongueControllerTest, TheModeIsReadFromTheDefaultsAndIsAutomaticUnlessRecognised)
{
    struct Case {
        const char* name;
        std::optional<Defaults::Value> stored;
        TongueMode mode;
    };
    const Case cases[] = {
        {"missing", std::nullopt, TongueMode::automatic},
        {"always", QStringLiteral("always"), TongueMode::always},
        {"whenAsleep", QStringLiteral("whenAsleep"), TongueMode::whenAsleep},
        {"auto", QStringLiteral("auto"), TongueMode::automatic},
        {"capitalised", QStringLiteral("Always"), TongueMode::automatic},
        {"unknown", QStringLiteral("sometimes"), TongueMode::automatic},
        {"not a text", qint64(0), TongueMode::automatic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The defaults are shared by all the cases, so the previous value has to go or the
        // "missing" case would depend on its place in the list.
        defaults->remove(QStringLiteral("tongueMode"));
        if (c.stored)
            defaults->set(QStringLiteral("tongueMode"), *c.stored);
        // The controller is built after the value has been stored, since that is when this test
        // expects it to be read.
        EXPECT_EQ(make().mode(), c.mode);
    }
}

TEST_F(TongueControllerTest, InTheAutomaticModeItTucksAwayThreeSecondsAfterTheCatWentIdle)
{
    make();
    tongue->evaluate();
    // One hundredth of a second before the delay ends: the hide is still waiting, and nothing has
    // moved or been logged.
    time.advance(2.99);
    EXPECT_TRUE(tongue->hidePending());
    EXPECT_FALSE(tongue->animating());
    EXPECT_TRUE(tongueLines().isEmpty());

    // The content slides up into the notch over 0.25 s, slowly at first.
    time.advance(0.01);
    EXPECT_EQ(tongueLines(), QStringList{QStringLiteral("прячется")});
    EXPECT_TRUE(tongue->animating());
    EXPECT_TRUE(tongue->state().up());
    // Half of the 0.25 s slide. An even slide would stand at 0.5 here, so a value well below it
    // shows the slow start.
    time.advance(0.125);
    EXPECT_GT(tongue->state().raised(), 0.05);
    EXPECT_LT(tongue->state().raised(), 0.5) << "an ease-in slide";
    time.advance(0.125);
    EXPECT_EQ(tongue->state().raised(), 1);
    // The content is fully raised, but the panel keeps its size for another 0.02 s, until the step
    // that tucks it away.
    EXPECT_FALSE(tongue->collapsed());

    // 0.27 s after the start it is tucked away: the panel shrinks to the
    // notch and, under a fake notch, vanishes; the cat sits down and pauses.
    time.advance(0.02);
    EXPECT_TRUE(tongue->collapsed());
    EXPECT_FALSE(tongue->animating());
    EXPECT_TRUE(tongue->state().collapsed());
    EXPECT_FALSE(tongue->state().up());
    // The raise is taken back once the tongue is tucked away; from then on collapsed() tells that
    // it is out of sight, not the content's position.
    EXPECT_EQ(tongue->state().raised(), 0);
    EXPECT_EQ(panel.frame(), notch);
    EXPECT_EQ(panel.windowOpacity(), 0);
    EXPECT_TRUE(brain.isPaused());
    EXPECT_TRUE(tongue->pausedBrain());
    EXPECT_EQ(brain.posture(), Posture::sit);
    EXPECT_EQ(time.pendingTasks(), 0) << "nothing ticks while the tongue is away";
}

TEST_F(TongueControllerTest, RepeatedLooksKeepOneHideTimedFromTheFirst)
{
    make();
    tongue->evaluate();
    time.advance(2);
    tongue->evaluate();
    tongue->evaluate();
    // This is 3 s after the first look but 1 s after the last two. Had they restarted the delay,
    // the hide would be due at 5 s and nothing would be logged yet.
    time.advance(1);
    EXPECT_EQ(tongueLines(), QStringList{QStringLiteral("прячется")});
}

TEST_F(TongueControllerTest, ACatBusyWhenTheHideIsDueKeepsTheTongueOutUntilTheNextLook)
{
    make();
    tongue->evaluate();
    time.advance(2.5);
    brain.send(CatEvent::plain(CatEventKind::scared));
    ASSERT_EQ(brain.activity(), Activity::reaction);
    // The hide armed at the start falls due now and finds the cat busy. It is dropped, not put
    // off, so from here on nothing is pending.
    time.advance(0.5);
    EXPECT_FALSE(tongue->hidePending());
    EXPECT_TRUE(tongueLines().isEmpty());
    tongue->evaluate();
    EXPECT_FALSE(tongue->hidePending()) << "a look while the cat is busy arms nothing";
    // The cat calms down within these 10 s, but the fixture connects nothing to its rest, so no
    // look follows and the tongue stays out.
    time.advance(10);
    EXPECT_FALSE(tongue->collapsed());

    // The cat has settled down: the next look arms the hide again.
    ASSERT_EQ(brain.activity(), Activity::idle);
    tongue->evaluate();
    EXPECT_TRUE(tongue->hidePending());
}

TEST_F(TongueControllerTest, ACatLeftWithAStillPointerToHuntGoesIdleAndTheTongueTucksAway)
{
    // Where a pointer at either end of the tongue or above the cat's head
    // lies, the cat can never stand under it: it used to pounce on for good.
    const struct {
        const char* name;
        double x;
        bool high;
    } cases[] = {
        {"beyond the strip's left end", 5, false},
        {"beyond its right end", 195, false},
        {"above the cat", 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own cat and controller. The controller is declared second and so is
        // destroyed first, while the cat it refers to still exists.
        CatBrain cat(time, time, random);
        cat.setHomeOrigin(full.origin());
        cat.setAreaWidth(full.width);
        TongueController controller(cat, &panel, timers, time, time);
        controller.setFrames(full, notch, true);
        // Closes the circle: a cat that comes to rest asks for a look, and that look arms the
        // hide. Without it the single look below would have to meet an idle cat.
        cat.onRest = [&] { controller.evaluate(); };
        cat.start();
        // The cat heard of the pointer over the tongue last; it has since
        // left without a movement the cat heard, as when it went while the
        // cat was paused or out.
        cat.cursor({c.x, c.high ? 50.0 : 10.0}, CursorZone::inside);
        controller.evaluate();
        // 1200 steps of 0.1 s are the two minutes of the message below. The small steps let the
        // loop stop soon after the tongue is tucked away.
        for (int i = 0; i < 1200 && !controller.collapsed(); ++i)
            time.advance(0.1);
        EXPECT_TRUE(controller.collapsed()) << "still out after two minutes, the cat " << caseName(cat.activity());
        EXPECT_EQ(time.pendingTasks(), 0) << "nothing ticks once it is tucked away";
        // The panel is shared by the cases and was left at the notch's size and transparent, so it
        // is put back for the next controller.
        panel.setFrame(full);
        panel.setWindowOpacity(1);
    }
}

TEST_F(TongueControllerTest, TheCursorArrivingDuringTheTuckAwayBringsTheTongueBackDown)
{
    make();
    tongue->evaluate();
    time.advance(3.1);
    ASSERT_TRUE(tongue->animating());

    // The slide began at 3 s, so it is 0.1 s under way when the pointer arrives inside the open
    // frame.
    tongue->cursorMoved({960, 1030});
    EXPECT_TRUE(tongue->cursorClose());
    EXPECT_FALSE(tongue->expand()) << "still sliding";
    // At 3.27 s the tuck-away would be complete. Instead the panel keeps its frame, the cat is not
    // paused and the content starts back down, which takes another 0.25 s.
    time.advance(0.17);
    EXPECT_FALSE(tongue->collapsed());
    EXPECT_FALSE(tongue->state().up());
    EXPECT_FALSE(brain.isPaused());
    time.advance(0.25);
    EXPECT_EQ(tongue->state().raised(), 0);
    EXPECT_EQ(panel.frame(), full);
    EXPECT_TRUE(tongue->expand()) << "out and still";
}

TEST_F(TongueControllerTest, ExpandingDuringTheTuckAwayTurnsItBackAndTucksAgainOnlyAfterTheFullDelay)
{
    make();
    tongue->evaluate();
    time.advance(3.1);
    ASSERT_TRUE(tongue->animating());

    // False tells the caller that the tongue is not ready yet. The request still counts: it turns
    // the slide back.
    EXPECT_FALSE(tongue->expand()) << "still sliding";
    time.advance(0.17);
    EXPECT_FALSE(tongue->collapsed()) << "a bubble due now must find the tongue out";
    EXPECT_FALSE(brain.isPaused());
    time.advance(0.25);
    EXPECT_EQ(tongue->state().raised(), 0);
    // This call finds the tongue out and restarts the delay, so the times below count from here:
    // at 2.9 s nothing moves, and at 3.3 s the tongue is past the 3.27 s it needs to be tucked
    // away.
    EXPECT_TRUE(tongue->expand()) << "out and still";
    time.advance(TongueController::hideDelay - 0.1);
    EXPECT_FALSE(tongue->animating());
    time.advance(0.1 + 0.3);
    EXPECT_TRUE(tongue->collapsed()) << "nothing keeps it out any longer";
}

TEST_F(TongueControllerTest, ExpandingSlidesTheTongueOutAndResumesTheCatItPaused)
{
    make();
    tuckAway();
    log.clear();

    EXPECT_FALSE(tongue->expand());
    EXPECT_EQ(tongueLines(), QStringList{QStringLiteral("выезжает")});
    EXPECT_FALSE(tongue->collapsed());
    EXPECT_FALSE(tongue->state().collapsed());
    EXPECT_TRUE(tongue->state().up()) << "the content stands raised, out of sight";
    // The panel gets its full frame at once while the content is still raised, so there is room
    // for the slide before anything comes into view.
    EXPECT_EQ(tongue->state().raised(), 1);
    EXPECT_EQ(panel.frame(), full);
    EXPECT_EQ(panel.windowOpacity(), 1);
    EXPECT_FALSE(brain.isPaused());
    EXPECT_FALSE(tongue->pausedBrain());

    // After this short step the content starts down. The two halves that follow make up the 0.25 s
    // slide, so the way out also takes 0.27 s in all.
    time.advance(0.02);
    EXPECT_FALSE(tongue->state().up());
    time.advance(0.125);
    EXPECT_LT(tongue->state().raised(), 0.5) << "an ease-out slide covers most of the way first";
    time.advance(0.125);
    EXPECT_EQ(tongue->state().raised(), 0);
    EXPECT_FALSE(tongue->animating());
    EXPECT_TRUE(tongue->hidePending()) << "the look after the slide arms the next hide";
}

TEST_F(TongueControllerTest, ACatThatMayNotRunStaysPausedForTheHub)
{
    make();
    bool awake = false;
    // The controller asks this before it resumes the cat. With the answer no, the cat stays paused
    // but the controller gives up its own hold, so whoever resumes the cat later is not stopped by
    // it.
    tongue->canRun = [&awake] { return awake; };
    tuckAway();
    tongue->expand();
    EXPECT_TRUE(brain.isPaused());
    EXPECT_FALSE(tongue->pausedBrain()) << "the hub's resume is no longer held back";
}

TEST_F(TongueControllerTest, ExpandingAnOpenTongueAnswersAtOnceAndRestartsTheDelay)
{
    make();
    tongue->evaluate();
    time.advance(2);
    // The first hide was due at 3 s. This call moves it to 5 s, which is why nothing is logged at
    // 4 s and the hide comes one second later.
    EXPECT_TRUE(tongue->expand());
    time.advance(2);
    EXPECT_TRUE(tongueLines().isEmpty());
    time.advance(1);
    EXPECT_EQ(tongueLines(), QStringList{QStringLiteral("прячется")});
}

TEST_F(TongueControllerTest, AlwaysNeverTucksAwayAndSwitchingToItBringsTheTongueOut)
{
    make();
    tuckAway();
    log.clear();

    // One call has to store the mode, log it and bring the tongue out, in this order of log lines.
    // No look is needed for it.
    tongue->setMode(TongueMode::always);
    EXPECT_EQ(defaults->string(QStringLiteral("tongueMode")), QStringLiteral("always"));
    EXPECT_EQ(tongueLines(), (QStringList{QStringLiteral("режим always"), QStringLiteral("выезжает")}));
    EXPECT_FALSE(tongue->collapsed());
    time.advance(60);
    tongue->evaluate();
    time.advance(60);
    EXPECT_FALSE(tongue->collapsed());

    tongue->setMode(TongueMode::automatic);
    // The word stored differs from the enumerator: automatic is written as "auto", the spelling
    // the mode is read back from.
    EXPECT_EQ(defaults->string(QStringLiteral("tongueMode")), QStringLiteral("auto"));
    EXPECT_TRUE(log.contains(QStringLiteral("tongue"), QStringLiteral("режим auto")));
    // Nobody calls evaluate() after the switch, so setMode itself must have looked and armed the
    // hide: 3 s of delay and 0.27 s of slide.
    time.advance(3.27);
    EXPECT_TRUE(tongue->collapsed());
}

TEST_F(TongueControllerTest, WhenAsleepItTucksAwayOnlyForASleepingCatAndLetsItSleepOn)
{
    // Stored before make(), so the controller starts in this mode and setMode is not involved.
    defaults->set(QStringLiteral("tongueMode"), QStringLiteral("whenAsleep"));
    make();
    tongue->evaluate();
    time.advance(60);
    EXPECT_FALSE(tongue->collapsed()) << "the cat is awake";

    // Sleep is told to the controller and not read from the brain, which these tests leave awake;
    // the look afterwards arms the hide.
    tongue->setAsleep(true);
    tongue->evaluate();
    time.advance(3.27);
    EXPECT_TRUE(tongue->collapsed());
    EXPECT_FALSE(brain.isPaused()) << "only the automatic mode pauses the cat";
    EXPECT_FALSE(tongue->pausedBrain());
}

TEST_F(TongueControllerTest, AnOpenShelfKeepsTheTongueOut)
{
    make();
    bool open = true;
    // The shelf is asked about through this callback, which cannot announce a change. After the
    // shelf has closed, a new look is therefore needed before the hide is armed.
    tongue->shelfOpen = [&open] { return open; };
    tongue->evaluate();
    time.advance(10);
    EXPECT_FALSE(tongue->collapsed());
    open = false;
    tongue->evaluate();
    time.advance(3.27);
    EXPECT_TRUE(tongue->collapsed());
}

TEST_F(TongueControllerTest, ThePointerIsCloseWithinFortyPointsBesideAndSixtyBelowTheOpenFrame)
{
    struct Case {
        const char* where;
        Point point;
        bool close;
    };
    // The open frame spans x 860 to 1060 and y 1018 to 1080.
    const Case cases[] = {
        {"inside", {960, 1050}, true},
        {"40 left", {820, 1050}, true},
        {"41 left", {819, 1050}, false},
        {"40 right", {1100, 1050}, true},
        {"41 right", {1101, 1050}, false},
        {"60 below", {960, 958}, true},
        {"61 below", {960, 957}, false},
        {"at the top edge", {960, 1080}, true},
        {"above the top edge", {960, 1081}, false},
    };
    make();
    // Starts tucked away, when the panel is only as large as the notch: the distances must still
    // be taken from the open frame.
    tuckAway();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Moves far away first, so that a true answer cannot be left over from the case before.
        tongue->cursorMoved({0, 0});
        tongue->cursorMoved(c.point);
        EXPECT_EQ(tongue->cursorClose(), c.close);
    }
    // A close pointer brings the tucked-away tongue out; leaving lets it hide again.
    tongue->cursorMoved({0, 0});
    time.advance(10);
    ASSERT_TRUE(tongue->collapsed());
    tongue->cursorMoved({960, 1000});
    EXPECT_FALSE(tongue->collapsed());
    time.advance(10);
    EXPECT_FALSE(tongue->collapsed()) << "the pointer stays close";
    // Moving away is enough to arm the hide; the test makes no look of its own.
    tongue->cursorMoved({960, 500});
    time.advance(3.27);
    EXPECT_TRUE(tongue->collapsed());
}

// The lift is how far the content slides. Under a real notch it is the 38 points that hang below
// it; under a fake one it is the full height, 62, because the notch itself has to leave the screen
// too.
TEST_F(TongueControllerTest, UnderARealNotchOnlyTheStripSlidesAndTheTuckedPanelStaysVisible)
{
    make(false);
    EXPECT_EQ(tongue->state().lift(), 38);
    tuckAway();
    EXPECT_EQ(panel.frame(), notch);
    EXPECT_EQ(panel.windowOpacity(), 1);

    // A later layout under a fake notch lifts the whole panel and hides the tucked one.
    tongue->setFrames(full, notch, true);
    EXPECT_EQ(tongue->state().lift(), 62);
    EXPECT_EQ(panel.windowOpacity(), 0);
    EXPECT_EQ(panel.frame(), notch);
}

TEST_F(TongueControllerTest, NothingScheduledRunsOnceTheControllerIsGone)
{
    make();
    tongue->evaluate();
    time.advance(3.1);
    ASSERT_TRUE(tongue->animating());
    // Destroyed 0.1 s into the slide, with steps still to come. If one of them ran later it would
    // reach a dead object, or shrink the panel and pause the cat.
    tongue.reset();
    time.advance(10);
    EXPECT_FALSE(brain.isPaused());
    EXPECT_EQ(panel.frame(), full);
}

} // namespace

namespace {

// The strip is 4 points high and lies right below the notch: 1056 - 4 = 1052, from 860 + 10 = 870,
// 200 - 20 = 180 wide. For a notch 12 wide the sum would be -8, so the width stops at 0.
TEST_F(TongueControllerTest, TheStripHangsUnderTheNotchTenPointsInFromEachEnd)
{
    EXPECT_EQ(TongueController::stripFrame(notch), (Rect{870, 1052, 180, 4}));
    EXPECT_EQ(TongueController::stripFrame({100, 500, 30, 24}), (Rect{110, 496, 10, 4}));
    EXPECT_EQ(TongueController::stripFrame({100, 500, 12, 24}), (Rect{110, 496, 0, 4})) << "never a crossed width";
    make();
    EXPECT_EQ(tongue->stripPanel().frame(), TongueController::stripFrame(notch));
    EXPECT_TRUE(tongue->stripPanel().ignoresMouseEvents()) << "clicks reach what lies below";
    EXPECT_EQ(tongue->stripPanel().level(), panel.level());
}

// Three things decide whether the strip shows: a timer, a tucked-away tongue and a notch wide
// enough. This test takes the first two one at a time.
TEST_F(TongueControllerTest, TheStripIsOnScreenOnlyWhileTuckedAwayWithATimerAndAboveTheNotchPanel)
{
    // The panel has to be on screen, or it would have no place in the stacking order compared
    // below.
    panel.show();
    make();
    EXPECT_FALSE(tongue->stripPanel().isVisible()) << "no timer";
    timers.start({QStringLiteral("Час"), 3600, 4});
    EXPECT_FALSE(tongue->stripPanel().isVisible()) << "the tongue is out";
    tuckAway();
    ASSERT_TRUE(tongue->stripPanel().isVisible());
    const std::vector<QWindow*> order = OverlayWindow::stackingOrder();
    // Both panels have the same level, so what counts is which was raised last. The order runs
    // from bottom to top, and a later position means further up.
    const auto at = [&order](const QWidget& w) { return std::find(order.begin(), order.end(), w.windowHandle()); };
    EXPECT_LT(at(panel), at(tongue->stripPanel())) << "raised after the notch panel";
    // A window that is not in the list gives end(), which is also greater than the panel's
    // position. This check keeps a missing strip from passing the comparison above.
    EXPECT_NE(at(tongue->stripPanel()), order.end());

    tongue->expand();
    EXPECT_FALSE(tongue->stripPanel().isVisible());
}

TEST_F(TongueControllerTest, ANotchUnderTwentyPointsLeavesTheStripOffScreen)
{
    timers.start({QStringLiteral("Час"), 3600, 4});
    make();
    tuckAway();
    ASSERT_TRUE(tongue->stripPanel().isVisible());
    // 18 points less 10 at each end leave no width, so the strip must go although the timer still
    // runs and the tongue is still away. The wider notch brings it back without another tuck-away.
    tongue->setFrames(full, {950, 1056, 18, 24}, true);
    EXPECT_FALSE(tongue->stripPanel().isVisible()) << "X11 has no window without width";
    tongue->setFrames(full, notch, true);
    EXPECT_TRUE(tongue->stripPanel().isVisible());
}

} // namespace
