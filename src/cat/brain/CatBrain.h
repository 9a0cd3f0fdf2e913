#pragma once

#include "cat/brain/CatEvent.h"
#include "cat/brain/CatGround.h"
#include "cat/brain/CatStep.h"
#include "cat/brain/HopTarget.h"
#include "cat/brain/RubMeter.h"
#include "cat/brain/Trick.h"
#include "cat/brain/WebLine.h"
#include "cat/sprites/CatWear.h"
#include "cat/sprites/SpriteFrame.h"
#include "platform/core/Geometry.h"
#include "platform/core/NamedEnum.h"
#include "platform/core/PublishChange.h"
#include "platform/time/Scheduler.h"
#include "shell/WardrobeCases.h"

#include <QObject>

#include <functional>
#include <optional>

class Clock;
class Random;

// What the current step list is for.
NAMED_ENUM(Activity, idle, hunt, purr, reaction, roam)
// In the notch strip, or roaming the desktop.
NAMED_ENUM(CatPlace, home, out)
// Where the cursor is relative to the notch panel.
NAMED_ENUM(CursorZone, far, near, inside, onCat)
// Why the cat is away from its home behaviour: out on a walk or an errand,
// hiding, hunting, holding still after a hunt, on its way home, or carried
// by the user. Only with none do the home behaviour and events run.
NAMED_ENUM(Outing, none, walk, hide, hunt, hold, homing, carried)

// The cat's one behaviour engine. A queue of steps plays one animation frame
// per tick of the frame timer; when it runs dry the cat rests and, after a
// random pause, chooses what to do next. Events, the cursor and petting
// replace the queue. Views read the published state and repaint on
// `changed`; every effect leaves through a callback the owners set.
// Main thread only; all time comes from the Clock and Scheduler, all chance
// from the Random given at creation.
class CatBrain : public QObject {
    Q_OBJECT
public:
    // Seconds between frames.
    static constexpr double frameInterval = 0.1;
    // Seconds between frames of a swing, broom, glide or hook hop.
    static constexpr double flightInterval = 1.0 / 30;

    // Idle, unpaused and with nothing scheduled until `start`.
    CatBrain(Clock& clock, Scheduler& scheduler, Random& random, QObject* parent = nullptr);

    // Published state: `changed` follows every real change of one of these.
    CatAnim anim() const { return anim_; }
    int frameIndex() const { return frameIndex_; }
    // Along the current ground, from its origin.
    double x() const { return x_; }
    // How far the cat is lowered below its ground line.
    double sink() const { return sink_; }
    CatWear wear() const { return wear_; }
    CatSkin skin() const { return skin_; }
    CatNeck neck() const { return neck_; }
    // Not drawn at home (while a game runs).
    bool hidden() const { return hidden_; }
    CatBed bed() const { return bed_; }
    double bedX() const { return bedX_; }
    // Lies in its bed: the bed's front is drawn over the cat.
    bool inBed() const { return inBed_; }
    // The yarn ball's x in the strip; none without a ball at home.
    std::optional<double> ballX() const { return ballX_; }
    // Counts the ticks the ball rolled; it is drawn turned on odd counts.
    int ballSpin() const { return ballSpin_; }
    CatHat hat() const { return hat_; }
    bool facingRight() const { return facingRight_; }
    CatMood mood() const { return mood_; }
    // Advances every tick while purring; drives the purring effect.
    int effectTick() const { return effectTick_; }
    CatPlace place() const { return place_; }

    // The sheet cell to draw; an index past the list draws its last cell.
    SpriteFrame currentFrame() const;
    // Resting or idling in the sit or stand posture at home with nothing
    // queued and no ball rolling: safe to interrupt for a prank or a photo.
    bool isCalmAtHome() const;
    Posture posture() const { return posture_; }
    Activity activity() const { return activity_; }
    bool isPaused() const { return paused_; }
    const CatGround& home() const { return home_; }
    // The pointer as last reported by the tracker.
    double cursorX() const { return cursorX_; }
    CursorZone cursorZone() const { return cursorZone_; }
    const CatGround& ground() const { return ground_; }
    // The cat's feet on the screen: where it is held while carried.
    Point screenPoint() const;
    struct Mouth {
        Point point;
        bool facingRight = true;
    };
    // A dragon's mouth, where its fire starts; none for other coats.
    std::optional<Mouth> fireMouth() const;
    const std::optional<CatStep>& currentStep() const { return step_; }
    // The steps after the current one.
    const StepList& queuedSteps() const { return queue_; }

