/*
 * Feeds presses, drags and scroll events to a shelf controller and checks which of them open or
 * close the panel or drive the music. A press is followed by polls until the button is released,
 * so those tests advance the clock between steps. Finger scrolls add up from a "began" event and
 * act once per gesture, while wheel steps act singly and are limited by time. A movement across is
 * weighed for the music first, and one that the music takes does not reach the vertical swipe.
 */
#include "ShelfPanelFixture.h"

namespace {

class ShelfGesturesTest : public ShelfPanelTest {
protected:
    // Over the tongue, and in the panel's band beside it and its page below.
    static constexpr Point overTongue{960, 1040};
    // Both points are 100 left of a tongue that starts at 860, yet inside a panel that starts at
    // 710. The band's 1040 is level with the tongue, and the page's 950 is below its bottom edge
    // of 1018.
    static constexpr Point band{760, 1040};
    static constexpr Point page{760, 950};

    // Two fingers moving down (positive) or up by `points`, as one event of a gesture.
    static ScrollEvent fingers(double down, double left = 0, ScrollEvent::Phase phase = ScrollEvent::Phase::changed)
    {
        // Fingers moving down give a negative vertical delta, hence the sign. The precise flag
        // tells finger movement from the steps of a mouse wheel.
        return {.deltaX = left, .deltaY = -down, .precise = true, .phase = phase};
    }
    // Carries no movement itself; it starts a new sum and lets the next gesture act again.
    static ScrollEvent began() { return fingers(0, 0, ScrollEvent::Phase::began); }
    // A mouse wheel's step towards the user (down) or away.
    static ScrollEvent wheel(bool down) { return {.deltaY = down ? -1.0 : 1.0}; }
};

TEST_F(ShelfGesturesTest, AFileCarriedTowardsTheNotchOpensThePanelOnTheShelf)
{
    make();
    shelf->ui().setTab(ShelfPage::timer);
    input.move({100, 500});
    input.pressLeft();
    ASSERT_TRUE(shelf->checkingPress());
    time.advance(0.3);
    // The drag starts after the press, which gives the change in the drag buffer that tells a
    // carried file from a plain press.
    input.beginDrag(3);
    time.advance(0.3);
    EXPECT_EQ(shelf->mode(), ShelfMode::closed) << "far from the notch";
    // 80 points beside the tongue, 70 below it.
    input.move({tongue.minX() - 79, tongue.minY() - 69});
    // One point inside both limits, 79 of 80 and 69 of 70, and judged at the next poll.
    time.advance(0.1);
    EXPECT_EQ(shelf->mode(), ShelfMode::drag);
    EXPECT_EQ(shelf->ui().tab(), ShelfPage::shelf);
    EXPECT_TRUE(shelfLines().contains(QStringLiteral("перетаскивание к вырезу, буфер 0 → 1")));
    input.releaseAll();
    // The button's release is noticed by a poll, so the check is still running until time has
    // moved on.
    time.advance(0.1);
    EXPECT_FALSE(shelf->checkingPress()) << "the check ends with the button";
}

TEST_F(ShelfGesturesTest, APlainPressNearTheTongueNeverOpensAndSaysSoOncePerPress)
{
    make();
    input.move({tongue.maxX() + 50, tongue.minY() - 20});
    // Changes the drag buffer before the press. Only a change made after the press counts, so this
    // one must not open the panel although the pointer is within the zone.
    input.beginDrag(2); // an earlier drag
    input.pressLeft();
    time.advance(1);
    EXPECT_EQ(shelf->mode(), ShelfMode::closed);
    const QString line = QStringLiteral("тащат к вырезу, но drag-буфер не менялся: 1 2");
    EXPECT_EQ(shelfLines().count(line), 1);
    input.releaseAll();
    // Lets a poll see the released button. Without it the next press would belong to the same
    // check and would log no second line.
    time.advance(0.1);
    input.pressLeft();
    time.advance(0.3);
    EXPECT_EQ(shelfLines().count(line), 2) << "once more for the next press";

    // Above the tongue's top nothing counts.
    input.releaseAll();
    time.advance(0.1);
    log.clear();
    input.move({960, tongue.maxY() + 1});
    input.pressLeft();
    // This time a drag really begins after the press, so the pointer's height is all that keeps
    // the panel closed.
    input.beginDrag();
    time.advance(0.3);
    EXPECT_EQ(shelf->mode(), ShelfMode::closed);
    EXPECT_TRUE(shelfLines().isEmpty());
}

TEST_F(ShelfGesturesTest, ATwoFingerSwipeDownOverTheTongueOpensOncePerGesture)
{
    make();
    input.move(overTongue);
    input.scroll(began());
    input.scroll(fingers(20));
    EXPECT_EQ(shelf->mode(), ShelfMode::closed) << "20 points do nothing";
    // The gesture's movements add up: 20 + 10 = 30, enough to open, though neither event is so
    // alone.
    input.scroll(fingers(10));
    EXPECT_EQ(shelf->mode(), ShelfMode::hover) << "30 points down open";
    EXPECT_EQ(haptics.performed.size(), 1);
    input.scroll(fingers(-60));
    EXPECT_EQ(shelf->mode(), ShelfMode::hover) << "the same gesture does nothing more";
    EXPECT_TRUE(shelfLines().contains(QStringLiteral("свайп вниз closed")));

    // A new gesture up closes it; natural scrolling turns the deltas round.
    input.scroll(began());
    ScrollEvent up = fingers(30);
    // The same delta as 30 points down, but with the inverted flag it counts as 30 up and closes
    // the panel.
    up.inverted = true;
    input.scroll(up);
    EXPECT_EQ(shelf->mode(), ShelfMode::closed);
    EXPECT_TRUE(shelfLines().contains(QStringLiteral("свайп вверх hover")));
}

TEST_F(ShelfGesturesTest, WheelStepsOpenAndCloseAtMostEveryFourTenths)
{
    make();
    input.move(overTongue);
    input.scroll(wheel(true));
    EXPECT_EQ(shelf->mode(), ShelfMode::hover);
    time.advance(0.3);
    input.scroll(wheel(false));
    EXPECT_EQ(shelf->mode(), ShelfMode::hover) << "a second step within 0.4 s";
    // Now 0.5 seconds after the step that opened the panel but only 0.2 after the refused one. The
    // next step works, so a refused step does not start the wait again.
    time.advance(0.2);
    input.scroll(wheel(false));
    EXPECT_EQ(shelf->mode(), ShelfMode::closed);
    // Waits out the 0.4 seconds, so the momentum flag is the only reason for the next step to be
    // ignored.
    time.advance(0.5);
    input.scroll({.deltaY = -1, .momentum = true});
    EXPECT_EQ(shelf->mode(), ShelfMode::closed) << "coasting is no swipe";
}

TEST_F(ShelfGesturesTest, SwipesNeedTheZoneTheSwitchAndTheHubsLeave)
{
    struct Case {
        const char* why;
        Point pointer;
        bool switchOn;
        bool allowed;
        bool opens;
    };
    const Case cases[] = {
        {"over the tongue", overTongue, true, true, true},
        {"12 points beside it", {tongue.maxX() + 11, 1040}, true, true, true},
        {"farther", {tongue.maxX() + 13, 1040}, true, true, false},
        {"the switch off", overTongue, false, true, false},
        {"a game or sleep", overTongue, true, false, false},
    };
    for (const Case& c : cases) {
        make();
        // Written after the controller was built, so the switch has to be read when the swipe
        // comes and not once at the start.
        defaults->set(QStringLiteral("setting.swipe"), c.switchOn);
        shelf->canSwipe = [&c] { return c.allowed; };
        input.move(c.pointer);
        time.advance(1);
        input.scroll(wheel(true));
        EXPECT_EQ(shelf->isOpen(), c.opens) << c.why;
    }
}

// A wheel step up over a page (an agenda, a row of cards, the timer's
// wheels) scrolls it; only one over the tongue or the frame round the page
// closes the panel.
TEST_F(ShelfGesturesTest, APageKeepsTheWheelOnlyTheTongueAndTheFrameClose)
{
    // The points at 13 and 15 from the sides lie on either side of the page's edge. There is no
    // such margin at the bottom, where one point above the panel's edge is already the page.
    const struct {
        const char* where;
        Point pointer;
        bool closes;
    } cases[] = {
        {"the page", page, false},
        {"the page's bottom left corner", {frame.minX() + 15, frame.minY() + 1}, false},
        {"the page's top right corner", {frame.maxX() - 15, tongue.minY() - 1}, false},
        {"the tongue", overTongue, true},
        {"the band beside it", band, true},
        {"the left margin", {frame.minX() + 13, 950}, true},
        {"the right margin", {frame.maxX() - 13, 950}, true},
        {"just outside", {frame.minX() - 5, 950}, true},
    };
    for (const ShelfPage tab : {ShelfPage::calendar, ShelfPage::timer, ShelfPage::shelf}) {
        for (const auto& c : cases) {
            make();
            // Chosen before the panel opens, because opening by hover keeps the current page.
            shelf->ui().setTab(tab);
            input.move(overTongue);
            input.scroll(wheel(true));
            ASSERT_TRUE(shelf->isOpen());
            input.move(c.pointer);
            // Gets past the 0.4 seconds after the opening step; otherwise the step up would be
            // refused everywhere and the page cases would pass for the wrong reason.
            time.advance(1);
            input.scroll(wheel(false));
            EXPECT_EQ(shelf->isOpen(), !c.closes) << c.where << " on " << rawValue(tab).toStdString();
        }
    }
}

TEST_F(ShelfGesturesTest, TheMusicSwipeRuleWeighsAcrossAgainstDown)
{
    struct Case {
        double across, down;
        bool done;
        bool acts, takes;
    };
    const Case cases[] = {
        {-50, 30, false, true, true},   // seeks forward
        {-50, 40, false, false, true},  // 50 is not more than 1.5 × 40, but across is larger
        {-40, 0, false, false, true},   // 40 is not more than 40
        {-41, 0, false, true, true},
        {20, 30, false, false, false},  // mostly vertical: left to the vertical swipe
        {-60, 10, true, false, true},   // the gesture has acted already
    };
    for (const Case& c : cases) {
        // A static function of the two sums and the gesture's state, so no controller is built.
        // For -50 and 30 it acts, since 50 is more than both 40 and 1.5 × 30 = 45; with 40 down
        // the second limit is 60 and it does not.
        const ShelfController::MusicSwipeRule rule = ShelfController::musicSwipeRule(c.across, c.down, c.done);
        EXPECT_EQ(rule.acts, c.acts) << c.across << " / " << c.down;
        EXPECT_EQ(rule.takes, c.takes) << c.across << " / " << c.down;
    }
}

TEST_F(ShelfGesturesTest, AHorizontalSwipeSeeksOrSkipsAndKeepsTheEventFromTheVerticalOne)
{
    make();
    shelf->music = musicPlayer();
    hasTrack = true;
    defaults->set(QStringLiteral("setting.musicSwipe"), QStringLiteral("seek"));
    // Open: across in the band beside the tongue, down on the page below.
    input.move(overTongue);
    input.scroll(wheel(true));
    ASSERT_TRUE(shelf->isOpen());

    input.move(band);
    input.scroll(began());
    // 35 across is not yet more than 40, so nothing is sought, but the gesture already leans
    // sideways.
    input.scroll(fingers(0, 35));
    input.move(page);
    input.scroll(fingers(30));
    EXPECT_TRUE(shelf->isOpen()) << "30 down is not more than 35 across";
    input.move(band);
    // The sums are kept while the pointer moves between band and page: 35 + 15 = 50 across against
    // 30 down, more than the 45 needed.
    input.scroll(fingers(0, 15));
    EXPECT_EQ(musicCalls, (QStringList{QStringLiteral("seek 110")})) << "50 across, 30 down: ten seconds on";
    EXPECT_TRUE(shelfLines().contains(QStringLiteral("свайп музыки вперёд seek")));
    EXPECT_TRUE(shelf->isOpen());

    // 50 across against 40 down: no seek, and still no vertical swipe.
    musicCalls.clear();
    input.scroll(began());
    input.scroll(fingers(0, 40));
    input.move(page);
    input.scroll(fingers(40));
    input.move(band);
    // Comes to 50 across against 40 down, short of the 60 needed for a seek. It is still more
    // across than down, so the vertical swipe does not get it either.
    input.scroll(fingers(0, 10));
    EXPECT_TRUE(musicCalls.isEmpty());
    EXPECT_TRUE(shelf->isOpen());

    // Closed, over the tongue, skipping tracks back.
    shelf->close();
    defaults->set(QStringLiteral("setting.musicSwipe"), QStringLiteral("track"));
    input.move(overTongue);
    input.scroll(began());
    // A negative value means fingers moving right, which goes back; the movements to the left
    // above went forward.
    input.scroll(fingers(0, -45));
    EXPECT_EQ(musicCalls, (QStringList{QStringLiteral("previous")}));
    EXPECT_EQ(haptics.performed.size(), 3) << "the opening wheel step, the seek and the skip";
}

TEST_F(ShelfGesturesTest, TheMusicSwipeSettingReadsAsStoredOrAsTrack)
{
    struct Case {
        std::optional<Defaults::Value> stored;
        const char* expect; // what a swipe across does
    };
    const Case cases[] = {
        {std::nullopt, "next"},
        {QStringLiteral("seek"), "seek 110"},
        {QStringLiteral("off"), ""},
        {QStringLiteral("Off"), "next"},       // exact raw values only
        {qint64(1), "next"},                   // another type reads as the default
        {true, "next"},
    };
    for (const Case& c : cases) {
        make();
        shelf->music = musicPlayer();
        hasTrack = true;
        musicCalls.clear();
        // An absent value removes the key, because the defaults outlive each controller and would
        // still hold what an earlier case stored.
        if (c.stored)
            defaults->set(QStringLiteral("setting.musicSwipe"), *c.stored);
        else
            defaults->remove(QStringLiteral("setting.musicSwipe"));
        input.move(overTongue);
        input.scroll(began());
        input.scroll(fingers(0, 45));
        // Joined without a separator, so no call gives an empty text and an unwanted second call
        // would not match.
        EXPECT_EQ(musicCalls.join(QString()), QString::fromLatin1(c.expect));
    }

    // No track known: the event is the vertical swipe's.
    make();
    shelf->music = musicPlayer();
    hasTrack = false;
    musicCalls.clear();
    defaults->remove(QStringLiteral("setting.musicSwipe"));
    // The pointer has not moved since the last case and is still over the tongue, so only the
    // missing track keeps the music quiet.
    input.scroll(began());
    input.scroll(fingers(0, 45));
    EXPECT_TRUE(musicCalls.isEmpty());
}

} // namespace
