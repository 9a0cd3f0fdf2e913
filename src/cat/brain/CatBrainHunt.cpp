// The two games the cat plays away from home: hunting the resting pointer
// (the pounce, then holding still until the pointer moves) and hiding
// behind a window's edge until it is found or gives up.

#include "cat/brain/CatBrain.h"
#include "cat/brain/StepTables.h"

#include "cat/sprites/Wardrobe.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace {

// The cat lands this far from the hunted pointer; the hero drops this far
// beside it.
constexpr double huntOffset = 130;
constexpr double heroOffset = 23;
// The hero's line above home that it drops from.
constexpr double heroLineAbove = 38;
// From a walk the hero drops only onto a pointer this far below its window's
// line, and no farther than this beyond the window's ends.
constexpr double heroDropBelow = 40;
constexpr double heroDropBeyond = 20;
constexpr double heroRun = 120;
// The prey escapes when the pointer moves this far before the pounce is
// over; a caught pointer is let go when it moves this far.
constexpr double escape = 6;
constexpr double letGo = 2;
// A hold nobody ends lasts this long.
constexpr double holdTime = 120;
constexpr double holdTolerance = 5;
// Seconds between peeks of the hiding cat.
constexpr double peekMin = 4;
constexpr double peekMax = 8;
constexpr double peekTolerance = 0.5;
// The pointer finds the hiding cat within this far of its visible part's centre.
constexpr double findReach = 30;
constexpr double catHeight = 32;

double distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The steps that free a cat hanging on its thread: up it climbs, then it jumps.
StepList climbSteps(double dangle, CatMood mood, bool tap)
{
    return {
        {.anim = CatAnim::hang, .ends = Posture::stand, .mood = mood, .dangleTo = 0,
         .dangleSpeed = std::max(dangle / 6, 3.0)},
        {.anim = CatAnim::jump,
         .ends = Posture::stand,
         .mood = mood,
         .haptic = tap ? std::optional(CatHaptic::tap) : std::nullopt,
         .hapticEvery = tap ? 3 : 0},
    };
}

} // namespace

void CatBrain::roamHunt(Point cursor, const CatGround& ground)
{
    if (!canRoam())
        return;
    if (skin_ == CatSkin::hero) {
        heroHunt(cursor, ground);
        return;
    }
    startOutHunt(cursor, ground);
    const double mid = home_.origin.x + (home_.minX + home_.maxX) / 2;
    const double landing = huntLanding(mid, ground, huntOffset);
    run(joined({exitSteps({ground, landing, false}), pounce()}), Activity::roam);
}

void CatBrain::roamHuntFromWalk(Point cursor, const CatGround& ground)
{
    if (!canHop())
        return;
    if (skin_ == CatSkin::hero && heroHuntFromWalk(cursor))
        return;
    startOutHunt(cursor, ground);
    const double landing = huntLanding(ground_.origin.x + x_, ground, huntOffset);
    const StepList leap{{.anim = CatAnim::jumpUp, .ends = Posture::stand, .hop = HopTarget{ground, landing, false}}};
    run(joined({go(Posture::stand), leap, pounce()}), Activity::roam);
}

void CatBrain::startOutHunt(Point cursor, const CatGround& ground)
{
    outing_ = Outing::hunt;
    huntPoint_ = cursor;
    cursorX_ = cursor.x - ground.origin.x;
}

double CatBrain::huntLanding(double from, const CatGround& ground, double offset) const
{
    // On the side of `from`; left unclamped, the hop clamps it when it lands.
    const double o = from - ground.origin.x < cursorX_ ? -offset : offset;
    const double landing = cursorX_ + o;
    return landing < ground.minX || landing > ground.maxX ? cursorX_ - o : landing;
}

void CatBrain::heroHunt(Point cursor, const CatGround& line)
{
    startOutHunt(cursor, line);
    const double y = home_.origin.y + heroLineAbove;
    const CatGround above{{line.origin.x, y}, line.minX, line.maxX, y - cursor.y};
    const double landing = above.clamp(huntLanding(home_.origin.x + x_, line, heroOffset));
    run(joined({exitSteps({above, landing, false}), heroDrop(cursor, y)}), Activity::roam);
}