    // Outside.
    Outing outing() const { return outing_; }
    // The uptime after which a walk's next rest sends the cat home.
    double outingUntil() const { return until_; }
    // Where the cat is while a hop is in the air; none on the ground.
    std::optional<Point> hopPoint() const { return hopPoint_; }
    // Ticks the current (or last) hop lasts.
    int hopFrames() const { return hopFrames_; }
    // How far the cat hangs below its ground on a web thread.
    double dangle() const { return dangle_; }
    // Hangs on a web thread.
    bool onThread() const { return anim_ == CatAnim::hang || anim_ == CatAnim::hangSwipe; }
    // The thread last reported through onWeb.
    const std::optional<WebLine>& web() const { return lastWeb_; }
    // At home, idle and awake with no outing: may leave.
    bool canRoam() const;
    // Out on a walk, on its feet, neither hopping nor petted: may hop.
    bool canHop() const;
    // The same gate, for a trick or a poke outside.
    bool canTrickOutside() const;
    // The held or thrown cat's feet; set only while carried.
    const std::optional<Point>& carryPoint() const { return carryPoint_; }
    // The pointer a hunt aims at, and fire and fireworks while out.
    Point huntPoint() const { return huntPoint_; }

    // The yarn ball.
    bool pickedYarn() const { return pickedYarn_; }
    // Where a kicked ball rolls to in the strip.
    std::optional<double> ballTarget() const { return ballTarget_; }
    // Out of the notch: held, thrown or lying on the desktop.
    bool ballAway() const { return ballAway_; }
    // In the cat's mouth.
    bool carryingBall() const { return carryingBall_; }
    // On its way to the thrown ball.
    bool isFetching() const { return isFetching_; }
    // The ball was taken from under its nose: it waits on its ground.
    bool waitingBall() const { return waitingBall_; }

    // Begins the life cycle at rest.
    void start();
    // Stops every timer; the current step and queue wait for `resume`.
    void pause();
    // Rests, or goes on with the step that was playing.
    void resume();
    // Reacts to an event unless paused.
    void send(CatEvent event);
    // The cursor as the tracker sees it, in the home strip's coordinates: x
    // from the panel's left edge, y up from its bottom (high above 38).
    void cursor(Point at, CursorZone zone);
    // Sits the cat down calmly at once, before the tongue tucks it away.
    void settle();

    // The steps of a trick; chasing its tail is measured from where the cat stands.
    StepList trickSteps(Trick trick) const;

    // Leaves home for a walk on `ground`, landing at `landX`, for
    // `duration` seconds; refused unless canRoam.
    void roamWalk(const CatGround& ground, double landX, double duration);
    // Leaves home to swipe at a window, then goes home by itself.
    void roamShove(const CatGround& ground, double landX);
    // Hops from `fromX` on its ground to another one; refused unless canHop.
    void roamHop(double fromX, const CatGround& to, double landX);
    void roamTrick(Trick trick);
    // A click on the cat outside: it turns and meows.
    void roamPoke();
    // The pointer anywhere on the screen while the cat is out.
    void roamCursorMoved(Point cursor);
    // The window under the cat moved or changed size.
    void roamGroundMoved(const CatGround& ground);
    // Asks the cat to come home: a hop in the air lands first; a carried cat snaps home.
    void roamComeHome();
    // Ends any outing at once, the cat sitting in the middle of home; nothing
    // at all at home with no outing.
    void snapHome();
    // A hero's drop on its thread onto `target`, from the ground line at `edgeY`.
    StepList heroDrop(Point target, double edgeY) const;

    // Leaves home for a ground near the resting pointer and pounces on it;
    // refused unless canRoam. The hero drops onto it on its thread.
    void roamHunt(Point cursor, const CatGround& ground);
    // The same from a walk, with a hop from where the cat stands; refused unless canHop.
    void roamHuntFromWalk(Point cursor, const CatGround& ground);
    // Hides behind the edge of `ground` at x for `duration` seconds; refused unless canRoam.
    void roamHide(const CatGround& ground, double x, double duration);

    // The user picks the cat up, wherever it is and whatever it does.
    void grab(Point at);
    // The held cat follows the pointer; a thrown one flies.
    void carry(Point to, bool flying);
    // Let go over the notch: home at x in the strip.
    void dropHome(double x);
    // A thrown cat touches `ground`: hard above 1500 pt/s, `window` on a
    // window's top rather than the screen's bottom.
    void landThrown(const CatGround& ground, double x, bool hard, bool window);

