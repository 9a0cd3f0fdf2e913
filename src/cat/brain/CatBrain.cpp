/*
 * Plays the cat's behaviour as a queue of steps and publishes the state that views draw. run()
 * installs a queue; next() takes its front step, sets facing, mood and first frame and starts the
 * frame timer; tick() advances that step; finish() takes its end posture and calls next() again,
 * until an empty queue leads to rest(). These methods share step_, queue_, posture_ and the
 * position x_. The setters for coat, bed and strip size recompute what depends on them, and
 * settle(), pause() and resume() halt or restart the loop from outside.
 */
#include "cat/brain/CatBrain.h"

#include "cat/sprites/CatAnim.h"
#include "cat/sprites/Wardrobe.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <cmath>

namespace {

// A petted step plays on until no stroke came for this long.
constexpr double pettingLapse = 1.2;
// Delays of a step's effects after it starts.
constexpr double snapDelay = 0.15;
constexpr double pushDelay = 0.2;
constexpr double fireDelay = 0.1;
constexpr double fireworkDelay = 0.15;
constexpr double webShotDelay = 0.25;
// Points `sink` moves per tick.
constexpr double sinkSpeed = 2;
// Points the web dangle moves per tick when a step names no speed.
constexpr double dangleDown = 4;
constexpr double dangleUp = 3;
// The home strip keeps this much clear at each end.
constexpr double stripMargin = 30;

} // namespace

CatBrain::CatBrain(Clock& clock, Scheduler& scheduler, Random& random, QObject* parent)
    : QObject(parent)
    , clock_(clock)
    , scheduler_(scheduler)
    , random_(random)
{
}

double CatBrain::now() const
{
    return clock_.uptime();
}

SpriteFrame CatBrain::currentFrame() const
{
    const std::span<const SpriteFrame> cells = frames(anim_);
    return cells[std::size_t(std::clamp(frameIndex_, 0, int(cells.size()) - 1))];
}

bool CatBrain::isCalmAtHome() const
{
    return !paused_ && !hidden_ && place_ == CatPlace::home && outing_ == Outing::none &&
           activity_ == Activity::idle && queue_.empty() && !ballTarget_ &&
           (posture_ == Posture::sit || posture_ == Posture::stand);
}

// A carried cat's point wins over a hop's, and a hop's over the place on the ground. Screen y
// grows upwards, so hanging subtracts: with dangle_ at 10 the feet are 74 points below the ground
// line.
Point CatBrain::screenPoint() const
{
    if (carryPoint_)
        return *carryPoint_;
    if (hopPoint_)
        return *hopPoint_;
    // The feet of a cat on its thread hang below the sprite's box.
    const double hanging = onThread() ? dangle_ + 64 : 0;
    return {ground_.origin.x + x_, ground_.origin.y - hanging};
}

// Life cycle.

void CatBrain::start()
{
    paused_ = false;
    rest();
}

void CatBrain::pause()
{
    // Set before snapHome(), because startFrameTimer() refuses to start while this is true. The
    // timers are cancelled after it, so one armed on the way home stops too.
    paused_ = true;
    snapHome();
    frameTimer_.cancel();
    restTimer_.cancel();
}

void CatBrain::resume()
{
    if (!paused_)
        return;
    paused_ = false;
    // pause() keeps the current step, so its frames go on from where they stopped; without a step,
    // as after settle(), the cat starts from rest.
    if (!step_)
        rest();
    else
        startFrameTimer();
}

void CatBrain::settle()
{
    if (place_ != CatPlace::home || outing_ != Outing::none)
        return;
    frameTimer_.cancel();
    restTimer_.cancel();
    queue_.clear();
    step_.reset();
    // Read before the posture changes, or the wake-up could not be reported below. The step and
    // posture are cleared before updateInBed(), which looks at both.
    const bool wasAsleep = asleep();
    posture_ = Posture::sit;
    activity_ = Activity::idle;
    lyingRests_ = 0;
    updateInBed();
    show(CatAnim::sit, 0);
    setMood(CatMood::calm);
    if (wasAsleep && onSleepChange)
        onSleepChange(false);
}

// Wardrobe and the home strip.

void CatBrain::setWear(CatWear wear)
{
    publish(wear_, wear);
}

void CatBrain::setHidden(bool hidden)
{
    publish(hidden_, hidden);
}

void CatBrain::setSkin(CatSkin skin)
{
    // Hat, bed and yarn depend on the coat, so each is worked out again after it changes. The
    // user's own picks stay stored and return with a coat that allows them.
    publish(skin_, skin);
    updateHat();
    updateBed();
    updateYarn();
}

void CatBrain::setNeck(CatNeck neck)
{
    publish(neck_, neck);
}

void CatBrain::setPickedHat(CatHat hat)
{
    pickedHat_ = hat;
    updateHat();
}

