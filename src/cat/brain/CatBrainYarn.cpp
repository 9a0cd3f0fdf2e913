// The yarn ball: lying and rolling in the home strip, kicked about at play,
// taken out by the user, fetched from the desktop and carried home.

#include "cat/brain/CatBrain.h"
#include "cat/brain/StepTables.h"

#include "cat/sprites/Wardrobe.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace {

// The ball keeps this far from the strip's ends, or from the bed's left edge.
constexpr double ballMargin = 4;
constexpr double bedMargin = 6;
// Half a bed's width: every bed is 28 squares of 2 points.
constexpr double bedHalfWidth = 28;
// The strip's range is at least this wide, however close the bed.
constexpr double narrowestRange = 20;
// Where a new ball is put, from the strip's left end.
constexpr double ballStart = 12;
// Points a kicked ball rolls each tick.
constexpr double rollStep = 5;

// A kick: the cat stands this far behind the ball, sends it this far on, and
// kicks a ball lying this close to an end back the other way.
constexpr double kickReach = 14;
constexpr double kickMin = 40;
constexpr double kickMax = 80;
constexpr double backKickMin = 30;
constexpr double backKickMax = 50;
constexpr double againstEnd = 16;

// A fetch: the walk it makes lasts at most this long; from home the cat lands
// this far from the ball, from another window this far; it reaches for the
// ball from this close; a dropped ball lies this far ahead of the cat.
constexpr double fetchTime = 40;
constexpr double homeLanding = 70;
constexpr double windowLanding = 50;
constexpr double mouthReach = 12;
constexpr double dropAhead = 16;
constexpr double fetchRun = 120;
// Grounds whose origins lie this close are the one the cat stands on.
constexpr double sameGround = 2;
// A cat whose ball was taken away waits this long before it goes home.
constexpr double waitTime = 20;

} // namespace

void CatBrain::setPickedYarn(bool yarn)
{
    pickedYarn_ = yarn;
    updateYarn();
}

void CatBrain::updateYarn()
{
    if (!pickedYarn_ || isDragon(skin_)) {
        publish(ballX_, std::optional<double>());
        ballTarget_.reset();
        ballAway_ = false;
        carryingBall_ = false;
        return;
    }
    if (!ballX_ && !ballAway_ && !carryingBall_)
        publish(ballX_, std::optional(home_.minX + ballStart));
}

double CatBrain::ballLimit() const
{
    return bed_ == CatBed::none ? home_.maxX - ballMargin : bedX_ - bedHalfWidth - bedMargin;
}

double CatBrain::ballLow() const
{
    return home_.minX + ballMargin;
}

double CatBrain::ballHigh() const
{
    return std::max(ballLimit(), ballLow() + narrowestRange);
}

void CatBrain::takeBall()
{
    if (!pickedYarn_ || isDragon(skin_))
        return;
    ballAway_ = true;
    publish(ballX_, std::optional<double>());
    ballTarget_.reset();
}

void CatBrain::returnBall(double x, std::optional<double> kick)
{
    if (!pickedYarn_ || isDragon(skin_))
        return;
    ballAway_ = false;
    publish(ballX_, std::optional(std::clamp(x, ballLow(), ballHigh())));
    if (kick)
        ballTarget_ = std::clamp(*kick, ballLow(), ballHigh());
    const bool free = activity_ == Activity::idle || activity_ == Activity::reaction;
    if (place_ == CatPlace::home && !paused_ && outing_ == Outing::none && free && !asleep())
        run(playBall(), Activity::idle);
}

StepList CatBrain::playBall()
{
    if (!ballX_)
        return {};
    StepList steps = go(Posture::stand);
    const int kicks = random_.integer(2, 3);
    double ball = *ballX_;
    double cat = x_;
    for (int i = 0; i < kicks; ++i) {
        // From the side away from the cat, towards the far side.
        const double m = cat <= ball ? 1 : -1;
        const double spot = ground_.clamp(ball - kickReach * m);
        if (std::abs(spot - cat) > 2) {
            if (i == 0)
                steps.push_back({.anim = CatAnim::walk, .moveTo = spot, .speed = 1, .ends = Posture::stand});
            else
                steps.push_back({.anim = CatAnim::run, .moveTo = spot, .speed = 3, .ends = Posture::stand});
        }
        double target = std::clamp(ball + m * random_.uniform(kickMin, kickMax), ballLow(), ballHigh());
        if (std::abs(target - ball) < againstEnd)
            target = std::clamp(ball - m * random_.uniform(backKickMin, backKickMax), ballLow(), ballHigh());
        steps.push_back({.anim = CatAnim::swipe, .ends = Posture::stand, .faceX = ball, .kickBall = target});
        cat = spot;
        ball = target;
    }
    return joined({steps, standSitSteps});
}

