// Resting at home, the idle choices, and the cursor: watching, hunting and
// being petted.

#include "cat/brain/CatBrain.h"
#include "cat/brain/StepTables.h"

#include "cat/sprites/Wardrobe.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace {

// Rest before the next idle choice, in seconds.
constexpr double sleepRestMin = 100;
constexpr double sleepRestMax = 140;
constexpr double awakeRestMin = 4;
constexpr double awakeRestMax = 14;
// A hunt follows at least this long after the cat came to rest...
constexpr double huntRest = 1;
constexpr double huntRestTolerance = 0.1;
// ...and this long after the cursor last touched the cat.
constexpr double huntCooldown = 2;
// A pointer that stays still is pounced on this many times; then the cat
// loses interest until it moves again.
constexpr int stillPounces = 3;
// Closer than this to the last reported place, the pointer did not move:
// the report came from the cat or the panel moving under it.
constexpr double stillReach = 1;
// Higher than this above the panel's bottom, the pointer is high: the cat leaps for it.
constexpr double highAbove = 38;
// The cursor more than this far to one side turns the watching cat.
constexpr double watchTurn = 12;
// A sitting cat with a ball at home plays with it at this share of its choices.
constexpr double ballPlayChance = 0.12;

// Farther than these, the hunt begins with a dash.
constexpr double dashDistance = 120;
constexpr double dragonDashDistance = 110;
// Closer than this, a dragon would scorch itself: it does not pounce.
constexpr double dragonTooClose = 36;
// Farther than this, the cat stalks before it swats.
constexpr double stalkDistance = 14;

// What a resting cat shows in each posture.
CatAnim restAnim(Posture posture)
{
    switch (posture) {
    case Posture::sit:
        return CatAnim::sit;
    case Posture::stand:
        return CatAnim::stand;
    case Posture::lie:
        return CatAnim::lying;
    case Posture::sleep:
        return CatAnim::sleep;
    }
    return CatAnim::sit;
}

} // namespace

void CatBrain::rest()
{
    frameTimer_.cancel();
    restTimer_.cancel();
    if (paused_ || restOutside())
        return;
    activity_ = Activity::idle;
    if (place_ == CatPlace::home && onRest)
        onRest();
    show(restAnim(posture_), 0);
    setMood(asleep() ? CatMood::asleep : CatMood::calm);

    double delay = 0;
    double tolerance = 0;
    if (wantsHunt()) {
        delay = std::max(huntCooldownUntil_ - now(), huntRest);
        tolerance = huntRestTolerance;
    } else {
        delay = asleep() ? random_.uniform(sleepRestMin, sleepRestMax)
                         : random_.uniform(awakeRestMin, awakeRestMax);
        tolerance = delay / 5;
    }
    restTimer_ = scheduler_.after(
        delay, [this] { huntOrDecide(); }, tolerance);
}

void CatBrain::huntOrDecide()
{
    // No cursor to hunt, or a hunt the cat cannot make (a dragon with the
    // cursor under its nose), leaves it to an ordinary choice, so the rest
    // cycle never stalls.
    if (startHunt())
        return;
    // Sitting or standing by a still pointer it has given up on, the cat
    // lies down (and, lying on, falls asleep as a lying cat does).
    const bool upright = posture_ == Posture::sit || posture_ == Posture::stand;
    if (upright && cursorZone_ == CursorZone::inside && pouncesLeft_ <= 0) {
        run(joined({bedThen(Posture::lie), lieAwhileSteps}), Activity::idle);
        return;
    }
    decide();
}

void CatBrain::decide()
{
    const double draw = random_.unit();
    switch (posture_) {
    case Posture::sit:
        // The second draw is taken only with a ball at home to play with.
        if (ballX_ && place_ == CatPlace::home && random_.unit() < ballPlayChance)
            run(playBall(), Activity::idle);
        else if (draw < 0.35)
            run(joined({tailWagSteps}), Activity::idle);
        else if (draw < 0.60)
            run(walk(randomX()), Activity::idle);
        else if (draw < 0.66)
            run(joined({sitStretchSteps}), Activity::idle);
        else if (draw < 0.72)
            run(joined({go(Posture::stand), standStretchSteps}), Activity::idle);
        else if (draw < 0.86)
            run(lookAround(), Activity::idle);
        else
            run(joined({bedThen(Posture::lie), lieAwhileSteps}), Activity::idle);
        break;
    case Posture::stand:
        run(go(Posture::sit), Activity::idle);
        break;
    case Posture::lie:
        ++lyingRests_;
        if (draw < 0.25 + 0.15 * lyingRests_)
            run(go(Posture::sleep), Activity::idle);
        else if (draw < 0.85)
            run(joined({lieAwhileSteps}), Activity::idle);
        else
            run(go(Posture::sit), Activity::idle);
        break;
    case Posture::sleep:
        run(wakeUp(), Activity::idle);
        break;
    }
}

