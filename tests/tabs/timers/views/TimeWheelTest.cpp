/*
 * Exercises a number wheel by the three ways a user can move it, dragging, clicking and scrolling,
 * with real widget events on virtual time. All three end in the same kind of change: kept within
 * the range, logged with its reason and the numbers before and after, ticked by haptics if the
 * switch is on, and shown by a short slide. Setting a value from code is kept apart and writes no
 * log line. Virtual time decides when a scroll gesture is over and when the slide has finished.
 */
#include "tabs/timers/views/TimeWheel.h"
#include "support/FakeHaptics.h"
#include "support/LogCapture.h"
#include "support/ScopedDefaults.h"
#include "support/VirtualTime.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// The minutes wheel of the timers tab, shown offscreen at 5.
class TimeWheelTest : public ::testing::Test {
protected:
    // The wheel is declared last because it is given the clock and the haptics declared above it:
    // members are destroyed in reverse order, so these outlive it.
    ScopedDefaults defaults;
    LogCapture log;
    VirtualTime time;
    FakeHaptics haptics;
    // The upper bound is exclusive: the highest number is 59. The clock is passed twice, for two
    // separate roles.
    TimeWheel wheel{0, 60, QStringLiteral("мин"), time, time, haptics};

    TimeWheelTest()
    {
        // Haptics start switched off, so a test that wants ticks must turn them on itself.
        defaults->set(QStringLiteral("setting.haptics"), false);
        wheel.resize(65, int(TimeWheel::wheelHeight));
        wheel.setValue(5);
        wheel.show();
    }

    QStringList lines() const { return log.lines(QStringLiteral("timer")); }

    // The chosen number stands here, so distances from this point decide which number a click
    // hits.
    QPoint centre() const { return {wheel.width() / 2, wheel.height() / 2}; }

    // A drag from the centre through the given vertical offsets.
    void drag(std::initializer_list<int> offsets)
    {
        QTest::mousePress(&wheel, Qt::LeftButton, {}, centre());
        QPoint at = centre();
        // Each offset counts from the centre, not from the previous one, and the release happens
        // at the last one. So {-25, 0} goes up and comes back.
        for (const int dy : offsets) {
            at = centre() + QPoint(0, dy);
            QTest::mouseMove(&wheel, at);
        }
        QTest::mouseRelease(&wheel, Qt::LeftButton, {}, at);
    }

    void scroll(QPoint pixels, QPoint angle)
    {
        // Pixels come from devices that scroll smoothly, the angle from wheels with notches. The
        // helpers below fill them so that the widget takes one path or the other.
        QWheelEvent event(QPointF(centre()), QPointF(wheel.mapToGlobal(centre())), pixels, angle,
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // Delivered at once and not queued, so the accepted flag can be read straight after.
        QApplication::sendEvent(&wheel, &event);
        EXPECT_TRUE(event.isAccepted()) << "a scroll over the wheel goes no further";
    }
    // Smooth devices report an angle as well. It must be ignored when pixels are present, or the
    // movement would count twice.
    void precise(int dy) { scroll({0, dy}, {0, dy * 4}); }
    // An angle without pixels, in the units of Qt, where one notch of a common mouse is 120.
    void notches(int units) { scroll({}, {0, units}); }
};

TEST_F(TimeWheelTest, SetKeepsToTheRangeIgnoresTheNumberShownAndLogsItsReason)
{
    // 70 is cut to 59. The next call asks for the number already shown and leaves no line, and -4
    // is cut to 0.
    wheel.set(70, QStringLiteral("прокрутка"));
    EXPECT_EQ(wheel.value(), 59);
    wheel.set(59, QStringLiteral("клик"));
    wheel.set(-4, QStringLiteral("клик"));
    EXPECT_EQ(wheel.value(), 0);
    wheel.set(3, QString());
    EXPECT_EQ(wheel.value(), 3) << "a change without a reason is made without a line";
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("барабан мин: прокрутка 5 → 59"),
                                    QStringLiteral("барабан мин: клик 59 → 0")}));
}

