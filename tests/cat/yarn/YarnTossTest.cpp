/*
 * Drives a YarnToss on virtual time with fake screens, windows and pointer input, and follows the
 * ball from the strip through dragging, flight, rolling and rest to the cat's fetch. Presses
 * arrive as Qt events, while moves and releases are set on the fake monitor and take effect when
 * the clock advances. The brain places the ball while it lies in the strip; on the desktop the
 * toss does, and each reacts to changes in the other. Screen coordinates grow upwards, and
 * position() is the middle of the ball's bottom edge.
 */
#include "cat/yarn/YarnToss.h"

#include "cat/brain/CatBrain.h"
#include "cat/yarn/BallView.h"
#include "platform/core/Random.h"
#include "platform/linux/QtScreens.h"
#include "shell/NotchPanel.h"
#include "support/FakeInputMonitor.h"
#include "support/FakeScreens.h"
#include "support/FakeWindowList.h"
#include "support/LogCapture.h"
#include "support/ScriptedRandom.h"
#include "support/VirtualTime.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

// GoogleTest finds PrintTo by argument-dependent lookup, so it stands outside the unnamed
// namespace below. Failed comparisons then show coordinates instead of raw bytes.
inline void PrintTo(const Point& p, std::ostream* out)
{
    *out << "(" << p.x << ", " << p.y << ")";
}

namespace {

// One step of the toss. The fall of 2200 pt/s² used below changes the vertical speed by 2200 / 60
// ≈ 36.7 pt/s in each.
constexpr double tick = 1.0 / 60;

// Whether a press reached the window it was sent to.
class PressSpy final : public QObject {
public:
    bool seen = false;

protected:
    // Returning false passes the event on, so the spy only watches. Qt runs filters on the
    // application before those on the receiving object, so a press stopped there leaves `seen`
    // false.
    bool eventFilter(QObject*, QEvent* event) override
    {
        seen = seen || event->type() == QEvent::MouseButtonPress;
        return false;
    }
};

// A 1440 × 900 screen with a 40-point dock at its bottom (the floor) and the
// notch panel 400 × 76 at its top centre: the strip runs from 30 to 370
// along it, the ball lying 12 points in, at screen point (562, 833).
class YarnTossTest : public ::testing::Test {
protected:
    LogCapture log;
    VirtualTime time;
    // The cat draws from its own generator, so a number scripted in `random` for the toss is not
    // used up by the cat.
    SeededRandom catRandom{7};
    ScriptedRandom random;
    FakeScreens screens;
    FakeWindowList windows;
    FakeInputMonitor input;
    CatBrain brain{time, time, catRandom};
    NotchPanel home{Rect{520, 824, 400, 76}};
    // Built from the members above it, which therefore have to stay declared before it.
    YarnToss toss{brain, &home, {time, time, random, screens, windows, input}};
    std::vector<CatEvent> events;

    const Point stripBall{562, 833};
    const Rect screen{0, 0, 1440, 900};

    YarnTossTest()
    {
        // The usable area ends at 40 + 830 = 870, 30 points below the screen's top.
        screens.set({{QStringLiteral("main"), screen, {0, 40, 1440, 830}, 0, std::nullopt, std::nullopt}});
        brain.onEvent = [this](CatEvent e) { events.push_back(e); };
        brain.setHomeOrigin({520, 824});
        brain.setAreaWidth(400);
        brain.setPickedYarn(true);
        // Showing the panel creates its native window; press() needs windowHandle(), which is null
        // before that.
        home.show();
        toss.start();
    }