void CatBrain::cursor(Point at, CursorZone zone)
{
    // Outside, the roamer reports the pointer instead.
    if (paused_ || outing_ != Outing::none)
        return;
    const CursorZone previous = cursorZone_;
    const bool wanted = wantsHunt();
    // Coming into the panel, or along, up or down in it: the pointer moved.
    const bool entered = previous == CursorZone::far || previous == CursorZone::near;
    const bool moved = std::hypot(at.x - cursorX_, at.y - cursorY_) >= stillReach;
    if (zone != CursorZone::far && zone != CursorZone::near && (entered || moved))
        pouncesLeft_ = stillPounces;
    cursorX_ = at.x;
    cursorY_ = at.y;
    cursorZone_ = zone;
    cursorHigh_ = at.y > highAbove;

    if (zone == CursorZone::onCat) {
        huntCooldownUntil_ = std::max(huntCooldownUntil_, now() + huntCooldown);
        if (rub_.add(at.x, now())) {
            lastPetTime_ = now();
            if (activity_ != Activity::purr)
                startPurr();
        }
        return;
    }
    if (previous == CursorZone::onCat)
        rub_.clear();

    switch (zone) {
    case CursorZone::far:
        if (activity_ == Activity::hunt)
            stopHunt();
        break;
    case CursorZone::near:
        if (activity_ == Activity::hunt)
            stopHunt();
        watch();
        break;
    case CursorZone::inside:
        watch();
        // Within the panel a hunt already wanted goes on as it is; a pointer
        // moving again wakes the interest the cat lost in it.
        if ((previous == CursorZone::inside && wanted) || !wantsHunt())
            break;
        if (!step_)
            rest();
        else if (activity_ == Activity::idle && now() >= huntCooldownUntil_)
            startHunt();
        break;
    case CursorZone::onCat:
        break;
    }
}

void CatBrain::watch()
{
    if (!step_ && !asleep() && std::abs(cursorX_ - x_) > watchTurn)
        setFacingRight(cursorX_ > x_);
}

bool CatBrain::wantsHunt() const
{
    return cursorZone_ == CursorZone::inside && pouncesLeft_ > 0 && !asleep();
}

bool CatBrain::startHunt()
{
    if (!wantsHunt())
        return false;
    // Spent also by a dragon that stands too close to breathe fire.
    --pouncesLeft_;
    const double target = ground_.clamp(cursorX_);
    const double distance = std::abs(target - x_);
    StepList steps = go(Posture::stand);
    if (isDragon(skin_)) {
        if (distance > dragonDashDistance)
            steps = joined({steps, dragonDashSteps});
        else if (distance < dragonTooClose)
            return false;
        steps = joined({steps, huntFireSteps});
    } else {
        if (distance > dashDistance)
            steps = joined({steps, huntDashSteps});
        if (distance > stalkDistance)
            steps = joined({steps, huntStalkSteps});
        steps = joined({steps, cursorHigh_ ? std::span<const CatStep>(huntLeapSteps) : huntSwatSteps});
    }
    run(std::move(steps), Activity::hunt);
    return true;
}

void CatBrain::stopHunt()
{
    activity_ = Activity::idle;
    if (!step_)
        return;
    if (step_->anim == CatAnim::run)
        run(joined({stopRunSteps}), Activity::idle);
    else if (step_->anim == CatAnim::crawl || (step_->anim == CatAnim::crouch && !step_->reversed))
        run(joined({stopStalkSteps}), Activity::idle);
    else
        queue_.clear();
}

void CatBrain::startPurr()
{
    if (activity_ == Activity::reaction)
        return;
    if (onPurr)
        onPurr();
    if (lyingOrAsleep()) {
        run({{.anim = asleep() ? CatAnim::sleep : CatAnim::lying,
              .ends = posture_,
              .mood = CatMood::purring,
              .whilePetted = true,
              .haptic = CatHaptic::purr,
              .hapticEvery = 2}},
            Activity::purr);
    } else {
        run(joined({go(Posture::sit), purrSitSteps}), Activity::purr);
    }
}
