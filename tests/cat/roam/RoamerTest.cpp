/*
 * Drives a Roamer and a real CatBrain through walks, hides, hunts, shoves, grabs and throws on
 * virtual time, with fakes for the screens, windows, applications, input and window mover. A test
 * changes the state of the fakes, calls a `try…` method or presses on the cat, and lets time run;
 * the roamer notices many changes by itself, so they show after `time.advance` or `until`. Results
 * are read from the mode, the window IDs, the brain's place and the lines logged under "roam".
 * Outings need `start()` first, and a finished one leaves the mode at none.
 */
#include "cat/roam/Roamer.h"

#include "platform/core/Random.h"
#include "platform/storage/Defaults.h"
#include "shell/CatSettings.h"
#include "shell/NotchPanel.h"
#include "support/FakeDesktopWindows.h"
#include "support/FakeInputMonitor.h"
#include "support/FakeRunningApplications.h"
#include "support/FakeScreens.h"
#include "support/FakeWindowList.h"
#include "support/FakeWindowMover.h"
#include "support/LogCapture.h"
#include "support/ScopedDefaults.h"
#include "support/ScriptedRandom.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

// A 1440 × 900 screen with a 40-point dock at its bottom, the notch panel
// 200 × 76 at its top centre, and the front window, an editor of 800 × 500
// whose top lies at 700 (walkable from 130 to 870).
class RoamerTest : public ::testing::Test {
protected:
    static constexpr double tick = 1.0 / 60;

    ScopedDefaults defaults;
    LogCapture log;
    VirtualTime time;
    // The brain draws from its own generator, so its choices do not use up the numbers scripted
    // for the roamer.
    SeededRandom catRandom{7};
    ScriptedRandom random;
    FakeScreens screens;
    FakeWindowList windows;
    FakeDesktopWindows desktop;
    FakeRunningApplications apps;
    FakeInputMonitor input;
    FakeWindowMover mover{windows};
    CatBrain brain{time, time, catRandom};
    NotchPanel home{Rect{620, 824, 200, 76}};
    // The roamer keeps working with the objects passed here, so it is declared after them: members
    // are built in this order and destroyed in reverse, which makes the roamer go first.
    Roamer roamer{brain, &home, nullptr, {time, time, random, screens, windows, desktop, apps, input, mover}};

    const Rect screen{0, 0, 1440, 900};
    const DesktopWindow editor = FakeWindowList::window(1, {100, 200, 800, 500});

    RoamerTest()
    {
        // The second rectangle is the usable area, from 40 above the dock up to 870. A falling cat
        // ends on its lower edge.
        screens.set({{QStringLiteral("main"), screen, {0, 40, 1440, 830}, 0, std::nullopt, std::nullopt}});
        // The same corner as the frame of `home`. A test that moves the panel has to move this
        // too, or the brain's screen positions no longer match it.
        brain.setHomeOrigin({620, 824});
        brain.setAreaWidth(200);
        apps.frontmost = 4242;
        windows.list = {editor};
        input.setWatching(true);
        home.show();
        brain.start();
    }

    bool until(const std::function<bool()>& done, double seconds = 30)
    {
        // The condition is tested before each step, so one that already holds costs no time. The
        // last test after the loop catches a change made by the final step.
        for (double t = 0; t < seconds; t += tick) {
            if (done())
                return true;
            time.advance(tick);
        }
        return done();
    }
    bool has(const QString& line) const { return log.contains(QStringLiteral("roam"), line); }
    int count(const QString& prefix) const
    {
        // Counted by prefix because such lines go on with details that vary, such as the wait
        // before the next walk.
        const QStringList lines = log.lines(QStringLiteral("roam"));
        return int(std::count_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(prefix); }));
    }
    // Out on the editor's top, landed and standing.
    void walkOut()
    {
        // A failed ASSERT leaves just this helper and not the test that called it, so the first
        // failure reported is the one to look at.
        roamer.start();
        ASSERT_TRUE(roamer.tryWalk(false));
        ASSERT_TRUE(until([&] { return brain.place() == CatPlace::out && brain.canHop(); }));
    }
    // The point the roaming cat is grabbed at.
    Point onRoamingCat() const { return {roamer.panel().frame().midX(), roamer.panel().frame().minY() + 12}; }
    // The brain's x is relative to the home origin, hence the 620. The height is 10 points above
    // the panel's bottom at 824.
    Point onHomeCat() const { return {620 + brain.x(), 834}; }
    bool press(Point p)
    {
        // The pointer and the button are set before the call, so the input monitor agrees with
        // what `mouseDown` is told.
        input.move(p);
        input.setButtons(Qt::LeftButton);
        return roamer.mouseDown(p);
    }
    void moveTo(Point p)
    {
        // Each move gets its own tick, which gives the positions different times; a throw's speed
        // is worked out from those.
        input.move(p);
        time.advance(tick);
    }
    void releaseAt(Point p)
    {
        input.move(p);
        // The roamer gets no call for the release: the buttons change in the fake input, and the
        // tick gives it time to act on that.
        input.setButtons({});
        time.advance(tick);
    }
    // Grabs the cat at home, carries it to `from`, swings it by `perTick` for
    // eight ticks and lets go: it flies at 60 times `perTick` a second.
    void fling(Point from, Point perTick)
    {
        // The eight ticks held at `from` last 0.133 s, longer than the tenth of a second a
        // ThrowMeter looks back, so the long jump from the notch does not count towards the throw.
        press(onHomeCat());
        for (int i = 0; i < 8; ++i)
            moveTo(from);
        ASSERT_TRUE(roamer.grabbing());
        for (int i = 1; i <= 8; ++i)
            moveTo({from.x + i * perTick.x, from.y + i * perTick.y});
        // The release is one more step of the same swing, so the speed does not drop at the end.
        // The cat leaves from nine steps past `from`, not from `from` itself.
        releaseAt({from.x + 9 * perTick.x, from.y + 9 * perTick.y});
    }
};