void CatBrain::rollBall()
{
    if (!ballTarget_ || !ballX_)
        return;
    const double target = *ballTarget_;
    if (std::abs(*ballX_ - target) <= rollStep) {
        publish(ballX_, std::optional(target));
        ballTarget_.reset();
        return;
    }
    publish(ballX_, std::optional(*ballX_ + (target > *ballX_ ? rollStep : -rollStep)));
    publish(ballSpin_, ballSpin_ + 1);
}

bool CatBrain::fetchBall(const CatGround& g, double bx)
{
    if (paused_ || !ballAway_ || carryingBall_ || !pickedYarn_ || isDragon(skin_))
        return false;
    const bool fromOutside = place_ == CatPlace::out && !hopPoint_ && !onThread() && dangle_ <= 0 && sink_ == 0 &&
                             outing_ == Outing::walk;
    const bool fromHome = canRoam();
    if (!fromOutside && !fromHome)
        return false;
    outing_ = Outing::walk;
    until_ = now() + fetchTime;
    isFetching_ = true;
    waitingBall_ = false;

    const double ballScreenX = g.origin.x + bx;
    StepList steps;
    double landing = 0;
    if (fromHome) {
        // On the side of home.
        const double mid = home_.origin.x + (home_.minX + home_.maxX) / 2;
        landing = g.clamp(ballScreenX < mid ? bx + homeLanding : bx - homeLanding);
        steps = exitSteps({g, landing, false});
    } else if (std::abs(g.origin.x - ground_.origin.x) <= sameGround &&
               std::abs(g.origin.y - ground_.origin.y) <= sameGround) {
        steps = go(Posture::stand);
        landing = x_;
    } else {
        // On the side the cat comes from.
        landing = g.clamp(ground_.origin.x + x_ < ballScreenX ? bx - windowLanding : bx + windowLanding);
        const double takeOff = ground_.clamp(g.origin.x + landing - ground_.origin.x);
        const StepList leap{{.anim = CatAnim::jumpUp, .ends = Posture::stand, .hop = HopTarget{g, landing, false}}};
        steps = joined({go(Posture::stand), approach(takeOff, fetchRun), leap});
    }
    const double spot = g.clamp(bx >= landing ? bx - mouthReach : bx + mouthReach);
    if (std::abs(spot - landing) > 2) {
        steps.push_back({.anim = CatAnim::run, .moveTo = spot, .speed = 3, .ends = Posture::stand});
        steps.push_back({.anim = CatAnim::stop, .ends = Posture::stand});
    }
    const StepList take{
        {.anim = CatAnim::swipe, .ends = Posture::stand, .faceX = bx, .pickBall = true},
        {.anim = CatAnim::stand, .ends = Posture::stand, .mood = CatMood::happy},
    };
    run(joined({steps, take, goHomeSteps}), Activity::roam);
    return true;
}

void CatBrain::pickUpBall()
{
    if (!ballAway_ || carryingBall_ || (ballPickable && !ballPickable()))
        return;
    isFetching_ = false;
    carryingBall_ = true;
    if (onHaptic)
        onHaptic(CatHaptic::tap);
    if (onBallPicked)
        onBallPicked();
}

void CatBrain::cancelFetch()
{
    if (!isFetching_ || carryingBall_)
        return;
    isFetching_ = false;
    if (place_ == CatPlace::home) {
        // It had not left yet.
        outing_ = Outing::none;
        run(go(Posture::sit), Activity::idle);
        return;
    }
    if (outing_ != Outing::walk)
        return;
    waitingBall_ = true;
    until_ = now() + waitTime;
    if (hopPoint_)
        queue_.assign(watchCursorSteps.begin(), watchCursorSteps.end());
    else
        run(joined({go(Posture::stand), watchCursorSteps}), Activity::roam);
}

void CatBrain::ballCameHome()
{
    isFetching_ = false;
    waitingBall_ = false;
    if (!carryingBall_)
        return;
    ballAway_ = false;
    carryingBall_ = false;
    if (pickedYarn_ && !isDragon(skin_))
        publish(ballX_, std::optional(std::clamp(x_ + (facingRight_ ? dropAhead : -dropAhead), ballLow(), ballHigh())));
    if (onBallHome)
        onBallHome();
}
