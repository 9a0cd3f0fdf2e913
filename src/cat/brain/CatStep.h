#pragma once

#include "cat/brain/HopTarget.h"
#include "cat/sprites/CatAnim.h"
#include "platform/core/NamedEnum.h"

#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

// The cat's body posture; a step may change it when it ends.
NAMED_ENUM(Posture, sit, stand, lie, sleep)

// The mood shown and sounded.
NAMED_ENUM(CatMood, calm, meowing, scared, happy, asleep, purring, alert)

NAMED_ENUM(CatHaptic, purr, tap, alert)

// One queued bit of the cat's behaviour: an animation played in place, a
// walk, a chase, a sink or a dangle played until it arrives, or a hop.
struct CatStep {
    CatAnim anim = CatAnim::sit;
    // Passes through the frame list of a step in place; below 1 counts as 1.
    int loops = 1;
    // Frames play from last to first, starting on the last.
    bool reversed = false;
    // Walks to this x on the current ground and ends on arrival.
    std::optional<double> moveTo = std::nullopt;
    // Points moved per tick are twice this.
    double speed = 0;
    // The posture taken when the step ends; none keeps it.
    std::optional<Posture> ends = std::nullopt;
    // None: asleep in the sleep posture, calm otherwise.
    std::optional<CatMood> mood = std::nullopt;
    // Follows the cursor's x instead of a fixed target.
    bool chase = false;
    // A chase ends this close to the cursor (or one tick's movement, if more).
    double reach = 0;
    bool faceCursor = false;
    // Plays until the petting stops.
    bool whilePetted = false;
    // Sent when the step starts and, with hapticEvery, every that many ticks.
    std::optional<CatHaptic> haptic = std::nullopt;
    int hapticEvery = 0;
    // Flies the cat to another ground instead of playing.
    std::optional<HopTarget> hop = std::nullopt;
    // Moves `sink` to this value and ends on arrival.
    std::optional<double> sinkTo = std::nullopt;
    // Never played: the cat starts its way home instead.
    bool goHome = false;
    std::optional<double> faceX = std::nullopt;
    // Delayed effects (and webShot, firework, fire below), timed from the step's start.
    bool snap = false;
    bool push = false;
    // Moves the web dangle to this value and ends on arrival, by
    // `dangleSpeed` a tick (0: 4 points going down, 3 going up).
    std::optional<double> dangleTo = std::nullopt;
    double dangleSpeed = 0;
    // More delayed effects.
    bool webShot = false;
    bool firework = false;
    bool fire = false;
    // Sends a yarn ball lying in the strip rolling towards this x.
    std::optional<double> kickBall = std::nullopt;
    // Picks the thrown yarn ball up, when it may be taken.
    bool pickBall = false;

    friend constexpr bool operator==(const CatStep&, const CatStep&) = default;
};

using StepList = std::vector<CatStep>;

// The parts one after another.
StepList joined(std::initializer_list<std::span<const CatStep>> parts);