TEST_F(RoamerTest, WalkGoesOntoTheFrontWindowsTopAndThePanelFollows)
{
    walkOut();
    EXPECT_EQ(roamer.mode(), RoamMode::walk);
    EXPECT_EQ(roamer.windowID(), 1u);
    // The range is relative to the ground's origin: 100 + 30 = 130 and 100 + 770 = 870, the
    // figures in the log line below.
    EXPECT_EQ(roamer.current(), (CatGround{{100, 700}, 30, 770, 500}));
    EXPECT_TRUE(has(QStringLiteral("прогулка: окно 100,200 800×500 земля 130…870 на 700")));
    EXPECT_TRUE(roamer.panel().isVisible());
    const Point feet = brain.screenPoint();
    EXPECT_NEAR(roamer.panel().frame().minX(), feet.x - 56, 0.5);
    EXPECT_NEAR(roamer.panel().frame().minY(), feet.y - 3, 0.5);
    // Double-clicked, it walks home and the panel goes.
    roamer.doubleClicked();
    EXPECT_TRUE(has(QStringLiteral("двойной клик — домой")));
    ASSERT_TRUE(until([&] { return brain.place() == CatPlace::home; }));
    EXPECT_FALSE(roamer.panel().isVisible());

}

TEST_F(RoamerTest, EachWalkRefusalIsLoggedAndTriedAgainLater)
{
    const QString later = QStringLiteral(" — повтор через 1–2 мин");
    const QString refused = QStringLiteral("прогулки не будет: ");
    EXPECT_FALSE(roamer.tryWalk(false));
    EXPECT_TRUE(has(refused + "уже снаружи или пауза" + later));
    // Not started: no next walk is scheduled.
    EXPECT_EQ(count(QStringLiteral("следующая прогулка через")), 0);

    roamer.start();
    // A forced walk skips only the first check.
    const struct {
        // The cases build on each other: each one lifts the obstacle of the case before it and
        // then sets its own. They cannot be reordered or run singly without changing these steps.
        std::function<void()> set;
        QString reason;
    } cases[] = {
        {[&] { roamer.allowed = [] { return false; }; }, QStringLiteral("тихо: язычок спрятан или идёт видео")},
        {[&] {
             roamer.allowed = nullptr;
             brain.pause();
         },
         QStringLiteral("кот занят или спит")},
        {[&] {
             brain.resume();
             screens.set({});
         },
         QStringLiteral("нет экрана")},
        {[&] {
             screens.set({{QStringLiteral("main"), screen, {0, 40, 1440, 830}, 0, std::nullopt, std::nullopt}});
             apps.frontmost.reset();
         },
         QStringLiteral("нет активного окна")},
        {[&] {
             apps.frontmost = 4242;
             desktop.fullScreen = {screen};
         },
         QStringLiteral("полноэкранный режим")},
        {[&] {
             desktop.fullScreen.clear();
             // A strip in front over the editor's top, too low to walk on itself.
             DesktopWindow strip = FakeWindowList::window(2, {0, 650, 1440, 79});
             // The strip covers 650 to 729 across the whole screen and so hides the editor's top
             // at 700. Its pid differs from the frontmost 4242, which keeps the editor the active
             // window, as the expected text shows.
             strip.pid = 5;
             windows.list = {strip, editor};
         },
         QStringLiteral("ни у одного окна нет открытого края (активное: 100,200 800×500)")},
    };
    // The case with `allowed` set skips the forced try: that one would get past the check and
    // really start a walk, and the later cases would then be refused for being outside already.
    for (const auto& c : cases) {
        c.set();
        const int scheduled = count(QStringLiteral("следующая прогулка через"));
        EXPECT_FALSE(roamer.tryWalk(false)) << c.reason.toStdString();
        EXPECT_TRUE(has(refused + c.reason + later)) << c.reason.toStdString();
        EXPECT_EQ(count(QStringLiteral("следующая прогулка через")), scheduled + 1);
        // Forced, the same refusal is told without a retry.
        if (roamer.allowed)
            continue;
        EXPECT_FALSE(roamer.tryWalk(true));
        EXPECT_TRUE(has(refused + c.reason)) << c.reason.toStdString();
        EXPECT_EQ(count(QStringLiteral("следующая прогулка через")), scheduled + 1);
    }
    EXPECT_EQ(roamer.mode(), RoamMode::none);
}