void CatBrain::setPickedBed(CatBed bed)
{
    pickedBed_ = bed;
    updateBed();
}

void CatBrain::updateHat()
{
    publish(hat_, forcedHat(skin_).value_or(pickedHat_));
}

void CatBrain::updateBed()
{
    publish(bed_, isDragon(skin_) ? CatBed::hoard : pickedBed_);
    updateInBed();
}

void CatBrain::updateInBed()
{
    const bool lyingDown =
        lyingOrAsleep() || (step_ && (step_->anim == CatAnim::lieDown || step_->anim == CatAnim::lying ||
                                      step_->anim == CatAnim::sleep));
    // With bedX_ at 262 the spot is 260, so a cat lying at 257 is in bed and one at 256 is not.
    publish(inBed_,
            bed_ != CatBed::none && place_ == CatPlace::home && lyingDown && std::abs(x_ - bedSpot()) < 4);
}

void CatBrain::setHomeOrigin(Point origin)
{
    home_.origin = origin;
    if (place_ == CatPlace::home)
        ground_.origin = origin;
}

void CatBrain::setAreaWidth(double width, double leftReserve)
{
    // A width of 300 without a reserve gives the range 30 to 270 and puts the bed at 262; a width
    // of 40 leaves both ends at 30.
    home_.maxX = std::max(width - stripMargin, stripMargin);
    // A strip narrower than its reserves leaves the cat one spot, inside the strip.
    home_.minX = std::min(leftReserve + stripMargin, home_.maxX);
    publish(bedX_, home_.maxX - 8);
    if (ballX_)
        publish(ballX_, std::optional(std::min(ballLimit(), std::max(home_.minX, *ballX_))));
    if (place_ != CatPlace::home)
        return;
    ground_ = home_;
    // The first width centres the cat; later ones move it only if it would stand outside the new
    // range.
    if (!placed_) {
        placed_ = true;
        setX(width / 2);
    } else {
        setX(ground_.clamp(x_));
    }
}

// Playing steps.

void CatBrain::run(StepList steps, Activity as)
{
    // A pending rest must not fire into the new steps and replace them.
    restTimer_.cancel();
    step_.reset();
    activity_ = as;
    queue_ = std::move(steps);
    next();
}

void CatBrain::next()
{
    if (queue_.empty()) {
        rest();
        return;
    }
    // A copy: a callback below may replace the current step.
    const CatStep step = queue_.front();
    queue_.erase(queue_.begin());
    if (step.goHome) {
        // The marker never plays: the way home takes its place.
        const bool walkBack = outing_ == Outing::walk;
        outing_ = Outing::homing;
        const StepList way = homeSteps(walkBack);
        queue_.insert(queue_.begin(), way.begin(), way.end());
        next();
        return;
    }
    step_ = step;
    loopsLeft_ = std::max(step.loops, 1);
    if (step.hop) {
        startHop(*step.hop);
        return;
    }

    // Later checks win: faceX over the cursor, the cursor over the walking direction. A target
    // exactly at the cat's x turns it right.
    if (step.moveTo)
        setFacingRight(*step.moveTo >= x_);
    if (step.faceCursor)
        setFacingRight(cursorX_ >= x_);
    if (step.faceX)
        setFacingRight(*step.faceX >= x_);
    if (step.kickBall && ballX_)
        ballTarget_ = step.kickBall;
    if (step.pickBall)
        pickUpBall();

    // Runs after step_ is set, because a cat that has just begun to lie down already counts as
    // lying in its bed.
    updateInBed();
    hapticCounter_ = 0;
    if (step.haptic && onHaptic)
        onHaptic(*step.haptic);
    scheduleEffects(step);
    setMood(step.mood.value_or(asleep() ? CatMood::asleep : CatMood::calm));
    show(step.anim, step.reversed ? int(frames(step.anim).size()) - 1 : 0);
    if (place_ == CatPlace::out)
        moved();
    startFrameTimer();
}

// The delayed effects are not tied to the step: replacing it through run() does not take them
// back, so each callback is checked when it fires.
void CatBrain::scheduleEffects(const CatStep& step)
{
    // Posted with the brain as owner: nothing runs once it is gone.
    if (step.push)
        scheduler_.post(pushDelay, this, [this] {
            if (onPush)
                onPush();
        });
    if (step.snap)
        scheduler_.post(snapDelay, this, [this] {
            if (onSnap)
                onSnap();
        });
    if (step.fire)
        scheduler_.post(fireDelay, this, [this] { launchFire(); });
    if (step.firework)
        scheduler_.post(fireworkDelay, this, [this] { launchFirework(); });
    if (step.webShot)
        scheduler_.post(webShotDelay, this, [this] { shootWeb(); });
}