    // A left press at p as one of our windows receives it; true when the
    // toss took it, so the window never saw it.
    bool press(Point p)
    {
        // The monitor is set before the event goes out, so pointer and button agree in both
        // sources when the toss handles the press.
        input.move(p);
        input.setButtons(Qt::LeftButton);
        QWindow* window = home.windowHandle();
        PressSpy spy;
        window->installEventFilter(&spy);
        // Point counts y upwards while Qt's global coordinates count it downwards, so the event
        // needs the converted point.
        const QPointF global = QtScreens::desktopSpace().toQt(p);
        QMouseEvent event(QEvent::MouseButtonPress, window->mapFromGlobal(global), global, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // sendEvent() delivers at once, so the spy has its answer when the call returns. Qt
        // forgets a filter object when it is destroyed, so the local spy needs no removal.
        QCoreApplication::sendEvent(window, &event);
        return !spy.seen;
    }

    void moveTo(Point p)
    {
        input.move(p);
        time.advance(tick);
    }
    // No Qt release event is sent: the toss learns of the release from the monitor's buttons
    // during the tick.
    void releaseAt(Point p)
    {
        input.move(p);
        input.setButtons({});
        time.advance(tick);
    }
    // Where the ball can be taken: in the strip, or on the desktop.
    Point ball() const
    {
        // Without a ball in the strip the x becomes -480, off the screen, so the isOver() check in
        // holdAt() fails. 833 is 9 points above the panel's bottom edge.
        return toss.state() == BallState::home ? Point{520 + brain.ballX().value_or(-1000), 833} : toss.position();
    }
    // Takes the ball and holds it still at p for more than a tenth of a second.
    void holdAt(Point p)
    {
        // A failed ASSERT leaves only this helper, and the calling test runs on, so a later
        // failure may follow from this one.
        ASSERT_TRUE(toss.isOver(ball()));
        press(ball());
        // Eight ticks are 0.133 s, so the jump from the ball's old place to p has dropped out of
        // the last tenth of a second by the release.
        for (int i = 0; i < 8; ++i)
            moveTo(p);
        ASSERT_EQ(toss.state(), BallState::held);
    }
    // Lets go of the ball held still at p: it drops straight down.
    void dropAt(Point p)
    {
        holdAt(p);
        releaseAt(p);
    }
    // Swings the ball from `from` by `perTick` each tick and lets go: it
    // flies at 60 times `perTick` points a second.
    void fling(Point from, Point perTick)
    {
        holdAt(from);
        // Eight moves and the release make nine steps, or 0.15 s. That is longer than the span the
        // speed is taken from, so the standstill before them does not slow the throw.
        for (int i = 1; i <= 8; ++i)
            moveTo({from.x + i * perTick.x, from.y + i * perTick.y});
        releaseAt({from.x + 9 * perTick.x, from.y + 9 * perTick.y});
    }
    // Plays the toss's ticks until `done` holds; false after `seconds`.
    bool until(const std::function<bool()>& done, double seconds = 20)
    {
        // The condition is tested before the clock moves, so one that already holds costs no time;
        // the return below looks once more after the last tick.
        for (double t = 0; t < seconds; t += tick) {
            if (done())
                return true;
            time.advance(tick);
        }
        return done();
    }
    bool comesToRest() { return until([&] { return toss.state() == BallState::resting; }); }
    bool logged(const char* line) const { return log.contains(QStringLiteral("yarn"), QString::fromUtf8(line)); }
};

TEST_F(YarnTossTest, AClickOnTheBallInTheStripMakesTheCatPlayAndADragTakesItOut)
{
    // The drag comes last because it leaves the ball in flight, and each round needs it at home. A
    // move by (3, 3) is √18 ≈ 4.24 points long; exactly 4 still counts as a click.
    const struct {
        const char* what;
        Point to;
        bool takesOut;
    } table[] = {
        {"no movement", {562, 833}, false},
        {"4 points", {562, 829}, false},
        {"4.2 points", {565, 830}, true},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        events.clear();
        ASSERT_EQ(toss.state(), BallState::home);
        ASSERT_TRUE(toss.isOver(stripBall));
        EXPECT_TRUE(press(stripBall));
        moveTo(c.to);
        EXPECT_EQ(toss.state(), c.takesOut ? BallState::held : BallState::home);
        // y = 700 is far below the notch, so the dragged ball flies on release instead of dropping
        // back into the strip.
        releaseAt(c.takesOut ? Point{c.to.x, 700} : c.to);
        if (c.takesOut) {
            EXPECT_TRUE(events.empty());
            EXPECT_EQ(toss.state(), BallState::flying);
            EXPECT_TRUE(brain.ballAway());
            EXPECT_TRUE(logged("схватили клубок"));
        } else {
            EXPECT_EQ(events, std::vector<CatEvent>{CatEvent::plain(CatEventKind::play)});
            EXPECT_EQ(toss.state(), BallState::home);
            EXPECT_TRUE(brain.ballX());
            EXPECT_FALSE(toss.panel().isVisible());
            // A tick left running would still be only one task, so the check is that a second of
            // idling adds no tasks to those pending after the click.
            const int pending = time.pendingTasks();
            time.advance(1);
            EXPECT_LE(time.pendingTasks(), pending) << "the tick stopped";
        }
    }
}

TEST_F(YarnTossTest, OnlyTheBallAnswersTheHitTestAndOnlyWithTheYarnOn)
{
    // The area is a square, not a circle: 10 points off on both axes is a hit, though the distance
    // is about 14.
    EXPECT_TRUE(toss.isOver({572, 843}));
    EXPECT_FALSE(toss.isOver({573, 833})) << "more than 10 points aside";
    EXPECT_FALSE(toss.isOver({562, 844}));
    EXPECT_FALSE(press({600, 833})) << "a press beside the ball is left to the window";
    home.setWindowOpacity(0);
    EXPECT_FALSE(toss.isOver(stripBall)) << "a faded notch shows no ball";
    home.setWindowOpacity(1);
    brain.setSkin(CatSkin::dragonAzure);
    EXPECT_FALSE(press(stripBall));
    brain.setSkin(CatSkin::ginger);

    // Flying or held, it cannot be caught.
    fling({562, 780}, {0, -10});
    // The release came at y = 780 - 90 = 690, moving down at 600 pt/s and so away from the notch.
    ASSERT_EQ(toss.state(), BallState::flying);
    EXPECT_FALSE(toss.isOver(toss.position()));
    ASSERT_TRUE(comesToRest());
    const Rect ball = toss.panel().frame();
    EXPECT_EQ(ball, (Rect{std::round(toss.position().x - 8), std::round(toss.position().y), 16, 16}));
    // A lying ball answers within its frame and a margin of 4 points around it.
    EXPECT_TRUE(toss.isOver({ball.minX() - 4, ball.minY() - 4}));
    EXPECT_FALSE(toss.isOver({ball.minX() - 4.5, ball.minY()}));
}

TEST_F(YarnTossTest, AThrowFliesAtTheSpeedOfTheLastTenthOfASecondUpTo3000)
{
    // 60 points a tick is 3600 pt/s: held to 3000 in the same direction.
    fling({400, 700}, {60, 0});
    ASSERT_EQ(toss.state(), BallState::flying);
    EXPECT_NEAR(toss.velocity().x, 3000, 1e-6);
    EXPECT_EQ(toss.velocity().y, 0);
    const QStringList lines = log.lines(QStringLiteral("yarn"));
    // The shortened speed can come out a hair under 3000, so the logged number may begin with 29.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& line) {
        return line.startsWith(QStringLiteral("бросили клубок, скорость 29")) ||
               line.startsWith(QStringLiteral("бросили клубок, скорость 3000 "));
    })) << lines.join(QLatin1Char('\n')).toStdString();

    // Held still for more than a tenth of a second, it drops straight down.
    ASSERT_TRUE(comesToRest());
    holdAt({900, 700});
    releaseAt({900, 700});
    EXPECT_EQ(toss.state(), BallState::flying);
    EXPECT_EQ(toss.position().x, 900);
    EXPECT_EQ(toss.velocity().x, 0);
    ASSERT_TRUE(comesToRest());
    EXPECT_EQ(toss.position(), (Point{900, 40})) << "on the floor, above the dock";
    EXPECT_TRUE(logged("клубок лежит внизу"));
}

