// Hops between grounds in the costume's own way (a jump, the hero's web
// hops and swings, the witch's broom, the guardian's glide and hook), the
// hero's thread, and the two effects that aim at something: fireworks and
// fire breath.

#include "cat/brain/CatBrain.h"

#include "cat/sprites/Wardrobe.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Points per tick of flight, by kind, and the tick counts they are held to.
struct FlightPace {
    double pointsPerTick;
    int fewest;
    int most;

    int ticks(double distance) const { return std::clamp(int(distance / pointsPerTick), fewest, most); }
};
constexpr FlightPace jumpPace{30, 6, 16};
constexpr FlightPace glidePace{6, 30, 90};
constexpr FlightPace hookPace{14, 12, 30};
constexpr FlightPace broomPace{7, 30, 75};
constexpr FlightPace swingPace{8, 30, 66};

// The guardian glides down only a drop deeper than this; otherwise it pulls
// itself along a hook line.
constexpr double glideDrop = 80;
// Frames of jumpDown; the landing shows the last.
constexpr int landingFrame = 3;

Point bezier(Point p0, Point p1, Point p2, Point p3, double s)
{
    const double u = 1 - s;
    const double a = u * u * u, b = 3 * u * u * s, c = 3 * u * s * s, d = s * s * s;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

} // namespace

bool CatBrain::canHop() const
{
    return !paused_ && place_ == CatPlace::out && !hopPoint_ && !petted() && outing_ == Outing::walk &&
           !onThread() && dangle_ <= 0;
}

void CatBrain::roamHop(double fromX, const CatGround& to, double landX)
{
    if (!canHop())
        return;
    until_ = std::max(until_, now() + 15);
    const StepList leap{{.anim = CatAnim::jumpUp, .ends = Posture::stand, .hop = HopTarget{to, landX, false}}};
    run(joined({go(Posture::stand), approach(ground_.clamp(fromX), 120), leap, stroll(to, landX)}),
        Activity::roam);
}

void CatBrain::startHop(const HopTarget& target)
{
    const CatGround& g = target.ground;
    hopFrom_ = screenPoint();
    hopTo_ = {g.origin.x + g.clamp(target.x), g.origin.y};
    const double dx = hopTo_.x - hopFrom_.x;
    const double dy = hopTo_.y - hopFrom_.y;
    const double dist = std::hypot(dx, dy);
    hopFrames_ = jumpPace.ticks(dist);
    hopFrame_ = 0;
    hopPoint_ = hopFrom_;
    webHop_ = skin_ == CatSkin::hero;
    setFacingRight(dx >= 0);
    setMood(step_->mood.value_or(CatMood::calm));
    setPlace(CatPlace::out);

    broomHop_ = skin_ == CatSkin::witch;
    glideHop_ = skin_ == CatSkin::guardian && hopFrom_.y - hopTo_.y > glideDrop;
    hookHop_ = skin_ == CatSkin::guardian && !glideHop_;
    if (glideHop_)
        hopFrames_ = glidePace.ticks(dist);
    if (hookHop_)
        hopFrames_ = hookPace.ticks(dist);
    if (webHop_) {
        webSwing_ = swingNext_;
        swingNext_ = !swingNext_;
    } else {
        webSwing_ = false;
    }
    if (broomHop_) {
        // Up towards the height of home, at most 40 to 90 points above the higher end.
        const double hi = std::max(hopFrom_.y, hopTo_.y);
        const double peak = std::min(std::max(home_.origin.y, hi), hi + std::clamp(0.2 * dist, 40.0, 90.0));
        webP1_ = {hopFrom_.x + dx / 4, peak};
        webP2_ = {hopTo_.x - dx / 4, peak};
        hopFrames_ = broomPace.ticks(dist);
    }
    if (webSwing_) {
        // The swing dips below both ends.
        const double low = std::min(hopFrom_.y, hopTo_.y) - std::clamp(0.35 * std::abs(dx) + 40, 60.0, 220.0);
        webP1_ = {hopFrom_.x + 0.15 * dx, low};
        webP2_ = {hopTo_.x - 0.12 * dx, low};
        hopFrames_ = swingPace.ticks(dist);
    }

    if (glideHop_)
        show(CatAnim::glide, 0);
    else if (hookHop_)
        show(CatAnim::fly, dy > 0 ? 1 : 0);
    else if (broomHop_)
        show(CatAnim::broom, 0);
    else if (webHop_)
        show(CatAnim::fly, 0);
    else
        show(CatAnim::jumpUp, 0);
    moved();
    // A smooth flight runs at 30 frames a second; a jump keeps the 0.1 s tick.
    if (flying()) {
        frameTimer_.cancel();
        startFrameTimer(flightInterval);
    } else {
        startFrameTimer(frameInterval);
    }
}