TEST_F(TimeWheelTest, ShowsUpToThreeNumbersEachSideWithinTheRange)
{
    EXPECT_EQ(wheel.shownNumbers(), (QList<int>{2, 3, 4, 5, 6, 7, 8}));
    wheel.setValue(0);
    EXPECT_EQ(wheel.shownNumbers(), (QList<int>{0, 1, 2, 3}));
    // Near the top the list is shorter above: 59 is the only number left, and the wheel does not
    // wrap round to 0.
    wheel.setValue(58);
    EXPECT_EQ(wheel.shownNumbers(), (QList<int>{55, 56, 57, 58, 59}));
    EXPECT_TRUE(lines().isEmpty()) << "a reading is no change of the user's";
}

TEST_F(TimeWheelTest, DraggingUpRaisesOneStepPerTwentyPointsRoundedAwayFromZeroAndLogsOnlyAtTheEnd)
{
    wheel.setValue(10);
    QList<int> seen;
    QObject::connect(&wheel, &TimeWheel::valueChanged, [&seen](int v) { seen.append(v); });
    QTest::mousePress(&wheel, Qt::LeftButton, {}, centre());
    // Two points stay under the threshold, so the press could still become a click.
    QTest::mouseMove(&wheel, centre() + QPoint(0, -2));
    EXPECT_FALSE(wheel.dragFrom()) << "no drag under 3 points";
    // Steps are counted from the start of the drag: 10, 30 and 50 points are 0.5, 1.5 and 2.5
    // steps, which round to 1, 2 and 3. Adding up rounded single moves instead would let the error
    // grow.
    for (const int dy : {-10, -30, -50}) {
        QTest::mouseMove(&wheel, centre() + QPoint(0, dy));
        EXPECT_EQ(wheel.dragFrom(), 10) << "counted from where the drag began";
    }
    EXPECT_TRUE(lines().isEmpty()) << "single drag steps write nothing";
    QTest::mouseRelease(&wheel, Qt::LeftButton, {}, centre() + QPoint(0, -50));
    EXPECT_EQ(wheel.value(), 13) << "2.5 steps round away from zero";
    EXPECT_EQ(seen, (QList<int>{11, 12, 13}));
    EXPECT_EQ(lines(), QStringList{QStringLiteral("барабан мин: тянули 10 → 13")});
    EXPECT_FALSE(wheel.dragFrom());
}

TEST_F(TimeWheelTest, ADragWritesItsEndLineAlsoWhenTheNumberEndsWhereItBegan)
{
    // From 5 this passes 6 and 7 and returns to 5. The line tells that a drag took place, even
    // with equal numbers.
    drag({-25, -45, -5, 0});
    EXPECT_EQ(wheel.value(), 5);
    wheel.setValue(0);
    // Ten points down is half a step, rounded to one below 0, and 60 points is three below; both
    // stay at 0.
    drag({10, 60});
    EXPECT_EQ(wheel.value(), 0) << "down from the lowest number changes nothing";
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("барабан мин: тянули 5 → 5"),
                                    QStringLiteral("барабан мин: тянули 0 → 0")}));
}

TEST_F(TimeWheelTest, AReleaseWithoutADragIsAClickOnTheNumberUnderIt)
{
    // 41 points below the centre is the second number down. Higher numbers lie below, so 5 becomes
    // 7.
    QTest::mouseClick(&wheel, Qt::LeftButton, {}, centre() + QPoint(0, 41));
    EXPECT_EQ(wheel.value(), 7);
    // A click on the chosen number changes nothing and so writes no line.
    QTest::mouseClick(&wheel, Qt::LeftButton, {}, centre());
    // 2 points of movement are still a click.
    QTest::mousePress(&wheel, Qt::LeftButton, {}, centre() + QPoint(0, -20));
    QTest::mouseMove(&wheel, centre() + QPoint(0, -22));
    QTest::mouseRelease(&wheel, Qt::LeftButton, {}, centre() + QPoint(0, -22));
    EXPECT_EQ(wheel.value(), 6);
    wheel.setValue(0);
    QTest::mouseClick(&wheel, Qt::LeftButton, {}, centre() + QPoint(0, -30));
    EXPECT_EQ(wheel.value(), 0) << "no number is drawn above the lowest";
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("барабан мин: клик 5 → 7"),
                                    QStringLiteral("барабан мин: клик 7 → 6")}));
}

