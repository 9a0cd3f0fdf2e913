/*
 * Turns hand-made Qt wheel events into ScrollEvent values and checks the fields. Angle deltas
 * alone count as wheel steps, pixel deltas as precise points, and an event with neither movement
 * nor phase gives no value.
 */
#include "platform/input/ScrollEvent.h"

#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

QWheelEvent wheel(QPoint pixels, QPoint angle, Qt::ScrollPhase phase = Qt::NoScrollPhase, bool inverted = false)
{
    return QWheelEvent(QPointF(5, 5), QPointF(5, 5), pixels, angle, Qt::NoButton, Qt::NoModifier, phase, inverted);
}

TEST(ScrollEvent, AWheelCountsStepsATouchpadPointsAndPhasesCarryOver)
{
    // A mouse wheel rolled towards the user by one step.
    const std::optional<ScrollEvent> step = ScrollEvent::of(wheel({}, {0, -120}));
    ASSERT_TRUE(step);
    EXPECT_FALSE(step->precise);
    // Qt counts 120 angle units to an ordinary wheel step, so -120 becomes -120 / 120 = -1.
    EXPECT_EQ(step->deltaY, -1);
    EXPECT_EQ(step->phase, ScrollEvent::Phase::none);

    // A touchpad's points, in a gesture, the natural way round.
    const std::optional<ScrollEvent> fingers =
        ScrollEvent::of(wheel({-7, 12}, {-56, 96}, Qt::ScrollUpdate, true));
    ASSERT_TRUE(fingers);
    EXPECT_TRUE(fingers->precise);
    EXPECT_EQ(fingers->deltaX, -7);
    EXPECT_EQ(fingers->deltaY, 12);
    EXPECT_TRUE(fingers->inverted);
    EXPECT_EQ(fingers->phase, ScrollEvent::Phase::changed);

    // Both deltas are empty here too, yet the phase alone is enough for an event.
    EXPECT_EQ(ScrollEvent::of(wheel({}, {}, Qt::ScrollBegin))->phase, ScrollEvent::Phase::began);
    EXPECT_TRUE(ScrollEvent::of(wheel({0, 3}, {0, 24}, Qt::ScrollMomentum))->momentum);
    EXPECT_FALSE(ScrollEvent::of(wheel({}, {}))) << "nothing moved";
}

} // namespace