TEST_F(RoamerTest, ACoveredFrontWindowSendsTheCatToAnotherOne)
{
    DesktopWindow strip = FakeWindowList::window(2, {0, 650, 1440, 79});
    strip.pid = 5;
    // Its top at 500 lies below the strip, and it starts at x 1000, right of the editor's end at
    // 900, so nothing covers it.
    const DesktopWindow back = FakeWindowList::window(3, {1000, 100, 400, 400});
    windows.list = {strip, editor, back};
    roamer.start();
    ASSERT_TRUE(roamer.tryWalk(false));
    EXPECT_EQ(roamer.windowID(), 3u);
    EXPECT_TRUE(has(QStringLiteral("край активного окна закрыт — гуляю по другому: 1000,100 400×400")));
    // The line still names the front window.
    EXPECT_TRUE(has(QStringLiteral("прогулка: окно 100,200 800×500 земля 1030…1370 на 500")));
}

TEST_F(RoamerTest, ATongueComingOutDelaysTheWalkQuietly)
{
    bool ready = false;
    roamer.prepare = [&] { return ready; };
    roamer.start();
    const int lines = int(log.lines(QStringLiteral("roam")).size());
    EXPECT_FALSE(roamer.tryWalk(true));
    EXPECT_EQ(int(log.lines(QStringLiteral("roam")).size()), lines);
    ready = true;
    // `tryWalk` is not called again: the roamer keeps the delayed request and repeats it by itself
    // within half a second of virtual time.
    time.advance(0.5);
    EXPECT_EQ(roamer.mode(), RoamMode::walk);
}

TEST_F(RoamerTest, TheCatFollowsItsWindowAndGoesHomeWhenItCloses)
{
    walkOut();
    // Changing the list tells the roamer nothing. It finds the new frame when it next looks at the
    // windows, which must happen within the 0.4 s.
    windows.list[0].frame = windows.list[0].frame.offsetBy(40, -20);
    time.advance(0.4);
    ASSERT_TRUE(roamer.current());
    // The origin is the window's top left corner with y growing upwards: (100, 700) moved by (40,
    // -20).
    EXPECT_EQ(roamer.current()->origin, (Point{140, 680}));
    windows.list.clear();
    time.advance(0.4);
    EXPECT_TRUE(has(QStringLiteral("окно пропало, закрыто или край под котом закрыт — домой")));
    EXPECT_EQ(brain.outing(), Outing::homing);
    ASSERT_TRUE(until([&] { return roamer.mode() == RoamMode::none; }));
    EXPECT_TRUE(has(QStringLiteral("вылазка закончилась")));
}

// On its way home the cat is still on its window: a window that moves takes
// it along, and one that goes then is no news (it is leaving anyway).
TEST_F(RoamerTest, OnItsWayHomeTheCatStillGoesAlongWithItsWindow)
{
    walkOut();
    // The walk's end: the cat walks back along the top before its hop home.
    ASSERT_TRUE(until([&] { return brain.outing() == Outing::homing; }, 200));
    // Without a hop point the cat is still walking along the top, the part of the way home in
    // which the window can carry it.
    ASSERT_FALSE(brain.hopPoint());
    const Point before = roamer.current()->origin;
    windows.list[0].frame = windows.list[0].frame.offsetBy(40, -20);
    time.advance(0.4);
    ASSERT_TRUE(roamer.current());
    EXPECT_EQ(roamer.current()->origin, (Point{before.x + 40, before.y - 20}));
    windows.list.clear();
    time.advance(0.4);
    EXPECT_FALSE(has(QStringLiteral("окно пропало, закрыто или край под котом закрыт — домой")));
}