void CatBrain::startFrameTimer(double interval)
{
    // A running timer is kept with the interval it already has, so steps follow one another
    // without a break in the rhythm.
    if (frameTimer_.isActive() || paused_)
        return;
    frameTimer_ = scheduler_.every(
        interval, [this] { tick(); }, interval / 10);
}

void CatBrain::tick()
{
    if (!step_) {
        frameTimer_.cancel();
        return;
    }
    rollBall();
    // A copy: finishing starts the next step in its place.
    const CatStep step = *step_;
    if (mood_ == CatMood::purring)
        publish(effectTick_, effectTick_ + 1);
    if (step.hapticEvery >= 1 && step.haptic) {
        ++hapticCounter_;
        if (hapticCounter_ % step.hapticEvery == 0 && onHaptic)
            onHaptic(*step.haptic);
    }
    if (step.hop) {
        hopTick(*step.hop);
        return;
    }

    if (step.whilePetted) {
        if (now() - lastPetTime_ > pettingLapse)
            finish();
        else
            advanceFrame();
    } else if (step.sinkTo) {
        const double target = *step.sinkTo;
        // The last stretch is covered in one go, so the value lands exactly: from 0 to 5 it goes
        // 2, 4, 5.
        if (std::abs(sink_ - target) > sinkSpeed) {
            publish(sink_, sink_ + (target > sink_ ? sinkSpeed : -sinkSpeed));
            advanceFrame();
        } else {
            publish(sink_, target);
            finish();
        }
    } else if (step.dangleTo) {
        const double target = *step.dangleTo;
        const double s = step.dangleSpeed > 0 ? step.dangleSpeed : dangle_ < target ? dangleDown : dangleUp;
        if (std::abs(dangle_ - target) > s) {
            dangle_ += target > dangle_ ? s : -s;
            advanceFrame();
        } else {
            dangle_ = std::max(target, 0.0);
            finish();
        }
    } else if (step.chase) {
        // The cursor is read again every tick, so the cat follows a moving pointer within its
        // ground. Stopping within at least one stride keeps it from stepping back and forth across
        // the target.
        const double target = ground_.clamp(cursorX_);
        const double v = 2 * step.speed;
        if (std::abs(target - x_) <= std::max(step.reach, v)) {
            finish();
        } else {
            setFacingRight(x_ < target);
            setX(x_ + (target > x_ ? v : -v));
            advanceFrame();
        }
    } else if (step.moveTo) {
        const double target = ground_.clamp(*step.moveTo);
        // A step's speed counts double per tick: speed 2 covers 4 points, so a walk from 0 to 10
        // passes 4 and 8 and then snaps to 10.
        const double v = 2 * step.speed;
        if (std::abs(target - x_) <= v) {
            setX(target);
            finish();
        } else {
            setX(x_ + (target > x_ ? v : -v));
            advanceFrame();
        }
    } else {
        // Each cell lasts one tick, so four cells with two loops finish on the eighth tick; a
        // reversed step wraps to its last cell instead of the first.
        const int count = int(frames(step.anim).size());
        const int nextIndex = frameIndex_ + (step.reversed ? -1 : 1);
        if (nextIndex >= 0 && nextIndex < count)
            show(step.anim, nextIndex);
        else if (--loopsLeft_ <= 0)
            finish();
        else
            show(step.anim, step.reversed ? count - 1 : 0);
    }
    moved();
}

void CatBrain::advanceFrame()
{
    show(anim_, (frameIndex_ + 1) % int(frames(anim_).size()));
}

void CatBrain::finish()
{
    if (step_ && step_->ends) {
        const Posture before = posture_;
        posture_ = *step_->ends;
        if (posture_ != Posture::lie)
            lyingRests_ = 0;
        // Reports only a crossing into or out of sleep; going from one waking posture to another
        // stays silent.
        if ((before == Posture::sleep) != (posture_ == Posture::sleep) && onSleepChange)
            onSleepChange(posture_ == Posture::sleep);
    }
    step_.reset();
    updateInBed();
    next();
}

void CatBrain::show(CatAnim anim, int frame)
{
    publish(anim_, anim);
    publish(frameIndex_, frame);
}

void CatBrain::setMood(CatMood mood)
{
    if (!publishChange(*this, &CatBrain::changed, mood_, mood))
        return;
    if (onMood)
        onMood(mood);
}

// The web shot at home.

void CatBrain::shootWeb()
{
    // The shot comes a moment after its step began, so the cat may have left home by then. The
    // start point is mirrored by facing: 18 points ahead of the cat on either side.
    if (place_ != CatPlace::home || !onWebShot)
        return;
    const double f = facingRight_ ? 1 : -1;
    onWebShot({home_.origin.x + x_ + 18 * f, home_.origin.y + 8}, facingRight_);
}
