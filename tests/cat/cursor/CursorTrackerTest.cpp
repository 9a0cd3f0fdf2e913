#include "cat/cursor/CursorTracker.h"

#include "shell/NotchPanel.h"
#include "support/FakeInputMonitor.h"
#include "support/LogCapture.h"
#include "support/ScopedDefaults.h"
#include "support/ScriptedRandom.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

void PrintTo(CursorZone zone, std::ostream* out)
{
    *out << caseName(zone);
}

namespace {

// The open tongue of a 1920 × 1080 screen: 200 × 62 at the top centre.
const Rect frame{860, 1018, 200, 62};

TEST(CursorZoneTest, ThePointerIsPlacedByTheFirstZoneThatHoldsIt)
{
    const std::optional<double> catAt100 = 100;
    const struct {
        const char* name;
        Point p;
        std::optional<double> catX;
        CursorZone zone;
    } cases[] = {
        {"on the cat", {960, 1030}, catAt100, CursorZone::onCat},
        {"20 beside the cat, on the panel's bottom", {980, 1018}, catAt100, CursorZone::onCat},
        {"34 above the bottom", {940, 1052}, catAt100, CursorZone::onCat},
        {"21 beside the cat", {981, 1030}, catAt100, CursorZone::inside},
        {"35 above the bottom", {960, 1053}, catAt100, CursorZone::inside},
        {"the cat away from home", {960, 1030}, std::nullopt, CursorZone::inside},
        {"bottom-left corner", {860, 1018}, catAt100, CursorZone::inside},
        {"top-right corner", {1060, 1080}, catAt100, CursorZone::inside},
        {"just under the cat", {960, 1017}, catAt100, CursorZone::near},
        {"200 below", {960, 818}, catAt100, CursorZone::near},
        {"220 below", {960, 798}, catAt100, CursorZone::near},
        {"221 below", {960, 797}, catAt100, CursorZone::far},
        {"260 to the left", {600, 1000}, catAt100, CursorZone::near},
        {"261 to the left", {599, 1000}, catAt100, CursorZone::far},
        {"260 to the right", {1320, 1000}, catAt100, CursorZone::near},
        {"261 to the right", {1321, 1000}, catAt100, CursorZone::far},
        {"beside the panel at its height", {1100, 1070}, catAt100, CursorZone::near},
        {"above the panel", {960, 1081}, catAt100, CursorZone::far},
        {"the screen's middle", {960, 540}, catAt100, CursorZone::far},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CursorTracker::zoneOf(c.p, frame, c.catX), c.zone);
    }
}

// A tracker on virtual time with a fake pointer, over a cat resting in the
// middle of the tongue (x 100).
class CursorTrackerTest : public ::testing::Test {
protected:
    ScopedDefaults defaults;
    LogCapture log;
    VirtualTime time;
    ScriptedRandom random;
    CatBrain brain{time, time, random};
    std::unique_ptr<NotchPanel> panel = std::make_unique<NotchPanel>(frame);
    FakeInputMonitor input;
    CursorTracker tracker{brain, panel.get(), input, time, time};
    std::vector<Point> moves;
    std::vector<CatEvent> events;

    CursorTrackerTest()
    {
        brain.setHomeOrigin(frame.origin());
        brain.setAreaWidth(frame.width);
        brain.onEvent = [this](CatEvent e) { events.push_back(e); };
        tracker.onMove = [this](Point p) { moves.push_back(p); };
    }

    bool clickable() const { return !panel->ignoresMouseEvents(); }
};

