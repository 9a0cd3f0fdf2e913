// The cat outside the notch: leaving home for a ground it is handed, strolling,
// resting and deciding there, being petted, poked or asked for a trick,
// following a window that moves, and the ways home.

#include "cat/brain/CatBrain.h"
#include "cat/brain/StepTables.h"

#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace {

// A shove's walk lasts this long before the cat heads home anyway.
constexpr double shoveTime = 30;
// What a walk's `until` is stretched to, from now, by each of these.
constexpr double trickTime = 10;
constexpr double pokeTime = 6;
constexpr double pettingTime = 10;
// A ground narrower than this is not strolled along, and a stroll goes at least this far.
constexpr double strollGround = 60;
constexpr double strollDistance = 40;
constexpr int strollDraws = 8;
// Farther than these, the cat runs to its take-off point.
constexpr double exitRun = 90;
constexpr double homeRun = 120;
// The pointer strokes the cat within this far to either side and this high above its feet.
constexpr double pettingReach = 20;
constexpr double pettingHeight = 34;
// Seconds between decisions on a walk.
constexpr double outRestMin = 2;
constexpr double outRestMax = 5;
constexpr double outRestTolerance = 0.3;
// A hero on a window with this much room below may dangle on its thread.
constexpr double dangleRoom = 140;
constexpr double dangleChance = 0.3;

CatAnim outsideRestAnim(Posture posture)
{
    switch (posture) {
    case Posture::sit:
        return CatAnim::sit;
    case Posture::lie:
        return CatAnim::lying;
    case Posture::stand:
    case Posture::sleep:
        return CatAnim::stand;
    }
    return CatAnim::stand;
}

} // namespace

bool CatBrain::canRoam() const
{
    return !paused_ && outing_ == Outing::none && place_ == CatPlace::home && activity_ == Activity::idle &&
           !asleep();
}

bool CatBrain::canTrickOutside() const
{
    // The same cat that could hop: out on a walk, on its feet and free.
    return canHop();
}

void CatBrain::roamWalk(const CatGround& ground, double landX, double duration)
{
    if (!canRoam())
        return;
    outing_ = Outing::walk;
    until_ = now() + duration;
    run(joined({exitSteps({ground, landX, false}), stroll(ground, landX)}), Activity::roam);
}

void CatBrain::roamShove(const CatGround& ground, double landX)
{
    if (!canRoam())
        return;
    outing_ = Outing::walk;
    until_ = now() + shoveTime;
    run(joined({exitSteps({ground, landX, false}), shoveSteps}), Activity::roam);
}

void CatBrain::roamTrick(Trick trick)
{
    if (!canTrickOutside())
        return;
    until_ = std::max(until_, now() + trickTime);
    run(trickSteps(trick), Activity::roam);
}

void CatBrain::roamPoke()
{
    if (!canTrickOutside())
        return;
    until_ = std::max(until_, now() + pokeTime);
    run(joined({go(Posture::stand), meowSteps}), Activity::roam);
}

void CatBrain::roamCursorMoved(Point cursor)
{
    if (paused_)
        return;
    switch (outing_) {
    case Outing::walk:
        strokedOutside(cursor);
        break;
    case Outing::hunt:
        huntCursorMoved(cursor);
        break;
    case Outing::hold:
        holdCursorMoved(cursor);
        break;
    case Outing::hide:
        hideCursorMoved(cursor);
        break;
    case Outing::none:
    case Outing::homing:
    case Outing::carried:
        break;
    }
}

void CatBrain::strokedOutside(Point cursor)
{
    if (hopPoint_ || place_ != CatPlace::out || onThread() || dangle_ > 0)
        return;
    const Point cat = screenPoint();
    const bool over = std::abs(cursor.x - cat.x) <= pettingReach && cursor.y >= cat.y &&
                      cursor.y <= cat.y + pettingHeight;
    if (!over) {
        if (!petted())
            rub_.clear();
        return;
    }
    if (!rub_.add(cursor.x, now()))
        return;
    lastPetTime_ = now();
    // A purring cat purrs on as long as the strokes come.
    if (petted())
        return;
    until_ = std::max(until_, now() + pettingTime);
    run(joined({go(Posture::sit), purrSitSteps}), Activity::roam);
}

void CatBrain::roamGroundMoved(const CatGround& ground)
{
    const bool follows = outing_ == Outing::walk || outing_ == Outing::hide || outing_ == Outing::homing;
    if (place_ != CatPlace::out || hopPoint_ || ground == ground_ || !follows)
        return;
    ground_ = ground;
    setX(ground_.clamp(x_));
    moved();
}

void CatBrain::roamComeHome()
{
    if (outing_ == Outing::none || outing_ == Outing::homing)
        return;
    if (outing_ == Outing::carried) {
        snapHome();
        return;
    }
    outing_ = Outing::homing;
    if (hopPoint_) {
        // The hop lands first; the way home follows it.
        queue_.assign(goHomeSteps.begin(), goHomeSteps.end());
        return;
    }
    run(joined({goHomeSteps}), Activity::roam);
}

void CatBrain::snapHome()
{
    if (outing_ == Outing::none && place_ == CatPlace::home)
        return;
    const bool wasOuting = outing_ != Outing::none;
    frameTimer_.cancel();
    restTimer_.cancel();
    queue_.clear();
    step_.reset();
    outing_ = Outing::none;
    activity_ = Activity::idle;
    hopPoint_.reset();
    carryPoint_.reset();
    webHop_ = webSwing_ = broomHop_ = hookHop_ = glideHop_ = false;
    dangle_ = 0;
    publish(sink_, 0.0);
    ground_ = home_;
    setX((home_.minX + home_.maxX) / 2);
    posture_ = Posture::sit;
    show(CatAnim::sit, 0);
    setPlace(CatPlace::home);
    // The carried ball comes home with the cat; a fetch cut short before the
    // cat left is over too, or nobody would ever send it again.
    ballCameHome();
    emitWeb();
    if (wasOuting && onRoamEnd)
        onRoamEnd();
    if (!paused_)
        rest();
}