// After an outing that landed, the roaming panel is left where the cat jumped
// home, under the notch. A later outing onto a window that does not span that
// point must not read it as the cat's place and give up.
TEST_F(RoamerTest, AnOutingAfterALandedOneStaysOnAWindowAwayFromTheNotch)
{
    // Needed for the shove: with no focused window in the mover, `tryShove` is refused.
    mover.focused = 1;
    const struct {
        const char* what;
        RoamMode mode;
        std::function<bool()> go;
    } outings[] = {
        {"walk", RoamMode::walk, [&] { return roamer.tryWalk(false); }},
        {"hide", RoamMode::hide, [&] { return roamer.tryHide(false); }},
        {"shove", RoamMode::shove, [&] { return roamer.tryShove(); }},
    };
    roamer.start();
    for (const auto& o : outings) {
        SCOPED_TRACE(o.what);
        // The top runs from 900 to 1400, while the notch spans 620 to 820, so the point the cat
        // jumped home to lies well off this window.
        windows.list = {FakeWindowList::window(1, {900, 200, 500, 500})};
        // First out onto the window and back home by a hop.
        ASSERT_TRUE(roamer.tryWalk(false));
        ASSERT_TRUE(until([&] { return brain.place() == CatPlace::out && brain.canHop(); }));
        ASSERT_TRUE(roamer.onWindow());
        // Counted afresh for each outing, since a lost window in an earlier one would otherwise
        // hide in the total.
        const int gone = count(QStringLiteral("окно пропало"));
        roamer.doubleClicked();
        ASSERT_TRUE(until([&] { return roamer.mode() == RoamMode::none; }));
        EXPECT_FALSE(roamer.onWindow());
        EXPECT_EQ(count(QStringLiteral("окно пропало")), gone) << "the way home lost no window";

        ASSERT_TRUE(o.go());
        // A second covers several looks at the window list, enough for a wrongly placed cat to be
        // taken for one that lost its window.
        time.advance(1);
        EXPECT_EQ(roamer.mode(), o.mode);
        EXPECT_EQ(count(QStringLiteral("окно пропало")), gone);
        // Ends the outing without a hop and without time passing, so the next entry of the table
        // starts from mode none.
        brain.snapHome();
        ASSERT_EQ(roamer.mode(), RoamMode::none);
    }
}

TEST_F(RoamerTest, AForcedWalkWhileWalkingHopsAtOnce)
{
    walkOut();
    // Its top is at 600, 100 points lower than the editor's and 100 points beyond its right end.
    windows.list.append(FakeWindowList::window(2, {1000, 300, 400, 300}));
    EXPECT_TRUE(roamer.tryWalk(true));
    EXPECT_TRUE(has(QStringLiteral("уже гуляет — прыжок на соседнее окно сейчас")));
    EXPECT_EQ(roamer.pendingID(), 2u);
    // The target stays in `pendingID` while the cat is on its way; once it has arrived, `windowID`
    // names the window and the pending one is cleared.
    ASSERT_TRUE(until([&] { return roamer.windowID() == 2u && !roamer.pendingID(); }));
}

// A walk forced while the walk timer waits, then a stop: nothing fires later,
// and a refusal on a stopped roamer schedules nothing.
TEST_F(RoamerTest, AStoppedRoamerLeavesNoWalkTimerBehind)
{
    roamer.start();
    ASSERT_TRUE(roamer.tryWalk(true));
    roamer.stop();
    brain.snapHome();
    const int lines = int(log.lines(QStringLiteral("roam")).size());
    // Far longer than the waits between walks, of which at least three fit into 500 s, so a timer
    // left behind would show up as a new line.
    time.advance(2000);
    EXPECT_EQ(int(log.lines(QStringLiteral("roam")).size()), lines) << log.lines(QStringLiteral("roam")).join('\n').toStdString();
    EXPECT_FALSE(roamer.tryWalk(false));
    time.advance(2000);
    // The one line comes from `start()`. Neither the forced walk nor the refusal after the stop
    // has added another.
    EXPECT_EQ(count(QStringLiteral("следующая прогулка через")), 1);
}

TEST_F(RoamerTest, WalkTimerTriesAHideWhenWalksAreOff)
{
    defaults->set(CatSettings::key(CatSettings::Flag::walks), false);
    defaults->set(CatSettings::key(CatSettings::Flag::hide), false);
    roamer.start();
    // With both switches off the timer still sets itself again after each vain try. If it gave up,
    // switching hides on later would have no effect.
    time.advance(500);
    EXPECT_GE(count(QStringLiteral("следующая прогулка через")), 3);
    EXPECT_EQ(roamer.mode(), RoamMode::none);

    // The setting is read when the timer fires, so the roamer needs no restart to follow it.
    defaults->set(CatSettings::key(CatSettings::Flag::hide), true);
    time.advance(200);
    EXPECT_EQ(roamer.mode(), RoamMode::hide);
    EXPECT_TRUE(has(QStringLiteral("прятки: окно 1 земля 130…870 на 700")) ||
                count(QStringLiteral("прятки: окно 1")) == 1);
}

