/*
 * Gives the cat's behaviours as compile-time data that callers copy into the step queue, usually
 * with `joined`. No array checks the posture it starts from, so the caller puts a posture change
 * in front where one is needed, as fetching does before watchCursorSteps. A step without `ends`
 * leaves the posture as it was, and a step without a mood drops back to the default, so a mood
 * that should last is repeated on each step. The arrays live as long as the program, so spans over
 * them do not dangle.
 */
#pragma once

#include "cat/brain/CatStep.h"

#include <array>
#include <span>

// The cat's fixed step sequences, each one constant list shared by every use.
// A behaviour joins them with a posture change (postureSteps) and with the
// few steps that carry values known only when it is queued.

// The plain way from one posture to another; empty when they are the same.
std::span<const CatStep> postureSteps(Posture from, Posture to);

// Rest and idle choices at home.
inline constexpr std::array tailWagSteps{CatStep{.anim = CatAnim::sitTail, .loops = 2}};
// The first half sets no posture; only the way back out of the stretch confirms sitting.
inline constexpr std::array sitStretchSteps{
    CatStep{.anim = CatAnim::stretchSit},
    CatStep{.anim = CatAnim::stretchSitBack, .ends = Posture::sit},
};
// Needs a standing cat, and unlike the sitting stretch it changes the posture: the cat ends up
// sitting.
inline constexpr std::array standStretchSteps{
    CatStep{.anim = CatAnim::stretchStand},
    CatStep{.anim = CatAnim::stretchStandBack, .ends = Posture::stand},
    CatStep{.anim = CatAnim::sitDown, .ends = Posture::sit},
};
inline constexpr std::array lieAwhileSteps{CatStep{.anim = CatAnim::lying, .loops = 2}};
// An entry, a repeated middle and an exit: the loop count sets how long the pose is held, and the
// outer steps must stay in pairs. No step sets a posture, so the cat keeps the one it had.
inline constexpr std::array lookBackSteps{
    CatStep{.anim = CatAnim::backIn},
    CatStep{.anim = CatAnim::backLoop, .loops = 2},
    CatStep{.anim = CatAnim::backOut},
};
inline constexpr std::array lookFrontSteps{
    CatStep{.anim = CatAnim::faceIn},
    CatStep{.anim = CatAnim::faceLoop, .loops = 2},
    CatStep{.anim = CatAnim::faceOut},
};
inline constexpr std::array sitDownSteps{CatStep{.anim = CatAnim::sitDown, .ends = Posture::sit}};
// Hero and guardian, falling asleep at home: a stretch that shoots a web first.
inline constexpr std::array heroSleepSteps{
    CatStep{.anim = CatAnim::stretchSit, .webShot = true},
    CatStep{.anim = CatAnim::stretchSitBack, .ends = Posture::sit},
    CatStep{.anim = CatAnim::lieDown, .ends = Posture::lie},
    CatStep{.anim = CatAnim::sleep, .ends = Posture::sleep, .mood = CatMood::asleep},
};

// The cursor hunt and petting at home.
inline constexpr std::array huntSwatSteps{
    CatStep{.anim = CatAnim::swipe, .ends = Posture::stand, .faceCursor = true, .haptic = CatHaptic::tap},
};
// The tap belongs to the second step, so it is sent as the way down starts and not at take-off.
// The cursor is faced only on the way up.
inline constexpr std::array huntLeapSteps{
    CatStep{.anim = CatAnim::jumpUp, .faceCursor = true},
    CatStep{.anim = CatAnim::jumpDown, .ends = Posture::stand, .haptic = CatHaptic::tap},
};
// Speed 1 is 2 points a tick: from 100 points away, a still cursor is within the reach of 14 after
// 43 ticks. The reversed crouch then brings the cat up again, undoing the first step.
inline constexpr std::array huntStalkSteps{
    CatStep{.anim = CatAnim::crouch},
    CatStep{.anim = CatAnim::crawl, .speed = 1, .chase = true, .reach = 14},
    CatStep{.anim = CatAnim::crouch, .reversed = true},
};
// Speed 3 is 6 points a tick, so 200 points from a still cursor the run lasts 25 ticks and ends 50
// points short.
inline constexpr std::array huntDashSteps{
    CatStep{.anim = CatAnim::run, .speed = 3, .chase = true, .reach = 50},
    CatStep{.anim = CatAnim::stop},
};
// The same run ending farther out, at 80 points: from 200 points away that takes 20 ticks.
inline constexpr std::array dragonDashSteps{
    CatStep{.anim = CatAnim::run, .speed = 3, .chase = true, .reach = 80},
    CatStep{.anim = CatAnim::stop},
};
// The dragon's pounce: two swipes of fire at the cursor.
inline constexpr std::array huntFireSteps{
    CatStep{.anim = CatAnim::swipe,
            .loops = 2,
            .ends = Posture::stand,
            .faceCursor = true,
            .haptic = CatHaptic::tap,
            .hapticEvery = 3,
            .fire = true},
};
// Winds down a run: the stop leaves the cat standing, which is what sitDown starts from.
inline constexpr std::array stopRunSteps{
    CatStep{.anim = CatAnim::stop, .ends = Posture::stand},
    CatStep{.anim = CatAnim::sitDown, .ends = Posture::sit},
};
// Winds down a stalk, where the cat is low: the crouch is played backwards to bring it up before
// it sits.
inline constexpr std::array stopStalkSteps{
    CatStep{.anim = CatAnim::crouch, .reversed = true, .ends = Posture::stand},
    CatStep{.anim = CatAnim::sitDown, .ends = Posture::sit},
};
// One step is enough, since it plays until the petting stops and not for a number of loops. The
// purr is sent at the start and then every 2 ticks.
inline constexpr std::array purrSitSteps{
    CatStep{.anim = CatAnim::sitTail,
            .ends = Posture::sit,
            .mood = CatMood::purring,
            .whilePetted = true,
            .haptic = CatHaptic::purr,
            .hapticEvery = 2},
};