    // The user takes the ball out of the strip.
    void takeBall();
    // The ball falls back into the strip at x, rolling on to `kick`; an idle
    // cat pounces on it.
    void returnBall(double x, std::optional<double> kick = std::nullopt);
    // Sends the cat for the ball lying at `ballX` on `ground`; false when it cannot go.
    bool fetchBall(const CatGround& ground, double ballX);
    // The user took the ball away again: the cat gives up and waits.
    void cancelFetch();

    void setWear(CatWear wear);
    void setHidden(bool hidden);
    void setSkin(CatSkin skin);
    void setNeck(CatNeck neck);
    // The user's hat; a coat may impose another.
    void setPickedHat(CatHat hat);
    // The user's bed; dragons always sleep on their hoard.
    void setPickedBed(CatBed bed);
    // The user's yarn ball: it lies in the home strip; dragons never have one.
    void setPickedYarn(bool yarn);
    // The screen point the home strip's x = 0 refers to (the tongue's bottom-left).
    void setHomeOrigin(Point origin);
    // The home strip's width; `leftReserve` is kept clear at its left end.
    void setAreaWidth(double width, double leftReserve = 0);

    // Replaces whatever plays with `steps`; the current step ends without
    // taking its posture. The frame timer keeps running.
    void run(StepList steps, Activity as);
    // The steps from the current posture to `target`.
    StepList go(Posture target) const;
    // Walks (or runs, over more than 90 points) to x and sits down there.
    StepList walk(double to) const;
    // Goes to the bed first when there is one a few points away.
    StepList bedThen(Posture target) const;

    std::function<void(CatHaptic)> onHaptic;
    // Into (true) or out of sleep.
    std::function<void(bool asleep)> onSleepChange;
    // The cat went to rest at home.
    std::function<void()> onRest;
    // An accepted event, before its reaction is queued.
    std::function<void(CatEvent)> onEvent;
    // A pose's shutter moment: take the photo.
    std::function<void()> onSnap;
    std::function<void(CatMood)> onMood;
    // A shove's paw meets the window.
    std::function<void()> onPush;
    // From the paw, towards the side the cat faces.
    std::function<void(Point from, bool facingRight)> onWebShot;
    std::function<void(Point from, Point to)> onFirework;
    std::function<void(Point mouth, Point target)> onFire;
    // Petting started purring.
    std::function<void()> onPurr;
    // Where the cat is after every move while it is out.
    std::function<void(Point)> onOutMove;
    // Left home, or home again.
    std::function<void(CatPlace)> onPlaceChange;
    // An outing is over.
    std::function<void()> onRoamEnd;
    // A hop landed on a ground other than home.
    std::function<void(const CatGround&)> onLanded;
    // The web thread changed; none when it is gone.
    std::function<void(const std::optional<WebLine>&)> onWeb;
    // A hide outside is over: the user found the cat, or its time ran out.
    std::function<void(bool found)> onHideEnd;
    // The cat took the thrown ball in its mouth.
    std::function<void()> onBallPicked;
    // Asked as the cat reaches for the thrown ball; unset means it may.
    std::function<bool()> ballPickable;
    // The carried ball is back in the strip.
    std::function<void()> onBallHome;

Q_SIGNALS:
    void changed();

private:
    double now() const;

    // The step engine.
    void next();
    void tick();
    void finish();
    void startFrameTimer(double interval = frameInterval);
    void scheduleEffects(const CatStep& step);
    void advanceFrame();
    void launchFire();
    void launchFirework();
    void shootWeb();
    bool acceptsEvents() const { return !paused_ && outing_ == Outing::none; }
    bool petted() const { return step_ && step_->whilePetted; }

    // Outings.
    bool restOutside();
    void decideOut();
    // Petting on a walk.
    void strokedOutside(Point cursor);
    // Reports where the cat is while out, and the web thread.
    void moved();
    StepList exitSteps(const HopTarget& target) const;
    StepList stroll(const CatGround& ground, double from);
    StepList homeSteps(bool walkBack) const;
    // To x on the current ground: a run and a stop beyond `runOver` points, a
    // walk beyond 2, else nothing.
    StepList approach(double to, double runOver) const;
    void setPlace(CatPlace place);

    // Hunting and hiding outside.
    void heroHunt(Point cursor, const CatGround& line);
    bool heroHuntFromWalk(Point cursor);
    // Aims a hunt at the pointer on `ground`.
    void startOutHunt(Point cursor, const CatGround& ground);
    // 130 points from the pointer on the side of `from` (a screen x), or the
    // other side when that lies off the ground.
    double huntLanding(double from, const CatGround& ground, double offset) const;
    // The pounce, in the costume's way.
    std::span<const CatStep> pounce() const;
    void restHunting();
    void restHiding();
    void huntCursorMoved(Point cursor);
    void holdCursorMoved(Point cursor);
    void hideCursorMoved(Point cursor);
    void endHide(bool found);