// Typing: a key within 1.5 s at five checks in a row, the mouse still for 10 s,
// and not in the first 30 s.
TEST_F(RoamerTest, TypingWithTheMouseStillStartsAHunt)
{
    roamer.start();
    input.move({700, 400});
    const auto type = [&](double seconds) {
        for (double t = 0; t < seconds; t += 0.5) {
            input.pressKey();
            time.advance(0.5);
        }
    };
    type(20);
    EXPECT_EQ(roamer.mode(), RoamMode::none) << "not in the first 30 s";
    time.advance(12);
    // At 32 s after the start the first half minute is over, so the mouse is what holds the hunt
    // back: after nine seconds of typing it has been still for nine seconds, not ten.
    roamer.cursorMoved({700, 400});
    type(9);
    EXPECT_EQ(roamer.mode(), RoamMode::none) << "the mouse moved";
    // The pause ends the run of checks, so counting starts again from zero, and by its end the
    // mouse has been still for 19 s.
    time.advance(10);
    type(4.5);
    EXPECT_EQ(roamer.mode(), RoamMode::none) << "four checks";
    // The first key armed the check, which then runs each second: four checks fit into 4.5 s, and
    // the fifth comes at 5 s, within this last stretch.
    type(1);
    EXPECT_EQ(roamer.mode(), RoamMode::hunt);
    EXPECT_TRUE(has(QStringLiteral("охота: курсор 700 400")));
}

// A resting roamer arms no typing check: a key arms it and it lets go once
// the keys have stopped, so nothing wakes the app each second at rest.
TEST_F(RoamerTest, TheTypingCheckRunsOnlyWhileKeysCome)
{
    roamer.start();
    // Other tasks may be waiting too, so the test compares with this number and not with zero.
    const int resting = time.pendingTasks();
    time.advance(5);
    ASSERT_EQ(time.pendingTasks(), resting);
    // The second round shows that the check can be armed again after it has let go.
    for (int burst = 0; burst < 2; ++burst) {
        input.pressKey();
        EXPECT_EQ(time.pendingTasks(), resting + 1) << "burst " << burst;
        input.pressKey(); // a second key while armed arms nothing more
        time.advance(1);
        EXPECT_EQ(time.pendingTasks(), resting + 1) << "burst " << burst << ": the key is still recent";
        // One second after the keys they are within the 1.5 s limit and the check stays; at two
        // seconds they are past it and the check ends.
        time.advance(1);
        EXPECT_EQ(time.pendingTasks(), resting) << "burst " << burst << ": the keys have stopped";
        time.advance(3);
    }
}

TEST_F(RoamerTest, ARepeatedHuntRefusalIsToldOnce)
{
    roamer.start();
    input.move({700, 800}); // too close under the notch
    const QString line = QStringLiteral("охоты не будет: курсор не на том экране или слишком близко к вырезу");
    EXPECT_FALSE(roamer.tryHunt(false));
    EXPECT_FALSE(roamer.tryHunt(false));
    EXPECT_EQ(log.lines(QStringLiteral("roam")).count(line), 1);
    // A forced try is logged even when it repeats the last refusal, so whoever asked for it gets
    // an answer.
    EXPECT_FALSE(roamer.tryHunt(true));
    EXPECT_EQ(log.lines(QStringLiteral("roam")).count(line), 2);
    // A full-screen front window stops it; no front window at all does not.
    input.move({700, 400});
    windows.list[0].fullScreen = true;
    EXPECT_FALSE(roamer.tryHunt(false));
    EXPECT_TRUE(has(QStringLiteral("охоты не будет: полноэкранный режим")));
    // The window keeps its full-screen flag. The answer changes because no application is in front
    // any more, so that window no longer counts as the front one.
    apps.frontmost.reset();
    EXPECT_TRUE(roamer.tryHunt(false));
}