TEST_F(YarnTossTest, LetGoNearTheNotchTheBallDropsBackIntoTheStripAndRollsOn)
{
    // Released 5 points below the notch panel at strip x 200, moving right
    // at 1800 pt/s: home, rolling on by 120 points at most. (A paused cat
    // does not play, so the roll is seen as the throw left it.)
    brain.pause();
    // The release is at x = 450 + 9 · 30 = 720, which is 200 along the panel; the roll of 120 then
    // ends at 320.
    fling({450, 819}, {30, 0});
    EXPECT_EQ(toss.state(), BallState::home);
    EXPECT_FALSE(brain.ballAway());
    EXPECT_EQ(brain.ballX(), 200);
    EXPECT_EQ(brain.ballTarget(), 320);
    EXPECT_FALSE(toss.panel().isVisible());
    EXPECT_TRUE(logged("клубок брошен в язычок"));

    // 7 points below it flies.
    dropAt({700, 817});
    EXPECT_EQ(toss.state(), BallState::flying);

    // Flying up into the notch it rolls on by at most 80 points.
    ASSERT_TRUE(comesToRest());
    // Released at (740, 760) with (1200, 2400) pt/s, about 2683 in all and so under the cap. It
    // meets the panel's bottom edge at 824 between the panel's ends, 520 and 920.
    fling({560, 400}, {20, 40});
    ASSERT_EQ(toss.state(), BallState::flying);
    ASSERT_TRUE(until([&] { return toss.state() != BallState::flying; }, 2));
    EXPECT_EQ(toss.state(), BallState::home);
    EXPECT_TRUE(logged("клубок залетел в язычок"));
    ASSERT_TRUE(brain.ballTarget());
    EXPECT_EQ(*brain.ballTarget() - *brain.ballX(), 80);
}

