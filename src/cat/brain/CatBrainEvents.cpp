// Reactions to events from outside the cat.

#include "cat/brain/CatBrain.h"
#include "cat/brain/StepTables.h"

#include "cat/sprites/Wardrobe.h"

#include <cmath>

namespace {

// A shaken pointer farther than this makes the cat run there before it jumps.
constexpr double shakeRun = 20;

} // namespace

// Gate for outside events: a paused cat drops them and nothing is queued for later. Otherwise
// listeners hear the event first, then react() picks the steps, so a state change made in onEvent
// is already in force when the reaction is chosen.
void CatBrain::send(CatEvent event)
{
    if (paused_)
        return;
    // While out, only caps lock reaches the cat, as a nudge.
    if (!acceptsEvents()) {
        if (event.kind == CatEventKind::capsLock && event.on && onHaptic)
            onHaptic(CatHaptic::alert);
        return;
    }
    if (onEvent)
        onEvent(event);
    react(event);
}

// Apart from the poke branch, nothing here rechecks paused_ or acceptsEvents(); callers must do so
// first, as send() does.
void CatBrain::react(CatEvent event)
{
    // go() is evaluated at each call, so the lead-in to standing is built from the cat's state at
    // that moment.
    const auto stand = [this](std::span<const CatStep> steps) { return joined({go(Posture::stand), steps}); };
    switch (event.kind) {
    case CatEventKind::swat:
        run(stand(StepList{
                {.anim = CatAnim::swipe, .ends = Posture::stand, .haptic = CatHaptic::tap, .faceX = event.x},
                {.anim = CatAnim::sitDown, .ends = Posture::sit}}),
            Activity::reaction);
        break;
    case CatEventKind::capsLock:
        // Switching caps lock off gets no reaction, though onEvent has already been told.
        if (!event.on)
            break;
        if (onHaptic)
            onHaptic(CatHaptic::alert);
        // A sleeping cat gives the haptic but is not roused.
        if (!asleep())
            run(stand(capsLockSteps), Activity::reaction);
        break;
    case CatEventKind::cursorShake: {
        // Keeps the raw pointer position, while the run below aims at the value clamped to the
        // ground.
        cursorX_ = event.x;
        const double target = ground_.clamp(event.x);
        StepList steps = go(Posture::stand);
        // With x_ at 100, a target of 115 is 15 away and the cat jumps on the spot; a target of
        // 130 makes it run and stop first. Exactly 20 does not trigger the run.
        if (std::abs(target - x_) > shakeRun) {
            steps.push_back({.anim = CatAnim::run,
                             .moveTo = target,
                             .speed = 3,
                             .ends = Posture::stand,
                             .mood = CatMood::alert});
            steps.push_back({.anim = CatAnim::stop, .ends = Posture::stand, .mood = CatMood::alert});
        }
        run(joined({steps, shakeJumpSteps}), Activity::reaction);
        break;
    }
    case CatEventKind::trick:
        run(trickSteps(event.which), Activity::reaction);
        break;
    case CatEventKind::meow:
        run(stand(meowSteps), Activity::reaction);
        break;
    case CatEventKind::scared:
        run(stand(scaredSteps), Activity::reaction);
        break;
    case CatEventKind::happy:
        run(stand(StepList{{.anim = CatAnim::jump,
                            .loops = 2,
                            .mood = CatMood::happy,
                            .firework = skin_ == CatSkin::witch},
                           {.anim = CatAnim::sitDown, .ends = Posture::sit}}),
            Activity::reaction);
        break;
    case CatEventKind::wave:
        run(stand(waveSteps), Activity::reaction);
        break;
    case CatEventKind::sleep:
        run(lyingOrAsleep() ? go(Posture::sleep) : bedThen(Posture::sleep), Activity::idle);
        break;
    case CatEventKind::wake:
        // For a cat already awake the list is empty, so no waking steps play.
        run(lyingOrAsleep() ? wakeUp() : StepList{}, Activity::idle);
        break;
    case CatEventKind::tired:
        run(joined({lyingOrAsleep() ? go(Posture::lie) : bedThen(Posture::lie), tiredSteps}),
            Activity::reaction);
        break;
    case CatEventKind::notice:
        run(stand(noticeSteps), Activity::reaction);
        break;
    case CatEventKind::listen:
        run(stand(listenSteps), Activity::reaction);
        break;
    case CatEventKind::dig:
        run(stand(digSteps), Activity::reaction);
        break;
    case CatEventKind::play:
        // Without a ball, or away from home, the event causes no movement.
        if (ballX_ && place_ == CatPlace::home)
            run(playBall(), Activity::idle);
        break;
    case CatEventKind::pose:
        run(stand(poseSteps), Activity::reaction);
        break;
    case CatEventKind::poke:
        if (lyingOrAsleep()) {
            run(wakeUp(), Activity::reaction);
        } else {
            // An awake cat answers a poke with a meow, told as an event of its
            // own; what heard the poke may have changed the cat meanwhile.
            if (!acceptsEvents())
                break;
            // Calls onEvent directly: going through send() would also enter the meow case and
            // start the same steps a second time.
            if (onEvent)
                onEvent(CatEvent::plain(CatEventKind::meow));
            run(stand(meowSteps), Activity::reaction);
        }
        break;
    case CatEventKind::camera:
        if (!asleep())
            run(joined({go(Posture::stand),
                        isDragon(skin_) ? std::span<const CatStep>(turnAwaySteps) : coverFaceSteps,
                        sitDownSteps}),
                Activity::reaction);
        break;
    }
}
