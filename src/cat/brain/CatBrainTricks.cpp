// The steps of the tricks the cat learns.

#include "cat/brain/CatBrain.h"
#include "cat/brain/StepTables.h"

namespace {

// How far to each side the cat dashes past its tail.
constexpr double tailReach = 16;
// One round is a single dash to one side, so three rounds run right, left, right.
constexpr int tailRounds = 3;

} // namespace

// Only builds the list; roamTrick hands it to run. The posture and place are read here, not when a
// step plays, so a list kept until the cat has moved would start from the wrong pose or spot.
StepList CatBrain::trickSteps(Trick trick) const
{
    const auto standing = [this](std::span<const CatStep> steps) { return joined({go(Posture::stand), steps}); };
    switch (trick) {
    case Trick::sit:
        return joined({go(Posture::sit), trickSitSteps});
    case Trick::lie:
        return joined({go(Posture::lie), tiredSteps});
    case Trick::paw:
        return standing(trickPawSteps);
    case Trick::beg:
        return standing(trickBegSteps);
    case Trick::jump:
        return standing(trickJumpSteps);
    case Trick::chaseTail: {
        // Round and round where it stands, the dashes held to the ground.
        const double left = ground_.clamp(x_ - tailReach);
        // Near an end the dash on that side shrinks: 5 from maxX, the cat runs 5 right but still
        // up to 16 left.
        const double right = ground_.clamp(x_ + tailReach);
        StepList steps = go(Posture::stand);
        for (int i = 0; i < tailRounds; ++i) {
            const bool even = i % 2 == 0;
            steps.push_back({.anim = CatAnim::run, .moveTo = even ? right : left, .speed = 3, .ends = Posture::stand});
            // Faces the side the next dash goes to.
            steps.push_back({.anim = CatAnim::swipe, .ends = Posture::stand, .faceX = even ? left : right});
        }
        // From 100 the dashes go to 116, 84 and 116; this walk ends at 100 again.
        steps.push_back({.anim = CatAnim::walk, .moveTo = x_, .speed = 1, .ends = Posture::stand});
        steps.push_back({.anim = CatAnim::jump, .mood = CatMood::happy});
        steps.push_back({.anim = CatAnim::sitDown, .ends = Posture::sit});
        return steps;
    }
    case Trick::playDead:
        return standing(trickPlayDeadSteps);
    case Trick::bow:
        return standing(trickBowSteps);
    case Trick::dig:
        return standing(trickDigSteps);
    }
    return {};
}