TEST_F(YarnTossTest, TheBallBouncesOffTheCeilingAndTheWalls)
{
    // Up and to the left, away from the notch.
    fling({300, 400}, {-20, 40});
    // Released at (120, 760) with (-1200, 2400) pt/s: the ball's bottom has 102 points to climb to
    // the ceiling, its centre 112 points to go to the wall, so both are met within a few ticks.
    ASSERT_EQ(toss.state(), BallState::flying);
    bool ceiling = false, wall = false;
    for (int i = 0; i < 600 && toss.state() == BallState::flying && !(ceiling && wall); ++i) {
        // A bounce shows as a change of sign across one tick, so the speed is read on both sides
        // of it.
        const Point before = toss.velocity();
        time.advance(tick);
        const Point after = toss.velocity();
        // At 854 the top of the 16-point ball touches 870, the top of the usable area.
        if (!ceiling && before.y > 0 && after.y < 0 && toss.position().y == 854) {
            ceiling = true;
            // Gravity acts before the bounce, so one tick of it comes off the old speed before the
            // factor 0.3 applies. The sideways speed has no such term.
            EXPECT_NEAR(after.y, -0.3 * (before.y - 2200 * tick), 1e-6);
        }
        if (!wall && before.x < 0 && after.x > 0) {
            wall = true;
            EXPECT_EQ(toss.position().x, 8);
            EXPECT_NEAR(after.x, -0.6 * before.x, 1e-6);
        }
    }
    EXPECT_TRUE(ceiling) << "the ceiling is 46 points below the screen's top";
    EXPECT_TRUE(wall) << "the wall 8 points inside the screen";
}