TEST_F(CursorTrackerTest, TheCatHearsOfZoneChangesAndMovesOfAPointButNothingWhileThePointerStaysFar)
{
    input.move({960, 300});
    tracker.start();
    ASSERT_EQ(brain.x(), 100);
    const struct {
        const char* name;
        Point to;
        CursorZone zone;
        double reportedX; // the brain's cursor x afterwards
        bool clickable;
    } steps[] = {
        {"far at the start: nothing to tell", {960, 300}, CursorZone::far, 0, false},
        {"into the near zone", {760, 900}, CursorZone::near, -100, false},
        {"half a point further", {760.5, 900}, CursorZone::near, -100, false},
        {"1.1 points from the last report", {761.1, 900}, CursorZone::near, -98.9, false},
        {"a vertical move", {761.1, 950}, CursorZone::near, -98.9, false},
        {"over the panel", {900, 1070}, CursorZone::inside, 40, true},
        {"on the cat", {960, 1030}, CursorZone::onCat, 100, true},
        {"back over the panel", {960.2, 1060}, CursorZone::inside, 100.2, true},
        {"away: entering far is told", {0, 0}, CursorZone::far, -860, false},
        {"far and moving on", {200, 0}, CursorZone::far, -860, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        input.move(s.to);
        EXPECT_EQ(tracker.zone(), s.zone);
        EXPECT_EQ(brain.cursorZone(), s.zone);
        EXPECT_NEAR(brain.cursorX(), s.reportedX, 1e-9);
        EXPECT_EQ(clickable(), s.clickable);
        EXPECT_EQ(tracker.hovering(), s.clickable);
        EXPECT_EQ(moves.back(), s.to) << "the hub hears of every position";
    }
    EXPECT_EQ(moves.size(), std::size(steps) + 1) << "and of the one at the start";
}

TEST_F(CursorTrackerTest, OverThePanelTheZoneFollowsTheCatUnderAStillPointer)
{
    tracker.start();
    // Over the tongue, 50 points right of the resting cat.
    input.move({1010, 1030});
    ASSERT_EQ(tracker.zone(), CursorZone::inside);
    const std::size_t before = moves.size();

    brain.run(brain.walk(150), Activity::idle);
    time.advance(5);
    ASSERT_LE(std::abs(brain.x() - 150), CursorTracker::catReach);
    EXPECT_EQ(tracker.zone(), CursorZone::onCat) << "found without the pointer moving";
    EXPECT_EQ(brain.cursorZone(), CursorZone::onCat);
    EXPECT_EQ(moves.size(), before) << "the hub hears only of movements";

    // Off the panel nothing follows the cat any more.
    input.move({0, 0});
    EXPECT_FALSE(tracker.hovering());
    EXPECT_FALSE(clickable());
    const std::size_t away = moves.size();
    time.advance(5);
    EXPECT_EQ(moves.size(), away);
}

TEST_F(CursorTrackerTest, APointerRestingOnTheCatWakesNothingUntilTheCatOrThePointerMoves)
{
    // Caps Lock is announced, so no poll runs: whatever wakes is the hover's.
    input.announcesAll = true;
    tracker.start();
    input.move({960, 1030});
    ASSERT_EQ(tracker.zone(), CursorZone::onCat);
    const std::size_t heard = moves.size();
    const std::uint64_t woken = time.runs();

    time.advance(10);
    EXPECT_EQ(time.runs(), woken) << "nothing runs while nothing moves";
    EXPECT_EQ(time.pendingTasks(), 0) << "nor waits to";
    EXPECT_EQ(moves.size(), heard) << "a resting pointer is no movement";
    EXPECT_TRUE(tracker.hovering());
    EXPECT_TRUE(clickable());

    // The cat walks off from under the still pointer: found as it goes.
    brain.run(brain.walk(40), Activity::idle);
    for (int i = 0; i < 50 && tracker.zone() == CursorZone::onCat; ++i)
        time.advance(0.1);
    EXPECT_EQ(tracker.zone(), CursorZone::inside);
    EXPECT_EQ(brain.cursorZone(), CursorZone::inside) << "the cat is told";
    EXPECT_LT(std::abs(brain.x() - 100), 30) << "within a few frames of leaving";
    EXPECT_EQ(moves.size(), heard);

    // A movement is heard at once.
    input.move({1000, 1030});
    EXPECT_EQ(moves.size(), heard + 1);
    EXPECT_EQ(brain.cursorX(), 140);
    EXPECT_TRUE(clickable());
}

TEST_F(CursorTrackerTest, ACatThatGaveUpOnAStillPointerHuntsItOnceItReallyMoves)
{
    // The pointer rests high over the tongue's right end, where the cat,
    // kept 30 points in from the end, can never stand under it.
    const Point resting{1055, 1070};
    const struct {
        const char* name;
        bool asleep; // else lying awake by the pointer
        Point to;
        bool hunts;
    } cases[] = {
        {"20 points along", false, {1035, 1070}, true},
        {"16 points down", false, {1055, 1054}, true},
        {"half a point down", false, {1055, 1069.5}, false},
        {"asleep, 20 points along", true, {1035, 1070}, true},
        {"asleep, 10 points up", true, {1055, 1080}, true},
        {"asleep, half a point along", true, {1054.5, 1070}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CatBrain cat(time, time, random);
        cat.setHomeOrigin(frame.origin());
        cat.setAreaWidth(frame.width);
        NotchPanel tongue(frame);
        CursorTracker feed(cat, &tongue, input, time, time);
        input.move(resting);
        feed.start();
        cat.start();
        // Three pounces, then it lies down by the pointer and in the end sleeps.
        const Posture until = c.asleep ? Posture::sleep : Posture::lie;
        for (int i = 0; i < 6000 && cat.posture() != until; ++i)
            time.advance(0.1);
        ASSERT_EQ(cat.posture(), until);
        ASSERT_EQ(cat.cursorZone(), CursorZone::inside);

        input.move(c.to);
        // Awake, a hunt comes within a second; asleep, once the cat wakes.
        const double within = c.asleep ? 200 : 1.1;
        double waited = 0;
        for (; waited < within && cat.activity() != Activity::hunt; waited += 0.1)
            time.advance(0.1);
        EXPECT_EQ(cat.activity() == Activity::hunt, c.hunts) << "after " << waited << " s";
        if (c.asleep && c.hunts) {
            EXPECT_GE(waited, 90) << "the cat slept on first";
        }
        feed.stop();
    }
}

TEST_F(CursorTrackerTest, ThePanelMovedFromUnderAStillPointerLetsClicksThrough)
{
    tracker.start();
    input.move({960, 1070});
    ASSERT_TRUE(clickable());

    // The screens were laid out anew: the tongue is at the left now.
    panel->setFrame({0, 1018, 200, 62});
    time.advance(0.1);
    EXPECT_FALSE(clickable());
    EXPECT_EQ(tracker.zone(), CursorZone::far);
    EXPECT_EQ(brain.cursorZone(), CursorZone::far) << "the cat is told";
}

TEST_F(CursorTrackerTest, StoppingLetsClicksThroughAndTheNextStartTellsTheZoneAgain)
{
    tracker.start();
    input.move({900, 1070});
    ASSERT_TRUE(clickable());

    tracker.stop();
    EXPECT_FALSE(tracker.running());
    EXPECT_FALSE(input.watching());
    EXPECT_FALSE(clickable());
    EXPECT_FALSE(tracker.hovering());
    const std::size_t stopped = moves.size();
    input.move({910, 1070});
    time.advance(10);
    EXPECT_EQ(moves.size(), stopped) << "no position while stopped";
    EXPECT_EQ(brain.cursorX(), 40);

    // Still over the panel: the start reports it at once.
    tracker.start();
    EXPECT_EQ(brain.cursorX(), 50);
    EXPECT_EQ(brain.cursorZone(), CursorZone::inside);
    EXPECT_TRUE(clickable());

    // Gone while stopped (a game played, the screens asleep): the start
    // tells that too, or the cat would hunt a pointer no longer there.
    tracker.stop();
    input.move({0, 0});
    tracker.start();
    EXPECT_EQ(brain.cursorZone(), CursorZone::far);
    EXPECT_EQ(tracker.zone(), CursorZone::far);
    EXPECT_FALSE(clickable());
}

TEST_F(CursorTrackerTest, WithoutThePanelNothingIsReported)
{
    tracker.start();
    const std::size_t started = moves.size();
    panel.reset();
    input.move({960, 1030});
    time.advance(2);
    EXPECT_EQ(moves.size(), started) << "not even the hub hears of it";
    EXPECT_EQ(brain.cursorZone(), CursorZone::far);
}

TEST_F(CursorTrackerTest, AShakenPointerCallsTheCatOnceEveryTwoSeconds)
{
    tracker.start();
    // Shaken below the screen's middle, far from the panel, for three
    // seconds: at the fourth reversal and again 2.125 s later.
    input.move({400, 300});
    for (int i = 1; i <= 24; ++i) {
        time.advance(0.125);
        input.move({i % 2 ? 460.0 : 400.0, 300});
        if (i == 16) {
            EXPECT_EQ(events.size(), 1u) << "no second shake within two seconds";
        }
    }
    // x from the panel's left edge.
    EXPECT_EQ(events, (std::vector<CatEvent>{CatEvent::cursorShake(-400), CatEvent::cursorShake(-460)}));
    EXPECT_EQ(brain.cursorZone(), CursorZone::far);
}

TEST_F(CursorTrackerTest, CapsLockIsReportedWhenItChangesAndNotWhenItWasAlreadyOn)
{
    const auto caps = [this] { return log.lines(QStringLiteral("caps")); };
    const QString on = QStringLiteral("включён"), off = QStringLiteral("выключен");
    input.setCapsQuietly(true);
    tracker.start();
    time.advance(3);
    EXPECT_TRUE(caps().isEmpty()) << "on before the start is not news";

    // Switched here: told at once.
    input.pressCapsLock();
    EXPECT_EQ(caps(), QStringList{off});
    EXPECT_EQ(events, std::vector<CatEvent>{CatEvent::capsLock(false)});

    // Switched in another application: found by the poll within a second.
    input.setCapsQuietly(true);
    time.advance(0.5);
    EXPECT_EQ(caps().size(), 1);
    time.advance(0.5);
    EXPECT_EQ(caps(), (QStringList{off, on}));

    // On and off again between two polls: nothing happened.
    time.advance(0.2);
    input.setCapsQuietly(false);
    input.setCapsQuietly(true);
    time.advance(1);
    EXPECT_EQ(caps().size(), 2);

    // With the caps switch off the change is logged, and the cat is not told.
    defaults->set(QStringLiteral("setting.caps"), false);
    input.pressCapsLock();
    EXPECT_EQ(caps(), (QStringList{off, on, off}));
    EXPECT_EQ(events, (std::vector<CatEvent>{CatEvent::capsLock(false), CatEvent::capsLock(true)}));

    // Stopped: neither the key nor the poll is heard.
    tracker.stop();
    input.setCapsQuietly(true);
    input.pressCapsLock();
    input.pressCapsLock();
    time.advance(3);
    EXPECT_EQ(caps().size(), 3);
}

TEST_F(CursorTrackerTest, WhereEveryCapsLockChangeIsAnnouncedNothingPolls)
{
    input.announcesAll = true;
    tracker.start();
    input.setCapsQuietly(true);
    time.advance(3);
    EXPECT_TRUE(log.lines(QStringLiteral("caps")).isEmpty()) << "asked without being told";
    input.setCapsQuietly(false);
    input.pressCapsLock();
    input.pressCapsLock();
    EXPECT_EQ(log.lines(QStringLiteral("caps")),
              (QStringList{QStringLiteral("включён"), QStringLiteral("выключен")}));
}

} // namespace