bool CatBrain::heroHuntFromWalk(Point cursor)
{
    const double cx = cursor.x - ground_.origin.x;
    if (cursor.y >= ground_.origin.y - heroDropBelow || cx < ground_.minX - heroDropBeyond ||
        cx > ground_.maxX + heroDropBeyond)
        return false;
    startOutHunt(cursor, ground_);
    const double spot = ground_.clamp(huntLanding(ground_.origin.x + x_, ground_, heroOffset));
    run(joined({go(Posture::stand), approach(spot, heroRun), heroDrop(cursor, ground_.origin.y)}), Activity::roam);
    return true;
}

std::span<const CatStep> CatBrain::pounce() const
{
    if (skin_ == CatSkin::witch)
        return outHuntFireworkSteps;
    if (isDragon(skin_))
        return outHuntFireSteps;
    return outHuntCatSteps;
}

void CatBrain::restHunting()
{
    // The pounce is over: the cat holds still until the pointer moves.
    outing_ = Outing::hold;
    activity_ = Activity::roam;
    if (onThread())
        show(CatAnim::hangSwipe, 1);
    else
        show(CatAnim::crouch, int(frames(CatAnim::crouch).size()) - 1);
    setMood(CatMood::calm);
    restTimer_ = scheduler_.after(
        holdTime,
        [this] {
            if (outing_ != Outing::hold)
                return;
            outing_ = Outing::homing;
            run(joined({go(Posture::stand), goHomeSteps}), Activity::roam);
        },
        holdTolerance);
}

void CatBrain::huntCursorMoved(Point cursor)
{
    if (distance(cursor, huntPoint_) <= escape)
        return;
    // The prey escaped before the pounce was over.
    if (place_ == CatPlace::home && !hopPoint_) {
        outing_ = Outing::none;
        run(go(Posture::sit), Activity::idle);
        if (onRoamEnd)
            onRoamEnd();
        return;
    }
    outing_ = Outing::homing;
    if (onThread() || dangle_ > 0)
        run(joined({climbSteps(dangle_, CatMood::alert, false), goHomeSteps}), Activity::roam);
    else if (hopPoint_)
        // The hop lands first.
        queue_.assign(alertHomeSteps.begin(), alertHomeSteps.end());
    else
        run(joined({go(Posture::stand), alertHomeSteps}), Activity::roam);
}

void CatBrain::holdCursorMoved(Point cursor)
{
    if (distance(cursor, huntPoint_) <= letGo)
        return;
    // The user moved the caught pointer: a happy cat goes home.
    outing_ = Outing::homing;
    if (!onThread() && dangle_ <= 0)
        run(joined({go(Posture::stand), happyJumpHomeSteps}), Activity::roam);
    else
        run(joined({climbSteps(dangle_, CatMood::happy, true), goHomeSteps}), Activity::roam);
}

void CatBrain::roamHide(const CatGround& ground, double x, double duration)
{
    if (!canRoam())
        return;
    outing_ = Outing::hide;
    until_ = now() + duration;
    // It lands standing, then sits down and sinks behind the edge.
    run(joined({exitSteps({ground, x, false}), go(Posture::sit, Posture::stand), hideSteps}), Activity::roam);
}

void CatBrain::restHiding()
{
    activity_ = Activity::roam;
    show(CatAnim::sit, 0);
    setMood(CatMood::calm);
    restTimer_ = scheduler_.after(
        random_.uniform(peekMin, peekMax),
        [this] {
            if (outing_ != Outing::hide)
                return;
            if (until_ <= now())
                endHide(false);
            else
                run(joined({peekSteps}), Activity::roam);
        },
        peekTolerance);
}

void CatBrain::hideCursorMoved(Point cursor)
{
    if (hopPoint_ || place_ != CatPlace::out || sink_ <= 0)
        return;
    // The centre of the part of the cat that shows above the edge.
    const Point cat = screenPoint();
    const Point head{cat.x, cat.y + std::max(catHeight - sink_, 0.0) / 2};
    if (distance(cursor, head) <= findReach)
        endHide(true);
}

void CatBrain::endHide(bool found)
{
    outing_ = Outing::homing;
    if (onHideEnd)
        onHideEnd(found);
    const StepList jump{{.anim = CatAnim::jump,
                         .loops = found ? 2 : 1,
                         .mood = found ? CatMood::happy : CatMood::alert,
                         .haptic = found ? std::optional(CatHaptic::tap) : std::nullopt}};
    run(joined({riseSteps, jump, goHomeSteps}), Activity::roam);
}