TEST_F(YarnTossTest, TheBallLandsOnlyOnTheOpenMiddleOfAWindowTopNotNearTheScreensTop)
{
    // The list runs from front to back, so window 2 hides the top at 500 and the ball lands on
    // window 2's own top, 450 + 100 = 550. The x values lie left of the notch panel, which begins
    // at 520, so no drop ends in the strip.
    const struct {
        const char* what;
        QList<DesktopWindow> list;
        double x;
        double lands;
    } table[] = {
        {"a window top", {FakeWindowList::window(1, {300, 200, 400, 300})}, 500, 500},
        {"its outer 6 points", {FakeWindowList::window(1, {300, 200, 400, 300})}, 305, 40},
        {"just inside them", {FakeWindowList::window(1, {300, 200, 400, 300})}, 306, 500},
        {"covered by a window in front",
         {FakeWindowList::window(2, {450, 450, 200, 100}), FakeWindowList::window(1, {300, 200, 400, 300})},
         500,
         550},
        {"a top 40 points below the screen's top", {FakeWindowList::window(1, {300, 200, 400, 660})}, 500, 40},
        {"a top 41 points below it", {FakeWindowList::window(1, {300, 200, 400, 659})}, 500, 859},
        {"a window too small", {FakeWindowList::window(1, {480, 400, 79, 100})}, 500, 40},
        {"a faint window", {{1, {300, 200, 400, 300}, 1, 0.1}}, 500, 40},
        {"a dock", {{1, {300, 200, 400, 300}, 1, std::nullopt, WindowType::dock}}, 500, 40},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        windows.list = c.list;
        // Held by its middle at 880, the ball has its bottom at 872, above the highest top in the
        // table, 859.
        dropAt({c.x, 880});
        ASSERT_TRUE(comesToRest());
        EXPECT_EQ(toss.position().y, c.lands);
    }
}

TEST_F(YarnTossTest, AFastLandingBouncesAndTheHighestTopCrossedWins)
{
    // Falling from 852, the 34th tick takes the ball from 509 to 488, past
    // both tops; the lower one comes first in the list.
    windows.list = {FakeWindowList::window(2, {300, 200, 400, 290}), FakeWindowList::window(1, {300, 200, 400, 300})};
    // The tops are at 200 + 290 = 490 and 200 + 300 = 500, both inside the stretch from 509 to 488
    // that one tick covers.
    dropAt({500, 860});
    std::vector<double> landings;
    double vy = 0;
    for (int i = 0; i < 1200 && toss.state() == BallState::flying; ++i) {
        vy = toss.velocity().y;
        time.advance(tick);
        if (toss.velocity().y > 0 && vy < 0) {
            landings.push_back(toss.position().y);
            // The first landing comes at 34 · 36.7 ≈ 1247 pt/s and sends the ball up at about 561,
            // which is fast enough for a second bounce. A landing at 260 or slower ends in
            // rolling.
            EXPECT_LT(vy - 2200 * tick, -260) << "a bounce only above 260 pt/s";
            EXPECT_NEAR(toss.velocity().y, -0.45 * (vy - 2200 * tick), 1e-6);
        }
    }
    ASSERT_EQ(toss.state(), BallState::rolling);
    toss.start();
    EXPECT_EQ(toss.state(), BallState::rolling) << "starting a running toss changes nothing";
    EXPECT_GE(landings.size(), 2u);
    for (const double y : landings)
        EXPECT_EQ(y, 500) << "the higher of the two tops it fell past";
    EXPECT_EQ(toss.position().y, 500);
}

TEST_F(YarnTossTest, ABallOnAWindowMovesWithItAndFallsWhenItCloses)
{
    windows.list = {FakeWindowList::window(7, {300, 200, 400, 300})};
    dropAt({500, 700});
    ASSERT_TRUE(comesToRest());
    EXPECT_TRUE(logged("клубок лежит на окне 7"));
    const int reads = windows.reads;
    EXPECT_EQ(reads, 1) << "read once for the throw";

    // The left edge moves by 40 and the top goes from 500 to 150 + 320 = 470; the ball follows
    // both.
    windows.list = {FakeWindowList::window(7, {340, 150, 400, 320})};
    time.advance(0.5);
    // A lying ball is looked after by a check every half second, which reads the window list once.
    EXPECT_EQ(windows.reads, reads + 1);
    EXPECT_EQ(toss.position(), (Point{540, 470}));
    EXPECT_EQ(toss.panel().frame(), (Rect{532, 470, 16, 16}));
    EXPECT_EQ(toss.state(), BallState::resting);

    windows.list = {};
    time.advance(0.5);
    EXPECT_TRUE(logged("окно с клубком пропало — падает"));
    EXPECT_EQ(toss.state(), BallState::flying);
    ASSERT_TRUE(comesToRest());
    EXPECT_EQ(toss.position(), (Point{540, 40}));

    // A window that moves out from under the ball drops it too.
    windows.list = {FakeWindowList::window(8, {300, 200, 400, 300})};
    dropAt({500, 600});
    ASSERT_TRUE(comesToRest());
    ASSERT_EQ(toss.position().y, 500);
    // The left edge stays at 300, so the ball is not carried along, but the right edge is now at
    // 450 and leaves nothing under x = 500.
    windows.list = {FakeWindowList::window(8, {300, 200, 150, 400})};
    time.advance(0.5);
    EXPECT_EQ(toss.state(), BallState::flying);
}