// Reactions to events.
inline constexpr std::array meowSteps{
    CatStep{.anim = CatAnim::faceIn, .mood = CatMood::meowing},
    CatStep{.anim = CatAnim::faceLoop, .loops = 3, .mood = CatMood::meowing},
    CatStep{.anim = CatAnim::faceOut, .mood = CatMood::meowing},
    CatStep{.anim = CatAnim::sitDown, .ends = Posture::sit},
};
// Fright covers the hurt and hiss steps only; the last step names no mood, so the cat is calm
// again as it sits down.
inline constexpr std::array scaredSteps{
    CatStep{.anim = CatAnim::hurt, .loops = 2, .mood = CatMood::scared},
    CatStep{.anim = CatAnim::hiss, .mood = CatMood::scared},
    CatStep{.anim = CatAnim::sitDown, .ends = Posture::sit},
};
inline constexpr std::array waveSteps{
    CatStep{.anim = CatAnim::riseOnHind},
    CatStep{.anim = CatAnim::pawsUp, .loops = 2, .mood = CatMood::happy},
    CatStep{.anim = CatAnim::dropFromHind},
    CatStep{.anim = CatAnim::sitDown, .ends = Posture::sit},
};
// Has no step for lying down, so the cat must already be lying, for example after the posture
// steps from sit to lie.
inline constexpr std::array tiredSteps{CatStep{.anim = CatAnim::lying, .loops = 3, .ends = Posture::lie}};
inline constexpr std::array noticeSteps{
    CatStep{.anim = CatAnim::faceIn},
    CatStep{.anim = CatAnim::faceOut},
    CatStep{.anim = CatAnim::sitDown, .ends = Posture::sit},
};
// The long middle, 12 passes, makes up nearly the whole list. It ends standing, so whatever
// follows must start from there or change the posture first.
inline constexpr std::array listenSteps{
    CatStep{.anim = CatAnim::faceIn},
    CatStep{.anim = CatAnim::faceLoop, .loops = 12},
    CatStep{.anim = CatAnim::faceOut, .ends = Posture::stand},
};
inline constexpr std::array digSteps{
    CatStep{.anim = CatAnim::dig, .loops = 3},
    CatStep{.anim = CatAnim::digCover, .loops = 2},
    CatStep{.anim = CatAnim::sitDown, .ends = Posture::sit},
};
// The snap is timed from the start of the middle step, so it cannot come before the cat has turned
// to the front.
inline constexpr std::array poseSteps{
    CatStep{.anim = CatAnim::faceIn},
    CatStep{.anim = CatAnim::faceLoop, .loops = 2, .snap = true},
    CatStep{.anim = CatAnim::faceOut},
    CatStep{.anim = CatAnim::sitDown, .ends = Posture::sit},
};
inline constexpr std::array capsLockSteps{
    CatStep{.anim = CatAnim::faceIn, .mood = CatMood::alert},
    CatStep{.anim = CatAnim::faceLoop, .loops = 2, .mood = CatMood::alert},
    CatStep{.anim = CatAnim::faceOut, .mood = CatMood::alert},
    CatStep{.anim = CatAnim::sitDown, .ends = Posture::sit},
};
// The cursor is faced for the jump alone; sitting down no longer follows it.
inline constexpr std::array shakeJumpSteps{
    CatStep{.anim = CatAnim::jump, .mood = CatMood::alert, .faceCursor = true},
    CatStep{.anim = CatAnim::sitDown, .ends = Posture::sit},
};
inline constexpr std::array coverFaceSteps{
    CatStep{.anim = CatAnim::faceIn},
    CatStep{.anim = CatAnim::coverIn},
    CatStep{.anim = CatAnim::coverLoop, .loops = 2},
    CatStep{.anim = CatAnim::coverOut},
    CatStep{.anim = CatAnim::faceOut},
};
// Uses the same animations as lookBackSteps but holds the turned pose for 6 passes instead of 2.
inline constexpr std::array turnAwaySteps{
    CatStep{.anim = CatAnim::backIn},
    CatStep{.anim = CatAnim::backLoop, .loops = 6},
    CatStep{.anim = CatAnim::backOut},
};