void CatBrain::setPlace(CatPlace place)
{
    if (place_ == place)
        return;
    publish(place_, place);
    updateInBed();
    if (onPlaceChange)
        onPlaceChange(place);
}

void CatBrain::moved()
{
    if (place_ == CatPlace::out && onOutMove)
        onOutMove(screenPoint());
    emitWeb();
}

StepList CatBrain::approach(double to, double runOver) const
{
    const double d = std::abs(to - x_);
    if (d > runOver)
        return {{.anim = CatAnim::run, .moveTo = to, .speed = 3, .ends = Posture::stand},
                {.anim = CatAnim::stop, .ends = Posture::stand}};
    if (d > 2)
        return {{.anim = CatAnim::walk, .moveTo = to, .speed = 1, .ends = Posture::stand}};
    return {};
}

StepList CatBrain::exitSteps(const HopTarget& target) const
{
    // Out over the strip's end on the side of the target.
    const bool leftward = target.ground.origin.x + target.x < home_.origin.x + x_;
    const double edge = leftward ? home_.minX : home_.maxX;
    const StepList leap{{.anim = CatAnim::jumpUp, .ends = Posture::stand, .hop = target}};
    return joined({go(Posture::stand), approach(edge, exitRun), leap});
}

StepList CatBrain::stroll(const CatGround& ground, double from)
{
    if (ground.maxX - ground.minX <= strollGround)
        return {};
    double spot = from;
    for (int i = 0; i < strollDraws; ++i)
        if (std::abs(spot - from) < strollDistance)
            spot = random_.uniform(ground.minX, ground.maxX);
    if (std::abs(spot - from) < strollDistance)
        return {};
    return {{.anim = CatAnim::walk, .moveTo = spot, .speed = 1, .ends = Posture::stand}};
}

StepList CatBrain::homeSteps(bool walkBack) const
{
    if (place_ == CatPlace::home)
        return go(Posture::sit);
    StepList steps;
    if (sink_ > 0)
        steps.push_back({.anim = CatAnim::stand, .ends = Posture::stand, .sinkTo = 0});
    if (onThread() || dangle_ > 0) {
        steps.push_back({.anim = CatAnim::hang,
                         .ends = Posture::stand,
                         .dangleTo = 0,
                         .dangleSpeed = std::max(dangle_ / 6, 3.0)});
        steps.push_back({.anim = CatAnim::jump, .ends = Posture::stand});
    }
    // Home's middle on the screen; the cat jumps in over the edge on its side.
    const double mid = home_.origin.x + (home_.minX + home_.maxX) / 2;
    const double takeOff = walkBack ? ground_.clamp(mid - ground_.origin.x) : x_;
    const double landing = takeOff + ground_.origin.x < mid ? home_.minX : home_.maxX;
    const StepList leap{{.anim = CatAnim::jumpUp, .ends = Posture::stand, .hop = HopTarget{home_, landing, true}},
                        {.anim = CatAnim::sitDown, .ends = Posture::sit}};
    return joined({steps, go(Posture::stand), walkBack ? approach(takeOff, homeRun) : StepList{}, leap});
}

bool CatBrain::restOutside()
{
    switch (outing_) {
    case Outing::none:
        return false;
    case Outing::walk:
        activity_ = Activity::roam;
        show(outsideRestAnim(posture_), 0);
        setMood(CatMood::calm);
        restTimer_ = scheduler_.after(
            random_.uniform(outRestMin, outRestMax), [this] { decideOut(); }, outRestTolerance);
        return true;
    case Outing::homing:
        outing_ = Outing::none;
        if (onRoamEnd)
            onRoamEnd();
        if (place_ != CatPlace::out)
            return false;
        snapHome();
        return true;
    case Outing::hide:
        restHiding();
        return true;
    case Outing::hunt:
        restHunting();
        return true;
    case Outing::hold:
    case Outing::carried:
        // These keep the cat where and how it is until something else moves it.
        return true;
    }
    return false;
}

void CatBrain::decideOut()
{
    restTimer_.cancel();
    if (outing_ != Outing::walk)
        return;
    if (until_ <= now()) {
        waitingBall_ = false;
        run(joined({goHomeSteps}), Activity::roam);
        return;
    }
    if (waitingBall_) {
        run(joined({go(Posture::stand), watchCursorSteps}), Activity::roam);
        return;
    }
    if (skin_ == CatSkin::hero && ground_.depth >= dangleRoom && random_.chance(dangleChance)) {
        run(joined({go(Posture::stand), hangSteps()}), Activity::roam);
        return;
    }
    const double c = random_.unit();
    if (c < 0.55) {
        const StepList wander{
            {.anim = CatAnim::walk, .moveTo = randomX(), .speed = 1, .ends = Posture::stand}};
        run(joined({go(Posture::stand), wander}), Activity::roam);
    } else if (c < 0.75) {
        run(joined({go(Posture::sit), tailWagLongSteps}), Activity::roam);
    } else if (c < 0.90) {
        run(lookAround(), Activity::roam);
    } else {
        run(joined({go(Posture::sit), sitStretchSteps}), Activity::roam);
    }
}
