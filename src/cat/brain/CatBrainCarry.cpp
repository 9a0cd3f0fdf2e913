// The cat picked up by the user: held, carried about, thrown, and either
// dropped back into the notch or landing on a window or the screen's bottom.

#include "cat/brain/CatBrain.h"
#include "cat/brain/StepTables.h"

#include "platform/core/Random.h"

#include <cmath>

namespace {

// The held cat turns only for a movement wider than this.
constexpr double turnAfter = 1.5;
// After a throw the cat walks about for a while before it heads home.
constexpr double windowStayMin = 8;
constexpr double windowStayMax = 15;
constexpr double floorStayMin = 3;
constexpr double floorStayMax = 5;

} // namespace

void CatBrain::grab(Point at)
{
    if (paused_ || hidden_)
        return;
    // Whatever it was doing ends here, without its callbacks.
    frameTimer_.cancel();
    restTimer_.cancel();
    queue_.clear();
    step_.reset();
    hopPoint_.reset();
    webHop_ = webSwing_ = broomHop_ = hookHop_ = glideHop_ = false;
    dangle_ = 0;
    publish(sink_, 0.0);
    outing_ = Outing::carried;
    carryPoint_ = at;
    const Posture before = posture_;
    posture_ = Posture::stand;
    setPlace(CatPlace::out);
    if (before == Posture::sleep && onSleepChange)
        onSleepChange(false);
    if (onHaptic)
        onHaptic(CatHaptic::tap);
    run(joined({grabSteps}), Activity::roam);
}

void CatBrain::carry(Point to, bool flying)
{
    if (outing_ != Outing::carried)
        return;
    if (carryPoint_ && std::abs(to.x - carryPoint_->x) > turnAfter)
        setFacingRight(to.x > carryPoint_->x);
    carryPoint_ = to;
    if (flying && !(step_ && step_->anim == CatAnim::jumpDown))
        run(joined({carrySteps}), Activity::roam);
    moved();
}

void CatBrain::dropHome(double x)
{
    if (outing_ != Outing::carried)
        return;
    carryPoint_.reset();
    outing_ = Outing::none;
    ground_ = home_;
    setX(home_.clamp(x));
    if (place_ == CatPlace::out) {
        setPlace(CatPlace::home);
        ballCameHome();
    }
    run(joined({landStopSteps, sitDownSteps}), Activity::idle);
    if (onRoamEnd)
        onRoamEnd();
}

void CatBrain::landThrown(const CatGround& ground, double x, bool hard, bool window)
{
    if (outing_ != Outing::carried)
        return;
    carryPoint_.reset();
    ground_ = ground;
    setX(ground_.clamp(x));
    outing_ = Outing::walk;
    until_ = now() + (window ? random_.uniform(windowStayMin, windowStayMax)
                             : random_.uniform(floorStayMin, floorStayMax));
    run(joined({hard ? std::span<const CatStep>(landHurtSteps) : landStopSteps, landSitSteps}), Activity::roam);
}