TEST_F(RoamerTest, HideNeedsAWindowTopWellBelowTheScreensTop)
{
    roamer.start();
    // The top is at 400 + 461 = 861 and is refused; one point lower, at 860, it is accepted. That
    // is 40 points under the screen's top.
    windows.list = {FakeWindowList::window(1, {100, 400, 800, 461})};
    EXPECT_FALSE(roamer.tryHide(false));
    EXPECT_TRUE(has(QStringLiteral("пряток не будет: нет окна с видимым верхним краем")));
    windows.list = {FakeWindowList::window(1, {100, 400, 800, 460})};
    EXPECT_TRUE(roamer.tryHide(false));
    EXPECT_EQ(roamer.mode(), RoamMode::hide);
    EXPECT_FALSE(roamer.tryHide(false));
    EXPECT_TRUE(has(QStringLiteral("пряток не будет: уже снаружи или пауза")));
}

TEST_F(RoamerTest, ShoveRefusals)
{
    // The roamer is not started either, so two reasons hold at once: missing access is checked
    // first and is the one logged.
    mover.isTrusted = false;
    EXPECT_FALSE(roamer.tryShove());
    EXPECT_TRUE(has(QStringLiteral("толчка не будет: нет доступа Accessibility")));
    mover.isTrusted = true;
    EXPECT_FALSE(roamer.tryShove());
    EXPECT_TRUE(has(QStringLiteral("толчка не будет: уже снаружи или пауза")));
    roamer.start();
    EXPECT_FALSE(roamer.tryShove());
    EXPECT_TRUE(has(QStringLiteral("толчка не будет: окно не отдаётся через Accessibility")));
    // The mover still has no focused window, yet the reason changes: a window 100 points wide does
    // not count as active, and that is checked before the mover is asked.
    windows.list[0].frame = {100, 200, 100, 500};
    EXPECT_FALSE(roamer.tryShove());
    EXPECT_TRUE(has(QStringLiteral("толчка не будет: нет активного окна")));
}

TEST_F(RoamerTest, TheShovePushesTheWindowNinetyPointsDown)
{
    mover.focused = 1;
    int swats = 0;
    roamer.onSwat = [&] { ++swats; };
    roamer.start();
    ASSERT_TRUE(roamer.tryShove());
    EXPECT_TRUE(has(QStringLiteral("толкаем окно 100,200 800×500")));
    ASSERT_TRUE(until([&] { return mover.requests.size() == 8; }));
    // The push slows down towards its end: step i of 8 lies at 90 × (1 − (1 − i/8)²). Step 1 gives
    // 90 × 15/64 = 21.09375, step 2 gives 90 × 28/64 = 39.375, and step 8 the full 90.
    const double expected[] = {21.09375, 39.375, 54.84375, 67.5, 77.34375, 84.375, 88.59375, 90};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(mover.requests[i].first, 1u);
        EXPECT_DOUBLE_EQ(mover.requests[i].second.x, 100);
        // Requests name the window's top left corner, so the distance pushed is the old top at 700
        // minus the requested y.
        EXPECT_DOUBLE_EQ(700 - mover.requests[i].second.y, expected[i]);
    }
    EXPECT_EQ(swats, 1);
    time.advance(0.3);
    EXPECT_TRUE(has(QStringLiteral("толкнул окно на 90 pt")));
}

TEST_F(RoamerTest, APushTheWindowManagerIgnoresIsReportedAsNone)
{
    mover.focused = 1;
    mover.ignores = true;
    roamer.start();
    ASSERT_TRUE(roamer.tryShove());
    ASSERT_TRUE(until([&] { return mover.requests.size() == 8; }));
    time.advance(0.3);
    // All eight requests were made, yet the line says 0: the distance comes from where the window
    // really is afterwards, not from what was asked for.
    EXPECT_TRUE(has(QStringLiteral("толкнул окно на 0 pt")));
}

TEST_F(RoamerTest, ThePushStopsWhenTheOutingEnds)
{
    mover.focused = 1;
    roamer.start();
    ASSERT_TRUE(roamer.tryShove());
    ASSERT_TRUE(until([&] { return !mover.requests.isEmpty(); }));
    // Sent home after the first request, the cat is no longer at the window, so the remaining
    // steps must not move it.
    brain.snapHome();
    ASSERT_EQ(roamer.mode(), RoamMode::none);
    time.advance(1);
    EXPECT_LT(mover.requests.size(), 8);
}

TEST_F(RoamerTest, AWindowGoneBeforeThePushIsSkipped)
{
    mover.focused = 1;
    roamer.start();
    ASSERT_TRUE(roamer.tryShove());
    // The handler is copied before it is replaced, because the wrapper calls it; calling
    // `brain.onPush` there would make the wrapper call itself. This way the window vanishes at the
    // very moment of the push.
    const auto push = brain.onPush;
    brain.onPush = [&, push] {
        windows.list.clear();
        push();
    };
    ASSERT_TRUE(until([&] { return has(QStringLiteral("окно пропало до толчка — толчка нет")); }));
    time.advance(1);
    EXPECT_TRUE(mover.requests.isEmpty());
}

