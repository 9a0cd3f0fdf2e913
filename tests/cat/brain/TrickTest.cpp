/*
 * Checks what each trick makes the cat play, and how the tail chase fits its dashes into the room
 * there is. At home a trick arrives as an event, is reported through onEvent and becomes a
 * reaction; outside it is asked for directly and the cat stays in its roaming activity. The chase
 * is compared in full, positions included, while the other tricks are compared by the order of
 * their animations.
 */
#include "OutingFixture.h"

#include "cat/brain/StepTables.h"

namespace {

using enum CatAnim;

TEST_F(BrainTest, ATrickEventPlaysTheTricksStepsAsAReaction)
{
    const struct {
        Trick trick;
        std::vector<CatAnim> plan;
    } cases[] = {
        {Trick::sit, {sitTail}},
        {Trick::lie, {lieDown, lying}},
        {Trick::paw, {standUp, faceIn, faceOut, swipe, faceIn, faceLoop, faceOut, sitDown}},
        {Trick::beg, {standUp, riseOnHind, pawsUp, dropFromHind, sitDown}},
        {Trick::jump, {standUp, crouch, jumpUp, jumpDown, jump, sitDown}},
        {Trick::chaseTail, {standUp, run, swipe, run, swipe, run, swipe, walk, jump, sitDown}},
        {Trick::playDead, {standUp, hurt, sitDown, lieDown, lying, lieDown, standUp, jump, sitDown}},
        {Trick::bow, {standUp, stretchStand, stretchStandBack, faceIn, faceOut, sitDown}},
        {Trick::dig, {standUp, dig, digCover, jump, sitDown}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(caseName(c.trick));
        // A new brain for each row keeps the steps of one trick out of the plan of the next.
        CatBrain cat(time, time, random);
        std::vector<CatEvent> told;
        cat.onEvent = [&](CatEvent e) { told.push_back(e); };
        cat.setAreaWidth(300);
        cat.start();
        cat.send(CatEvent::trick(c.trick));
        EXPECT_EQ(told, std::vector<CatEvent>{CatEvent::trick(c.trick)});
        // Sending the event has already started the first step, which is no longer in the queue,
        // so the whole plan is the current step followed by the queued ones.
        std::vector<CatAnim> plan{cat.currentStep()->anim};
        for (const CatStep& step : cat.queuedSteps())
            plan.push_back(step.anim);
        EXPECT_EQ(plan, c.plan);
        EXPECT_EQ(cat.activity(), Activity::reaction);
    }
}

TEST_F(OutingTest, ChasingItsTailNearAnEdgeMakesTheDashTowardsItShorter)
{
    placeAt(35);
    // The dashes reach 16 points to either side of the start: 35 - 16 = 19 and 35 + 16 = 51. Each
    // swipe faces the opposite end, where the next dash goes, and the closing walk returns to 35.
    const StepList chase = brain.trickSteps(Trick::chaseTail);
    // Home runs from 30: L = 19 clamped to 30, R = 51.
    const StepList expected{
        {.anim = standUp, .ends = Posture::stand},
        {.anim = run, .moveTo = 51, .speed = 3, .ends = Posture::stand},
        {.anim = swipe, .ends = Posture::stand, .faceX = 30},
        {.anim = run, .moveTo = 30, .speed = 3, .ends = Posture::stand},
        {.anim = swipe, .ends = Posture::stand, .faceX = 51},
        {.anim = run, .moveTo = 51, .speed = 3, .ends = Posture::stand},
        {.anim = swipe, .ends = Posture::stand, .faceX = 30},
        {.anim = walk, .moveTo = 35, .speed = 1, .ends = Posture::stand},
        {.anim = jump, .mood = CatMood::happy},
        {.anim = sitDown, .ends = Posture::sit},
    };
    EXPECT_EQ(chase, expected);

    // Outside, the ground it stands on bounds the dashes.
    const CatGround ledge{{900, 600}, 0, 20, 0};
    brain.start();
    brain.roamWalk(ledge, 10, 100);
    // The walk out has to be over first, so that the steps read below belong to the trick alone.
    ASSERT_TRUE(until([&] { return brain.canTrickOutside() && !brain.currentStep(); }));
    brain.roamTrick(Trick::chaseTail);
    EXPECT_EQ(brain.activity(), Activity::roam);
    // The first step is already a dash, with no standUp before it as at home. From 10 the dashes
    // would reach 26 and -6, and the ledge cuts them to 20 and 0.
    EXPECT_EQ(steps()[0].moveTo, 20);
    EXPECT_EQ(steps()[2].moveTo, 0);
    ASSERT_TRUE(until([&] { return !brain.currentStep(); }));
    EXPECT_EQ(brain.x(), 10);
    EXPECT_EQ(brain.place(), CatPlace::out);
}

} // namespace