void CatBrain::hopTick(const HopTarget& target)
{
    ++hopFrame_;
    if (hopFrame_ >= hopFrames_) {
        land(target);
        return;
    }
    const double t = double(hopFrame_) / hopFrames_;
    const double s = t * t * (3 - 2 * t);
    const double dx = hopTo_.x - hopFrom_.x;
    const double dy = hopTo_.y - hopFrom_.y;
    // A straight hop rises above the line between its ends by `arc` at its middle.
    const auto arcPoint = [&](double arc) {
        return Point{hopFrom_.x + t * dx, hopFrom_.y + t * dy + 4 * t * (1 - t) * arc};
    };
    if (webSwing_) {
        hopPoint_ = bezier(hopFrom_, webP1_, webP2_, hopTo_, s);
        if (t >= 0.9)
            show(CatAnim::jumpDown, t < 0.95 ? 2 : 3);
        else
            show(CatAnim::fly, s >= 0.5 ? 1 : 0);
    } else if (glideHop_) {
        hopPoint_ = Point{hopFrom_.x + s * dx,
                          hopFrom_.y + t * dy + (1 - t) * 6 * std::sin(3 * std::numbers::pi * t)};
        if (t < 0.92)
            show(CatAnim::glide, hopFrame_ / 5 % 2);
        else
            show(CatAnim::jumpDown, landingFrame);
    } else if (hookHop_) {
        hopPoint_ = Point{hopFrom_.x + dx * t * t, hopFrom_.y + dy * t * t};
        if (t < 0.85)
            show(CatAnim::fly, hopFrom_.y < hopTo_.y ? 1 : 0);
        else
            show(CatAnim::jumpDown, t >= 0.93 ? 3 : 2);
    } else if (broomHop_) {
        hopPoint_ = bezier(hopFrom_, webP1_, webP2_, hopTo_, s);
        if (t >= 0.93)
            show(CatAnim::jumpDown, landingFrame);
        else
            show(CatAnim::broom, hopFrame_ / 3 % 8);
    } else if (webHop_) {
        hopPoint_ = arcPoint(0.15 * std::abs(dx) + 34);
        if (t < 0.8)
            show(CatAnim::fly, t >= 0.4 ? 1 : 0);
        else
            show(CatAnim::jumpDown, t >= 0.9 ? 3 : 2);
    } else {
        hopPoint_ = arcPoint(0.1 * std::abs(dx) + 26);
        const bool rising = t < 0.5;
        show(rising ? CatAnim::jumpUp : CatAnim::jumpDown, std::min(int(8 * (rising ? t : t - 0.5)), 3));
    }
    moved();
}

void CatBrain::land(const HopTarget& target)
{
    ground_ = target.ground;
    setX(ground_.clamp(target.x));
    hopPoint_.reset();
    if (flying())
        frameTimer_.cancel();
    webSwing_ = broomHop_ = hookHop_ = glideHop_ = webHop_ = false;
    show(CatAnim::jumpDown, landingFrame);
    if (target.home) {
        // Reported even when the cat never left (a hop from home to home).
        if (place_ != CatPlace::home)
            publish(place_, CatPlace::home);
        updateInBed();
        if (onPlaceChange)
            onPlaceChange(CatPlace::home);
        ballCameHome();
    } else {
        moved();
        if (onLanded)
            onLanded(ground_);
    }
    finish();
}

StepList CatBrain::hangSteps()
{
    const double drop = std::min(ground_.depth - 80, random_.uniform(60, 120));
    return {
        {.anim = CatAnim::hang, .ends = Posture::stand, .dangleTo = drop},
        {.anim = CatAnim::hang, .loops = 2, .ends = Posture::stand},
        {.anim = CatAnim::hang, .ends = Posture::stand, .dangleTo = 0},
        {.anim = CatAnim::jump, .ends = Posture::stand},
    };
}

StepList CatBrain::heroDrop(Point target, double edgeY) const
{
    const double d = std::max(edgeY - target.y - 21, 0.0);
    return {
        {.anim = CatAnim::hang, .ends = Posture::stand, .faceCursor = true, .dangleTo = d,
         .dangleSpeed = std::max(d / 8, 4.0)},
        {.anim = CatAnim::hang, .ends = Posture::stand, .faceCursor = true},
        {.anim = CatAnim::hangSwipe, .ends = Posture::stand, .faceCursor = true, .haptic = CatHaptic::tap},
    };
}

void CatBrain::emitWeb()
{
    std::optional<WebLine> line;
    const double f = facingRight_ ? 1 : -1;
    if (place_ == CatPlace::out && hopPoint_ && (webHop_ || hookHop_) && anim_ == CatAnim::fly) {
        // The paw's pixel in the fly frame's 32 x 32 cell, drawn at 2 points a pixel.
        const Point paw = frameIndex_ == 0 ? Point{28, 21} : Point{28, 10};
        line = WebLine{{hopTo_.x, hopTo_.y + 1},
                       {hopPoint_->x + f * (paw.x + 0.5 - 16) * 2, hopPoint_->y + (32 - paw.y - 0.5) * 2}};
    } else if (place_ == CatPlace::out && onThread()) {
        const double x = ground_.origin.x + x_ + 7 * f;
        line = WebLine{{x, ground_.origin.y}, {x, ground_.origin.y - dangle_}};
    }
    if (line == lastWeb_)
        return;
    lastWeb_ = line;
    if (onWeb)
        onWeb(line);
}

std::optional<CatBrain::Mouth> CatBrain::fireMouth() const
{
    if (!isDragon(skin_))
        return std::nullopt;
    const Point p = screenPoint();
    const double f = facingRight_ ? 1 : -1;
    return Mouth{{p.x + 22 * f, p.y + 28}, facingRight_};
}

void CatBrain::launchFire()
{
    const std::optional<Mouth> mouth = fireMouth();
    if (!mouth)
        return;
    const Point target = place_ == CatPlace::out
                             ? huntPoint_
                             : Point{home_.origin.x + cursorX_, home_.origin.y + (cursorHigh_ ? 46 : 12)};
    const double ahead = target.x - mouth->point.x;
    if (std::abs(ahead) > 8 && (ahead > 0) == mouth->facingRight && onFire)
        onFire(mouth->point, target);
}

void CatBrain::launchFirework()
{
    const Point p = screenPoint();
    const double f = facingRight_ ? 1 : -1;
    // At home the notch is at the top of the screen: the rocket flies down into it.
    const Point to = outing_ == Outing::hunt      ? huntPoint_
                     : place_ == CatPlace::out    ? Point{p.x + 70 * f, p.y + 110}
                                                  : Point{p.x + 90 * f, p.y - 130};
    if (onFirework)
        onFirework({p.x + 12 * f, p.y + 16}, to);
}