TEST_F(RoamerTest, AShortPressOnTheRoamingCatIsAClick)
{
    walkOut();
    int clicks = 0;
    roamer.onClick = [&] { ++clicks; };
    const Point p = onRoamingCat();
    EXPECT_FALSE(press(p)) << "the press goes on to the window";
    moveTo({p.x + 6, p.y});
    EXPECT_FALSE(roamer.grabbing()) << "6 points is no drag";
    releaseAt({p.x + 6, p.y});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(roamer.pressed());
    // At home the tongue has the click.
    brain.snapHome();
    press(onHomeCat());
    releaseAt(onHomeCat());
    EXPECT_EQ(clicks, 1);
}

TEST_F(RoamerTest, OverTheRoamingCatAStillPointerIsJudgedAgainAsTheCatWalksOff)
{
    walkOut();
    const Point p = onRoamingCat();
    input.move(p);
    // The pointer is reported this once. Whatever changes later has to come from the roamer
    // watching the cat.
    roamer.cursorMoved(p);
    EXPECT_FALSE(roamer.panel().ignoresMouseEvents()) << "the cat under the pointer takes clicks";

    // It strolls on; the pointer stays where it was.
    brain.run(brain.walk(brain.x() > 400 ? brain.x() - 100 : brain.x() + 100), Activity::roam);
    // The walk of 100 points turns back towards the middle from either half, so it stays within
    // the ground's 30 to 770 and is not cut short at an end.
    EXPECT_TRUE(until([&] { return roamer.panel().ignoresMouseEvents(); }, 5)) << "clicks reach the window again";
    EXPECT_GT(std::abs(brain.screenPoint().x - p.x), 20);
}

TEST_F(RoamerTest, HeldStillTheCatListens)
{
    std::vector<bool> holds;
    roamer.onVoiceHold = [&](bool on) { holds.push_back(on); };
    roamer.start();
    press(onHomeCat());
    time.advance(0.43);
    EXPECT_TRUE(holds.empty());
    // This brings the press to 0.47 s; the hold is told between there and 0.43 s.
    time.advance(0.04);
    EXPECT_EQ(holds, std::vector<bool>{true});
    EXPECT_TRUE(has(QStringLiteral("держат кота — слушаю")));
    releaseAt(onHomeCat());
    EXPECT_EQ(holds, (std::vector<bool>{true, false}));
    EXPECT_TRUE(roamer.justLetGo());
    // `justLetGo` holds briefly after a release, so that a click or double click of the same
    // gesture can be told apart from a new one.
    time.advance(0.6);
    EXPECT_FALSE(roamer.justLetGo());
    // Stopped while held (the screens sleep, a game starts), the hold ends at once.
    holds.clear();
    press(onHomeCat());
    time.advance(0.5);
    ASSERT_EQ(holds, std::vector<bool>{true});
    roamer.stop();
    EXPECT_EQ(holds, (std::vector<bool>{true, false}));
    releaseAt(onHomeCat());
    EXPECT_EQ(holds.size(), 2u) << "the release after the stop tells nothing more";
    roamer.start();
    // Without the grab switch a drag does nothing.
    defaults->set(CatSettings::key(CatSettings::Flag::grab), false);
    press(onHomeCat());
    moveTo({300, 500});
    EXPECT_FALSE(roamer.grabbing());
    EXPECT_FALSE(roamer.pressed());
}

TEST_F(RoamerTest, LetGoOverTheNotchTheCatIsHome)
{
    roamer.start();
    press(onHomeCat());
    moveTo({700, 600});
    ASSERT_TRUE(roamer.grabbing());
    EXPECT_EQ(roamer.mode(), RoamMode::carry);
    EXPECT_TRUE(has(QStringLiteral("схватили кота")));
    // This is 30 points left of the panel and 40 below it: home reaches somewhat beyond the
    // panel's frame.
    moveTo({590, 784});
    releaseAt({590, 784});
    EXPECT_TRUE(has(QStringLiteral("принесли домой")));
    EXPECT_FALSE(has(QStringLiteral("бросили, скорость 0 0")));
}

TEST_F(RoamerTest, AFastFlickIsHeldToTheTopSpeed)
{
    roamer.start();
    // 100 points a tick are 6000 a second, more than twice the 2800 a throw may have.
    fling({200, 500}, {100, 0});
    EXPECT_TRUE(has(QStringLiteral("бросили, скорость 2800 0")));
}

