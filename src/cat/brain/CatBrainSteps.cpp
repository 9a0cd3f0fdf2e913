// The behaviours the brain builds from the fixed sequences at the time they
// are queued: posture changes, walks, the way to bed and looking around.

#include "cat/brain/CatBrain.h"
#include "cat/brain/StepTables.h"

#include "platform/core/Random.h"

#include <cmath>

namespace {

// A walk longer than this is run.
constexpr double longestWalk = 90;
// Closer to the bed spot than this, the cat lies down where it is.
constexpr double bedReach = 3;
// A random walk goes at least this far...
constexpr double shortestWander = 30;
// ...on a ground wider than this; on a narrower one the cat stays.
constexpr double narrowestWander = 40;
// Draws for a far enough spot before the farther end is taken instead.
constexpr int wanderDraws = 16;

} // namespace

StepList CatBrain::go(Posture target) const
{
    return go(target, posture_);
}

StepList CatBrain::go(Posture target, Posture from) const
{
    const bool webSleeper = skin_ == CatSkin::hero || skin_ == CatSkin::guardian;
    if (target == Posture::sleep && webSleeper && place_ == CatPlace::home && from != Posture::sleep) {
        const std::span<const CatStep> settle =
            from == Posture::sit ? std::span<const CatStep>() : postureSteps(from, Posture::sit);
        return joined({settle, heroSleepSteps});
    }
    const std::span<const CatStep> steps = postureSteps(from, target);
    return {steps.begin(), steps.end()};
}

StepList CatBrain::walk(double to) const
{
    const double t = ground_.clamp(to);
    StepList list = go(Posture::stand);
    if (std::abs(t - x_) > longestWalk) {
        list.push_back({.anim = CatAnim::run, .moveTo = t, .speed = 3, .ends = Posture::stand});
        list.push_back({.anim = CatAnim::stop, .ends = Posture::stand});
    } else {
        list.push_back({.anim = CatAnim::walk, .moveTo = t, .speed = 1, .ends = Posture::stand});
    }
    return joined({list, sitDownSteps});
}

StepList CatBrain::bedThen(Posture target) const
{
    if (bed_ != CatBed::none && place_ == CatPlace::home && std::abs(bedSpot() - x_) > bedReach)
        return joined({walk(bedSpot()), go(target, Posture::sit)});
    return go(target);
}

StepList CatBrain::lookAround()
{
    const bool back = random_.chance(0.5);
    return joined(
        {go(Posture::stand), back ? std::span<const CatStep>(lookBackSteps) : lookFrontSteps, sitDownSteps});
}

StepList CatBrain::wakeUp() const
{
    return joined({go(Posture::sit), sitStretchSteps});
}

double CatBrain::randomX()
{
    if (ground_.width() <= narrowestWander)
        return x_;
    for (int i = 0; i < wanderDraws; ++i) {
        const double spot = random_.uniform(ground_.minX, ground_.maxX);
        if (std::abs(spot - x_) >= shortestWander)
            return spot;
    }
    // A ground too short around the cat for a far spot to turn up.
    return std::abs(ground_.minX - x_) > std::abs(ground_.maxX - x_) ? ground_.minX : ground_.maxX;
}