// Tricks (the lie trick plays tiredSteps).
inline constexpr std::array trickSitSteps{
    CatStep{.anim = CatAnim::sitTail, .loops = 2, .ends = Posture::sit, .mood = CatMood::happy},
};
// The swipe ends standing, so the happy look to the front is played by a standing cat and the list
// must close with sitDown.
inline constexpr std::array trickPawSteps{
    CatStep{.anim = CatAnim::faceIn},
    CatStep{.anim = CatAnim::faceOut},
    CatStep{.anim = CatAnim::swipe, .ends = Posture::stand, .haptic = CatHaptic::tap},
    CatStep{.anim = CatAnim::faceIn, .mood = CatMood::happy},
    CatStep{.anim = CatAnim::faceLoop, .mood = CatMood::happy},
    CatStep{.anim = CatAnim::faceOut},
    CatStep{.anim = CatAnim::sitDown, .ends = Posture::sit},
};
inline constexpr std::array trickBegSteps{
    CatStep{.anim = CatAnim::riseOnHind},
    CatStep{.anim = CatAnim::pawsUp, .loops = 3, .mood = CatMood::happy},
    CatStep{.anim = CatAnim::dropFromHind, .ends = Posture::stand},
    CatStep{.anim = CatAnim::sitDown, .ends = Posture::sit},
};
// Two jumps: the first is split into up and down so that the tap can start with the descent, the
// second is a single happy one.
inline constexpr std::array trickJumpSteps{
    CatStep{.anim = CatAnim::crouch, .ends = Posture::stand},
    CatStep{.anim = CatAnim::jumpUp},
    CatStep{.anim = CatAnim::jumpDown, .ends = Posture::stand, .haptic = CatHaptic::tap},
    CatStep{.anim = CatAnim::jump, .mood = CatMood::happy},
    CatStep{.anim = CatAnim::sitDown, .ends = Posture::sit},
};
// Each change of posture is recorded by the step that makes it, from sit to lie and back through
// sit to stand. That keeps the posture true if the list is cut short between steps.
inline constexpr std::array trickPlayDeadSteps{
    CatStep{.anim = CatAnim::hurt, .loops = 2},
    CatStep{.anim = CatAnim::sitDown, .ends = Posture::sit},
    CatStep{.anim = CatAnim::lieDown, .ends = Posture::lie},
    CatStep{.anim = CatAnim::lying, .loops = 4, .ends = Posture::lie},
    CatStep{.anim = CatAnim::lieDown, .reversed = true, .ends = Posture::sit},
    CatStep{.anim = CatAnim::standUp, .ends = Posture::stand},
    CatStep{.anim = CatAnim::jump, .mood = CatMood::happy},
    CatStep{.anim = CatAnim::sitDown, .ends = Posture::sit},
};
inline constexpr std::array trickBowSteps{
    CatStep{.anim = CatAnim::stretchStand},
    CatStep{.anim = CatAnim::stretchStandBack, .ends = Posture::stand},
    CatStep{.anim = CatAnim::faceIn, .mood = CatMood::happy},
    CatStep{.anim = CatAnim::faceOut},
    CatStep{.anim = CatAnim::sitDown, .ends = Posture::sit},
};
inline constexpr std::array trickDigSteps{
    CatStep{.anim = CatAnim::dig, .loops = 3},
    CatStep{.anim = CatAnim::digCover},
    CatStep{.anim = CatAnim::jump, .loops = 2, .mood = CatMood::happy},
    CatStep{.anim = CatAnim::sitDown, .ends = Posture::sit},
};