TEST_F(YarnTossTest, TheBallRollsOffTheEndOfItsWindow)
{
    windows.list = {FakeWindowList::window(1, {300, 200, 400, 300})};
    // Let go at (540, 520) with 600 pt/s to the right, only 12 points above the window's top, so
    // the ball still has speed to roll with after landing.
    fling({450, 520}, {10, 0});
    ASSERT_TRUE(until([&] { return toss.state() == BallState::rolling; }));
    ASSERT_TRUE(until([&] { return toss.state() != BallState::rolling; }));
    EXPECT_TRUE(logged("клубок скатился с окна"));
    EXPECT_EQ(toss.state(), BallState::flying);
    ASSERT_TRUE(comesToRest());
    EXPECT_EQ(toss.position().y, 40);
    EXPECT_GT(toss.position().x, 700);
}

TEST_F(YarnTossTest, TheCatIsSentForTheBallAfterASecondOfRestAndAgainAfterAFailedFetch)
{
    brain.start();
    windows.list = {FakeWindowList::window(1, {900, 200, 400, 300})};
    dropAt({1100, 700});
    ASSERT_TRUE(comesToRest());
    time.advance(1.0);
    EXPECT_FALSE(brain.isFetching()) << "a second is not yet more than a second";
    // Checks come half a second apart, so the cat leaves at the first one that finds more than a
    // second of rest.
    time.advance(0.5);
    EXPECT_TRUE(brain.isFetching());
    EXPECT_EQ(log.lines(QStringLiteral("yarn")).count(QStringLiteral("кот бежит за клубком")), 1);

    // The window moves away while the cat is on its way: it reaches for
    // nothing, goes home, and is sent again a second or so later.
    windows.list = {FakeWindowList::window(1, {1000, 200, 400, 300})};
    time.advance(0.5);
    EXPECT_EQ(toss.position().x, 1200);
    // This wait has to come first: the cat may still be at home here, and the wait for its return
    // would then end at once.
    ASSERT_TRUE(until([&] { return brain.place() == CatPlace::out; }));
    ASSERT_TRUE(until([&] { return brain.place() == CatPlace::home; }, 60));
    EXPECT_EQ(toss.state(), BallState::resting);
    // The second of rest counts anew after the failed trip, and the check adds up to half a
    // second; 2.1 leaves room for both.
    ASSERT_TRUE(until([&] { return brain.isFetching(); }, 2.1));
    EXPECT_EQ(log.lines(QStringLiteral("yarn")).count(QStringLiteral("кот бежит за клубком")), 2);

    // This time it gets it and brings it home.
    ASSERT_TRUE(until([&] { return toss.state() == BallState::fetched; }, 60));
    EXPECT_FALSE(toss.panel().isVisible());
    EXPECT_TRUE(logged("кот схватил клубок"));
    ASSERT_TRUE(until([&] { return toss.state() == BallState::home; }, 60));
    EXPECT_TRUE(logged("кот принёс клубок домой"));
    EXPECT_TRUE(brain.ballX());
    EXPECT_FALSE(brain.ballAway());
}