TEST_F(TimeWheelTest, PreciseScrollingMakesOneStepPerTwentyPointsAndKeepsTheRest)
{
    precise(15);
    EXPECT_EQ(wheel.value(), 5);
    // 15 + 10 = 25 points: one step of 20 is taken and 5 are kept for the next event.
    precise(10);
    EXPECT_EQ(wheel.value(), 4) << "a positive delta lowers the number";
    EXPECT_DOUBLE_EQ(wheel.scrollRemainder(), 5);

    // Just past the pause, so the 5 points kept are forgotten. Otherwise the remainder after -45
    // would be 0 and not -5.
    time.advance(TimeWheel::scrollPause + 0.01);
    precise(-45);
    EXPECT_EQ(wheel.value(), 6) << "a new gesture starts from 0: two steps up at once";
    EXPECT_DOUBLE_EQ(wheel.scrollRemainder(), -5);
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("барабан мин: прокрутка 5 → 4"),
                                    QStringLiteral("барабан мин: прокрутка 4 → 6")}));
}

TEST_F(TimeWheelTest, PreciseScrollingAfterAPauseStartsAnew)
{
    precise(15);
    // Shorter than the pause, so 15 + 5 = 20 makes exactly one step.
    time.advance(0.2);
    precise(5);
    EXPECT_EQ(wheel.value(), 4) << "within the gesture the rest carries over";
    time.advance(TimeWheel::scrollPause + 0.01);
    precise(15);
    EXPECT_EQ(wheel.value(), 4) << "after a pause the rest is dropped";
    EXPECT_DOUBLE_EQ(wheel.scrollRemainder(), 15);
}

TEST_F(TimeWheelTest, AMouseWheelMovesOneStepPerNotchWhateverItsResolution)
{
    // Wheels of high resolution send parts of a notch. Three times 30 is 90 of 120 and moves
    // nothing; the fourth completes the step.
    for (int i = 0; i < 3; ++i)
        notches(30);
    EXPECT_EQ(wheel.value(), 5) << "three quarters of a notch";
    notches(30);
    EXPECT_EQ(wheel.value(), 4);
    notches(-120);
    EXPECT_EQ(wheel.value(), 5);
    notches(-240);
    EXPECT_EQ(wheel.value(), 7) << "two notches at once";
    // One line for each event that changed the number: the completed notch, the notch back and the
    // double notch, which is logged as a single change.
    EXPECT_EQ(lines().size(), 3);
}

TEST_F(TimeWheelTest, HapticsTickOnlyWithTheSwitchOnAndOnlyForAChange)
{
    wheel.set(8, QStringLiteral("клик"));
    EXPECT_TRUE(haptics.performed.isEmpty());
    defaults->set(QStringLiteral("setting.haptics"), true);
    // The switch is read at each change, so turning it on works for a wheel that already exists.
    // This change ticks, the repeat does not, and the drag of one step ticks again.
    wheel.set(9, QStringLiteral("клик"));
    wheel.set(9, QStringLiteral("клик"));
    drag({-20});
    EXPECT_EQ(haptics.performed, (QList<HapticPattern>{HapticPattern::alignment, HapticPattern::alignment}));
}

TEST_F(TimeWheelTest, ChangesSlideTheNumbersInTwelveHundredthsOfASecond)
{
    wheel.set(6, QStringLiteral("клик"));
    EXPECT_GT(time.pendingTasks(), 0) << "the slide runs";
    // The small margin lets the last frame run even if it falls just after the nominal end of the
    // slide.
    time.advance(TimeWheel::slideDuration + 0.05);
    EXPECT_EQ(time.pendingTasks(), 0) << "and stops once the numbers stand";
}

} // namespace