TEST_F(RoamerTest, DroppedStillTheCatFallsOntoTheWindowBelow)
{
    roamer.start();
    // Without a swing the cat starts at rest, 100 points above the editor's top at 700, so the
    // fall stays short of a hard landing.
    fling({300, 800}, {0, 0});
    EXPECT_TRUE(has(QStringLiteral("бросили, скорость 0 0")));
    ASSERT_TRUE(until([&] { return !roamer.flying(); }, 6));
    EXPECT_TRUE(has(QStringLiteral("приземлился на окно 1 ")));
    EXPECT_EQ(roamer.mode(), RoamMode::walk);
    EXPECT_EQ(roamer.windowID(), 1u);
    EXPECT_TRUE(roamer.justLetGo());
    // The double click of the same gesture does not call it home.
    roamer.doubleClicked();
    EXPECT_FALSE(has(QStringLiteral("двойной клик — домой")));
}

TEST_F(RoamerTest, AFallFasterThan1500IsHardAndEndsOnTheFloor)
{
    roamer.start();
    // x 1200 lies right of the editor, so nothing stops the fall from 850 to the floor at 40. With
    // no window to walk on, the mode stays carry.
    fling({1200, 850}, {0, 0});
    ASSERT_TRUE(until([&] { return !roamer.flying(); }, 6));
    EXPECT_TRUE(has(QStringLiteral("приземлился внизу с размаху")));
    EXPECT_EQ(roamer.mode(), RoamMode::carry);
    EXPECT_EQ(roamer.current()->origin.y, 40);
}

TEST_F(RoamerTest, FallingPastTwoTopsInOneStepLandsOnTheHigher)
{
    // In front, a window whose top is 8 points lower; both are crossed in one step.
    windows.list = {FakeWindowList::window(2, {100, 200, 800, 492}), editor};
    roamer.start();
    // The swing ends at 1250 − 9 × 50 = 800, still above both tops. Even held to 2800 a second the
    // cat falls about 47 points a tick, far more than the 8 between 700 and 692.
    fling({300, 1250}, {0, -50});
    ASSERT_TRUE(until([&] { return !roamer.flying(); }, 6));
    EXPECT_TRUE(has(QStringLiteral("приземлился на окно 1 с размаху")))
        << log.lines(QStringLiteral("roam")).join('\n').toStdString();
}

TEST_F(RoamerTest, WallsAndCeilingBounceTheFlight)
{
    windows.list.clear();
    roamer.start();
    fling({400, 300}, {-30, 40});
    // The extremes start out of reach, so a flight that never took place fails the checks below
    // instead of passing them.
    double lowestX = 1e9;
    double highestY = -1e9;
    ASSERT_TRUE(until(
        [&] {
            if (roamer.flying() && brain.carryPoint()) {
                lowestX = std::min(lowestX, brain.carryPoint()->x);
                highestY = std::max(highestY, brain.carryPoint()->y);
            }
            return !roamer.flying();
        },
        6));
    // An exact match: the step that would cross the wall puts the cat on the limit, so no position
    // beyond it is ever seen.
    EXPECT_DOUBLE_EQ(lowestX, 24);
    EXPECT_DOUBLE_EQ(highestY, 810);
}

TEST_F(RoamerTest, ThrownUpIntoTheNotchTheCatIsHome)
{
    roamer.start();
    fling({700, 500}, {0, 40});
    ASSERT_TRUE(until([&] { return !roamer.flying(); }, 6));
    EXPECT_TRUE(has(QStringLiteral("принесли домой")));
}

TEST_F(RoamerTest, AFlightLongerThanFiveSecondsEndsOnTheFloor)
{
    // A screen so tall that nothing is reached in five seconds.
    screens.set({{QStringLiteral("tall"), {0, 0, 1440, 40000}, {0, 40, 1440, 39930}, 0, std::nullopt, std::nullopt}});
    // The panel and the brain's home move to the top of the new screen together: 39924 + 76 =
    // 40000.
    home.setFrame({620, 39924, 200, 76});
    brain.setHomeOrigin({620, 39924});
    windows.list.clear();
    roamer.start();
    // `onHomeCat` and `fling` count on the usual screen, so the grab is written out here, again 10
    // points above the panel's bottom.
    press({620 + brain.x(), 39934});
    for (int i = 0; i < 8; ++i)
        moveTo({300, 39000});
    releaseAt({300, 39000});
    // The release has already used one tick, so this checks at about 4.92 s and the next step at
    // about 5.12 s, on either side of the limit.
    time.advance(4.9);
    EXPECT_TRUE(roamer.flying());
    time.advance(0.2);
    EXPECT_FALSE(roamer.flying());
    EXPECT_TRUE(has(QStringLiteral("приземлился внизу с размаху")));
}