// The cat outside the notch and yarn play.
inline constexpr std::array goHomeSteps{CatStep{.anim = CatAnim::stand, .goHome = true}};
// Also the wait of a cat whose ball was taken away: it is queued behind a hop in progress, or run
// after the cat has stood up.
inline constexpr std::array watchCursorSteps{
    CatStep{.anim = CatAnim::stand,
            .loops = 3,
            .ends = Posture::stand,
            .mood = CatMood::alert,
            .faceCursor = true},
};
inline constexpr std::array tailWagLongSteps{CatStep{.anim = CatAnim::sitTail, .loops = 3}};
// Sinks in two stages, to 14 for one tail wag and then to 24, the value hideSteps ends at. A
// sinking step lasts until its value is reached, so the wag cannot begin early.
inline constexpr std::array peekSteps{
    CatStep{.anim = CatAnim::sit, .ends = Posture::sit, .sinkTo = 14},
    CatStep{.anim = CatAnim::sitTail, .ends = Posture::sit},
    CatStep{.anim = CatAnim::sit, .ends = Posture::sit, .sinkTo = 24},
};
inline constexpr std::array hideSteps{CatStep{.anim = CatAnim::sit, .ends = Posture::sit, .sinkTo = 24}};
// Brings the sink back to 0 from either depth; fetching from outside is refused while it is
// anything else.
inline constexpr std::array riseSteps{CatStep{.anim = CatAnim::stand, .ends = Posture::stand, .sinkTo = 0}};
// Unlike the hunt at home, the stalk ends 20 points from the cursor, and the swipe is part of the
// same list.
inline constexpr std::array outHuntCatSteps{
    CatStep{.anim = CatAnim::crouch, .faceCursor = true},
    CatStep{.anim = CatAnim::crawl, .speed = 1, .chase = true, .reach = 20},
    CatStep{.anim = CatAnim::crouch, .reversed = true},
    CatStep{.anim = CatAnim::swipe, .faceCursor = true},
};
// Copies the step from huntFireSteps, so a change to the fire there changes it here too; that
// array must stay defined above this one.
inline constexpr std::array outHuntFireSteps{
    CatStep{.anim = CatAnim::stand, .faceCursor = true},
    huntFireSteps[0],
};
inline constexpr std::array outHuntFireworkSteps{
    CatStep{.anim = CatAnim::stand, .faceCursor = true},
    CatStep{.anim = CatAnim::swipeHigh,
            .mood = CatMood::happy,
            .faceCursor = true,
            .haptic = CatHaptic::tap,
            .firework = true},
    CatStep{.anim = CatAnim::jump, .loops = 2, .ends = Posture::stand, .mood = CatMood::happy},
};
// Only the high swipe carries the push and the tap; the second swipe is for show, so one run
// pushes once. The way home comes last, as in the other lists that have it.
inline constexpr std::array shoveSteps{
    CatStep{.anim = CatAnim::stand, .ends = Posture::stand},
    CatStep{.anim = CatAnim::swipeHigh, .ends = Posture::stand, .haptic = CatHaptic::tap, .push = true},
    CatStep{.anim = CatAnim::swipe, .ends = Posture::stand},
    CatStep{.anim = CatAnim::standTail, .ends = Posture::stand},
    CatStep{.anim = CatAnim::stand, .goHome = true},
};
// The tap repeats every 3 ticks for as long as the jump lasts.
inline constexpr std::array happyJumpHomeSteps{
    CatStep{.anim = CatAnim::jump, .mood = CatMood::happy, .haptic = CatHaptic::tap, .hapticEvery = 3},
    CatStep{.anim = CatAnim::stand, .goHome = true},
};
inline constexpr std::array alertHomeSteps{
    CatStep{.anim = CatAnim::stand, .mood = CatMood::alert},
    CatStep{.anim = CatAnim::stand, .goHome = true},
};
// Held and carried: loops that last until the owner replaces them.
inline constexpr std::array grabSteps{
    CatStep{.anim = CatAnim::pawsUp, .loops = 100000, .ends = Posture::stand, .mood = CatMood::alert},
};
// The loop count stands in for "until replaced"; the posture is taken only if the step ends by
// itself.
inline constexpr std::array carrySteps{
    CatStep{.anim = CatAnim::jumpDown, .loops = 100000, .ends = Posture::stand, .mood = CatMood::alert},
};
inline constexpr std::array landStopSteps{CatStep{.anim = CatAnim::stop, .ends = Posture::stand}};
inline constexpr std::array landSitSteps{
    CatStep{.anim = CatAnim::sitDown, .ends = Posture::sit},
    CatStep{.anim = CatAnim::sitTail, .loops = 2, .ends = Posture::sit},
};
// Leaves the cat standing, while landSitSteps settles it down, so what follows differs between the
// two landings.
inline constexpr std::array landHurtSteps{
    CatStep{.anim = CatAnim::hurt, .loops = 2, .ends = Posture::stand, .mood = CatMood::scared},
    CatStep{.anim = CatAnim::hiss, .ends = Posture::stand, .mood = CatMood::scared},
};
// Closes a game of ball: each kick ends standing, so the cat stands for one pass and then sits.
inline constexpr std::array standSitSteps{
    CatStep{.anim = CatAnim::stand, .ends = Posture::stand},
    CatStep{.anim = CatAnim::sitDown, .ends = Posture::sit},
};