TEST_F(YarnTossTest, WhileTheCatCannotGoEveryCheckAsksAgain)
{
    brain.start();
    // The cat stays asleep and cannot be sent. The five seconds below span several checks, and a
    // refusal at one of them must not end the asking.
    brain.run({{.anim = CatAnim::sleep, .ends = Posture::sleep}}, Activity::idle);
    dropAt({1100, 700});
    ASSERT_TRUE(comesToRest());
    time.advance(5);
    EXPECT_FALSE(brain.isFetching());
    brain.run({{.anim = CatAnim::sit, .ends = Posture::sit}}, Activity::idle);
    ASSERT_TRUE(until([&] { return brain.isFetching(); }, 2));
}

TEST_F(YarnTossTest, AClickOnTheLyingBallKicksItUp)
{
    dropAt({700, 700});
    ASSERT_TRUE(comesToRest());
    // Scripts the kick's sideways speed: -160, drawn from the range -160 to 160.
    random.pushInteger(-160, -160, 160);
    EXPECT_TRUE(press(toss.position()));
    releaseAt(toss.position());
    EXPECT_EQ(toss.state(), BallState::flying);
    EXPECT_EQ(toss.velocity().x, -160);
    // The tick that sees the release already flies one step, so the kick's 520 has lost 36.7. A
    // click on the desktop ball sends the cat no play event either.
    EXPECT_NEAR(toss.velocity().y, 520 - 2200 * tick, 1e-9);
    EXPECT_TRUE(events.empty());
}

TEST_F(YarnTossTest, GrabbingTheLyingBallCallsTheCatOff)
{
    brain.start();
    dropAt({1100, 700});
    ASSERT_TRUE(comesToRest());
    ASSERT_TRUE(until([&] { return brain.isFetching(); }, 2));
    press(toss.position());
    moveTo({1000, 300});
    EXPECT_EQ(toss.state(), BallState::held);
    EXPECT_FALSE(brain.isFetching());
    // The brain's current step must not be the pick-up any more, or the cat would reach for a ball
    // that is in the hand.
    EXPECT_FALSE(brain.currentStep() && brain.currentStep()->pickBall);
}

TEST_F(YarnTossTest, SwitchingTheYarnOffTakesTheBallOffTheDesktopAtTheNextTickOrCheck)
{
    dropAt({700, 700});
    ASSERT_TRUE(comesToRest());
    brain.setPickedYarn(false);
    EXPECT_TRUE(toss.panel().isVisible());
    // A lying ball is not moved by ticks, so it stays visible until the half-second check sees
    // that the yarn is off.
    time.advance(0.5);
    EXPECT_FALSE(toss.panel().isVisible());
    EXPECT_EQ(toss.state(), BallState::home);
    EXPECT_FALSE(brain.ballX()) << "no ball comes back while the yarn is off";

    brain.setPickedYarn(true);
    fling({700, 700}, {5, 0});
    ASSERT_EQ(toss.state(), BallState::flying);
    brain.setSkin(CatSkin::dragonRuby);
    // In flight the next tick notices the dragon skin, without waiting for a check.
    time.advance(tick);
    EXPECT_EQ(toss.state(), BallState::home);
    EXPECT_FALSE(toss.panel().isVisible());
    brain.setSkin(CatSkin::ginger);

    // Off and on again before the check: the desktop's ball goes, the new one stays.
    dropAt({562, 790});
    ASSERT_TRUE(comesToRest());
    brain.setPickedYarn(false);
    // Choosing the yarn again puts a new ball into the strip at 42 while the old one still lies on
    // the desktop. The check has to remove the old one although the yarn is on by then.
    brain.setPickedYarn(true);
    time.advance(0.5);
    EXPECT_FALSE(toss.panel().isVisible());
    EXPECT_EQ(brain.ballX(), 42);
}

