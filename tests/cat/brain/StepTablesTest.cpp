/*
 * Checks the sequences of steps that take the cat from one posture to another, and the longer
 * plans built on them: a walk to a point and the way to bed. Steps are reduced to animation,
 * direction and final posture before they are compared, which keeps the tables of expected plans
 * short; mood, target and speed are checked separately where they matter. The posture table is
 * tested by itself first, and its result then serves as the expected value for what the brain
 * plans.
 */
#include "BrainFixture.h"

#include "cat/brain/StepTables.h"

namespace {

// The defaulted comparison covers all three fields in order, and the tables below fill them by
// position, so reordering the fields would change what every row means.
struct Shown {
    CatAnim anim;
    bool reversed;
    std::optional<Posture> ends;
    friend bool operator==(const Shown&, const Shown&) = default;
    // GoogleTest finds this function by argument-dependent lookup and uses it for a failing
    // comparison, also for the elements of a vector. Without it a mismatch would be printed as raw
    // bytes.
    friend void PrintTo(const Shown& s, std::ostream* out)
    {
        *out << caseName(s.anim) << (s.reversed ? " rev" : "");
        if (s.ends)
            *out << " ->" << caseName(*s.ends);
    }
};

// Taking a span lets one helper serve both a returned StepList and a fixed table such as
// heroSleepSteps. The result holds copies, so it stays valid after a temporary list is gone.
std::vector<Shown> shown(std::span<const CatStep> steps)
{
    std::vector<Shown> list;
    for (const CatStep& step : steps)
        list.push_back({step.anim, step.reversed, step.ends});
    return list;
}

} // namespace