    // The yarn ball.
    StepList playBall();
    void rollBall();
    void pickUpBall();
    void ballCameHome();
    // The ball's range in the strip.
    double ballLow() const;
    double ballHigh() const;

    // Hops and the thread.
    void startHop(const HopTarget& target);
    void hopTick(const HopTarget& target);
    void land(const HopTarget& target);
    bool flying() const { return webSwing_ || broomHop_ || glideHop_ || hookHop_; }
    StepList hangSteps();
    void emitWeb();

    // Rest and idle choices.
    void rest();
    void huntOrDecide();
    void decide();
    StepList lookAround();
    // Gets up and stretches: how a cat comes out of lying or sleep.
    StepList wakeUp() const;
    double randomX();
    void watch();
    // A pointer inside the panel that moved lately, and a cat awake to hunt it.
    bool wantsHunt() const;
    // Hunts a cursor inside the panel; false when there is none, the cat
    // sleeps, it has lost interest in a still pointer, or a dragon stands too
    // close to it.
    bool startHunt();
    void stopHunt();
    void startPurr();
    bool asleep() const { return posture_ == Posture::sleep; }
    bool lyingOrAsleep() const { return posture_ == Posture::lie || posture_ == Posture::sleep; }

    // Events.
    void react(CatEvent event);

    StepList go(Posture target, Posture from) const;

    // Published writes, each notifying only on a real change.
    template <class T> void publish(T& field, const T& value)
    {
        publishChange(*this, &CatBrain::changed, field, value);
    }
    void show(CatAnim anim, int frame);
    void setMood(CatMood mood);
    void setX(double x) { publish(x_, x); }
    void setFacingRight(bool right) { publish(facingRight_, right); }
    void updateHat();
    void updateBed();
    void updateInBed();
    void updateYarn();
    // The farthest right the ball lies, clear of the bed.
    double ballLimit() const;
    // Where the cat lies in its bed.
    double bedSpot() const { return bedX_ - 2; }

    Clock& clock_;
    Scheduler& scheduler_;
    Random& random_;

    CatAnim anim_ = CatAnim::sit;
    int frameIndex_ = 0;
    double x_ = 0;
    double sink_ = 0;
    CatWear wear_;
    CatSkin skin_ = CatSkin::ginger;
    CatNeck neck_ = CatNeck::none;
    bool hidden_ = false;
    CatBed bed_ = CatBed::none;
    double bedX_ = 0;
    bool inBed_ = false;
    std::optional<double> ballX_;
    int ballSpin_ = 0;
    std::optional<double> ballTarget_;
    bool ballAway_ = false;
    bool carryingBall_ = false;
    bool isFetching_ = false;
    bool waitingBall_ = false;
    CatHat hat_ = CatHat::none;
    bool facingRight_ = true;
    CatMood mood_ = CatMood::calm;
    int effectTick_ = 0;
    CatPlace place_ = CatPlace::home;

    CatBed pickedBed_ = CatBed::none;
    CatHat pickedHat_ = CatHat::none;
    bool pickedYarn_ = false;

    Posture posture_ = Posture::sit;
    Activity activity_ = Activity::idle;
    StepList queue_;
    std::optional<CatStep> step_;
    int loopsLeft_ = 0;
    TimerHandle frameTimer_;
    TimerHandle restTimer_;

    CatGround home_;
    CatGround ground_;
    bool placed_ = false;
    bool paused_ = false;

    int lyingRests_ = 0;
    int hapticCounter_ = 0;

    double cursorX_ = 0;
    double cursorY_ = 0;
    CursorZone cursorZone_ = CursorZone::far;
    bool cursorHigh_ = false;
    // Hunts the pointer may still have before it moves again.
    int pouncesLeft_ = 0;
    double huntCooldownUntil_ = 0;
    double lastPetTime_ = -100;
    RubMeter rub_;

    Outing outing_ = Outing::none;
    double until_ = 0;
    Point huntPoint_;
    std::optional<Point> carryPoint_;

    Point hopFrom_;
    Point hopTo_;
    int hopFrames_ = 8;
    int hopFrame_ = 0;
    std::optional<Point> hopPoint_;
    bool webHop_ = false;
    Point webP1_;
    Point webP2_;
    bool webSwing_ = false;
    bool broomHop_ = false;
    bool hookHop_ = false;
    bool glideHop_ = false;
    bool swingNext_ = true;
    double dangle_ = 0;
    std::optional<WebLine> lastWeb_;
};