TEST_F(YarnTossTest, AfterAStopTheBallComesBackWhereItWas)
{
    brain.start();
    // Keeps the cat from fetching the ball, so that it is still resting when the toss stops and
    // starts.
    brain.run({{.anim = CatAnim::sleep, .ends = Posture::sleep}}, Activity::idle);
    dropAt({1100, 700});
    ASSERT_TRUE(comesToRest());
    const Point lying = toss.position();
    toss.stop();
    EXPECT_FALSE(toss.panel().isVisible());
    EXPECT_FALSE(toss.isOver(lying)) << "an invisible ball cannot be hit";
    EXPECT_FALSE(press(lying));
    EXPECT_EQ(toss.state(), BallState::resting);
    time.advance(5);

    toss.start();
    EXPECT_TRUE(toss.panel().isVisible());
    EXPECT_TRUE(toss.isOver(lying));
    brain.run({{.anim = CatAnim::sit, .ends = Posture::sit}}, Activity::idle);
    ASSERT_TRUE(until([&] { return brain.isFetching(); }, 2)) << "its check runs again";

    // Stopped in flight, it takes off afresh where it was.
    brain.snapHome();
    // snapHome() above ends the fetch the cat has just begun, leaving the ball free to take. The
    // release at (1010, 760) is right of the notch panel, which ends at 920, so the ball does not
    // fly into the strip.
    fling({1100, 400}, {-10, 40});
    ASSERT_EQ(toss.state(), BallState::flying);
    time.advance(0.1);
    toss.stop();
    const Point high = toss.position();
    // An unchanged position after five seconds shows that a stopped toss no longer moves the ball.
    time.advance(5);
    EXPECT_EQ(toss.position(), high);
    EXPECT_FALSE(toss.panel().isVisible());
    toss.start();
    EXPECT_TRUE(toss.panel().isVisible());
    ASSERT_TRUE(comesToRest());

    // Stopped while dragged, it drops from where it was held.
    holdAt({800, 500});
    toss.stop();
    // The button goes up while the toss is stopped, so no tick sees the release; start() has to
    // turn the held ball into a falling one.
    input.setButtons({});
    toss.start();
    EXPECT_EQ(toss.state(), BallState::flying);
    // No tick has run since start(), so gravity has not yet added any speed.
    EXPECT_EQ(toss.velocity(), (Point{0, 0}));
    ASSERT_TRUE(comesToRest());
    EXPECT_EQ(toss.position(), (Point{800, 40}));
}

TEST_F(YarnTossTest, ATakeOffWithoutAScreenPutsTheBallBackInTheStrip)
{
    // The screen goes before the throw: dragging still works without one, and only the release
    // finds no place to fly. The ball then returns to 34 and not to its usual 42, so the hit test
    // below uses 520 + 34 = 554.
    screens.set({});
    fling({700, 700}, {5, 0});
    EXPECT_EQ(toss.state(), BallState::home);
    EXPECT_FALSE(toss.panel().isVisible());
    EXPECT_FALSE(brain.ballAway());
    EXPECT_EQ(brain.ballX(), 34) << "at the strip's start";
    EXPECT_TRUE(toss.isOver({554, 833}));
}

TEST_F(YarnTossTest, ABallInTheCatsMouthWhenTheYarnWentOffLeavesTheNewBallFreeToTake)
{
    brain.start();
    dropAt({1100, 700});
    ASSERT_TRUE(comesToRest());
    ASSERT_TRUE(until([&] { return toss.state() == BallState::fetched; }, 60));
    brain.setPickedYarn(false);
    brain.setPickedYarn(true);
    ASSERT_TRUE(brain.ballX());
    // The new ball's place is worked out from the brain, because ball() gives the toss's own
    // position as long as its state is not home.
    const Point ball{520 + *brain.ballX(), 833};
    ASSERT_TRUE(until([&] { return brain.place() == CatPlace::home; }, 60));
    EXPECT_TRUE(toss.isOver(ball));
    EXPECT_TRUE(press(ball));
    // A pull of 133 points straight down is far beyond the 4 points of a click, so this takes the
    // ball out.
    moveTo({ball.x, 700});
    EXPECT_EQ(toss.state(), BallState::held);
    releaseAt({ball.x, 700});
}

} // namespace