TEST(StepTables, PostureChangesGoThroughSittingAndLying)
{
    using enum Posture;
    const Shown standUp{CatAnim::standUp, false, stand};
    const Shown sitDown{CatAnim::sitDown, false, sit};
    const Shown lieDown{CatAnim::lieDown, false, lie};
    // Rising from lying is the lieDown animation played backwards, and it ends in sit; reaching
    // stand therefore takes standUp as a further step.
    const Shown getUp{CatAnim::lieDown, true, sit};
    const Shown fallAsleep{CatAnim::sleep, false, sleep};
    const Shown lying{CatAnim::lying, false, lie};
    // All sixteen pairs of these four postures. Equal postures need no step, and sleep to lie is a
    // single lying step with no transition of its own.
    const struct {
        Posture from, to;
        std::vector<Shown> steps;
    } cases[] = {
        {sit, sit, {}},
        {sit, stand, {standUp}},
        {sit, lie, {lieDown}},
        {sit, sleep, {lieDown, fallAsleep}},
        {stand, sit, {sitDown}},
        {stand, stand, {}},
        {stand, lie, {sitDown, lieDown}},
        {stand, sleep, {sitDown, lieDown, fallAsleep}},
        {lie, sit, {getUp}},
        {lie, stand, {getUp, standUp}},
        {lie, lie, {}},
        {lie, sleep, {fallAsleep}},
        {sleep, sit, {getUp}},
        {sleep, stand, {getUp, standUp}},
        {sleep, lie, {lying}},
        {sleep, sleep, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(postureSteps(c.from, c.to)), c.steps) << caseName(c.from) << " to " << caseName(c.to);
    // Shown leaves the mood out, so the table above cannot catch a wrong one on the last step.
    EXPECT_EQ(postureSteps(sit, sleep).back().mood, CatMood::asleep);
}

TEST_F(BrainTest, HeroAndGuardianShootAWebBeforeFallingAsleepAtHome)
{
    const std::vector<Shown> heroSleep = shown(heroSleepSteps);
    const struct {
        CatSkin skin;
        Posture from;
        // A prefix brings the cat to sit, the posture from which the hero's steps begin.
        std::vector<Shown> prefix; // before the hero's steps; none when the ordinary table applies
        bool hero;
    } cases[] = {
        {CatSkin::hero, Posture::sit, {}, true},
        {CatSkin::hero, Posture::stand, {{CatAnim::sitDown, false, Posture::sit}}, true},
        {CatSkin::guardian, Posture::lie, {{CatAnim::lieDown, true, Posture::sit}}, true},
        {CatSkin::hero, Posture::sleep, {}, false},
        {CatSkin::witch, Posture::sit, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << caseName(c.skin) << " from " << caseName(c.from));
        brain.setSkin(c.skin);
        putIn(c.from);
        std::vector<Shown> expected = c.prefix;
        // For a hero already asleep the ordinary table gives an empty list, since both postures
        // are equal: no web is shot again.
        if (c.hero)
            expected.insert(expected.end(), heroSleep.begin(), heroSleep.end());
        else
            expected = shown(postureSteps(c.from, Posture::sleep));
        EXPECT_EQ(shown(brain.go(Posture::sleep)), expected);
    }
    EXPECT_TRUE(heroSleepSteps[0].webShot);
    // The hero's other posture changes are the ordinary ones.
    brain.setSkin(CatSkin::hero);
    putIn(Posture::sit);
    EXPECT_EQ(shown(brain.go(Posture::lie)), shown(postureSteps(Posture::sit, Posture::lie)));
}

TEST_F(BrainTest, AWalkRunsOverMoreThanNinetyPointsAndEndsSitting)
{
    // The cat stands at 150 in a strip from 30 to 270.
    const struct {
        double to;
        std::vector<Shown> middle; // between standing up and sitting down
        double target;
    } cases[] = {
        {240, {{CatAnim::walk, false, Posture::stand}}, 240},
        {60, {{CatAnim::walk, false, Posture::stand}}, 60},
        {241, {{CatAnim::run, false, Posture::stand}, {CatAnim::stop, false, Posture::stand}}, 241},
        {150, {{CatAnim::walk, false, Posture::stand}}, 150},
        {-500, {{CatAnim::run, false, Posture::stand}, {CatAnim::stop, false, Posture::stand}}, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        const StepList steps = brain.walk(c.to);
        std::vector<Shown> expected{{CatAnim::standUp, false, Posture::stand}};
        expected.insert(expected.end(), c.middle.begin(), c.middle.end());
        expected.push_back({CatAnim::sitDown, false, Posture::sit});
        EXPECT_EQ(shown(steps), expected);
        // Step 0 is standUp, so step 1 is the one that covers the distance.
        EXPECT_EQ(steps[1].moveTo, c.target);
        // A walk has one middle step and a run has two, run and stop, so the count tells which
        // speed to expect.
        EXPECT_EQ(steps[1].speed, c.middle.size() == 1 ? 1 : 3);
    }
}

TEST_F(BrainTest, AWalkToWhereTheCatStandsFinishesOnItsFirstTick)
{
    brain.run(brain.walk(150), Activity::idle);
    // Four ticks bring the cat into the walk, and the fifth already shows sitDown: a walk without
    // distance still appears in the plan but must not hold it up.
    ticks(4);
    ASSERT_EQ(brain.anim(), CatAnim::walk);
    ticks(1);
    EXPECT_EQ(brain.anim(), CatAnim::sitDown);
    ASSERT_TRUE(playOut());
    EXPECT_EQ(brain.posture(), Posture::sit);
    EXPECT_EQ(brain.x(), 150);
}

TEST_F(BrainTest, TheCatGoesToItsBedWhenMoreThanThreePointsAway)
{
    brain.setPickedBed(CatBed::box); // the bed spot is 260
    const struct {
        double x;
        bool walks;
    } cases[] = {{257, false}, {263, false}, {256, true}, {264, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // One very fast step puts the cat at x and leaves it sitting, the posture the expected
        // plans below start from.
        brain.run({{.anim = CatAnim::walk, .moveTo = c.x, .speed = 1000, .ends = Posture::sit}},
                  Activity::idle);
        playOut();
        const StepList steps = brain.bedThen(Posture::lie);
        if (c.walks) {
            EXPECT_EQ(shown(steps), (std::vector<Shown>{{CatAnim::standUp, false, Posture::stand},
                                                        {CatAnim::walk, false, Posture::stand},
                                                        {CatAnim::sitDown, false, Posture::sit},
                                                        {CatAnim::lieDown, false, Posture::lie}}));
            EXPECT_EQ(steps[1].moveTo, 260);
        } else {
            EXPECT_EQ(shown(steps), shown(postureSteps(Posture::sit, Posture::lie)));
        }
    }
    // Without a bed the cat lies down where it is.
    brain.setPickedBed(CatBed::none);
    // bedThen only returns a plan, so the cat still sits at 264 from the last row, and no walk is
    // planned from there.
    EXPECT_EQ(shown(brain.bedThen(Posture::sleep)), shown(postureSteps(Posture::sit, Posture::sleep)));
}
