/*
 * Gives brain tests a cat that moves only when the test lets time pass, and readable text for its
 * types when an assertion fails. The fixture builds the brain on one virtual clock and one
 * scripted random source, then hooks the callbacks so that what the brain reports lands in vectors
 * and counters. A test sends events or runs steps, advances time with the helpers, and compares
 * the records or the brain's own state. Time stands still between those calls, so a plan can be
 * read before it plays.
 */
#pragma once

#include "cat/brain/CatBrain.h"
#include "support/QtPrint.h"
#include "support/ScriptedRandom.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

template <NamedEnum E> std::ostream& operator<<(std::ostream& out, E value)
{
    return out << caseName(value);
}

// googletest finds a PrintTo through argument-dependent lookup, so these overloads must stay in
// the namespace of the types they print.
inline void PrintTo(const CatEvent& event, std::ostream* out)
{
    *out << caseName(event.kind) << "(" << event.x << ", " << event.on << ", " << caseName(event.which) << ")";
}

// Optional parts appear when they are set: a jump with two loops and a happy mood reads "jump x2
// [happy]".
inline void PrintTo(const CatStep& step, std::ostream* out)
{
    *out << caseName(step.anim) << " x" << step.loops << (step.reversed ? " rev" : "");
    if (step.ends)
        *out << " ->" << caseName(*step.ends);
    if (step.moveTo)
        *out << " to " << *step.moveTo << " at " << step.speed;
    if (step.mood)
        *out << " [" << caseName(*step.mood) << "]";
    if (step.hop)
        *out << " hop to " << step.hop->x << (step.hop->home ? " home" : "");
    if (step.goHome)
        *out << " goHome";
}

inline void PrintTo(const CatGround& g, std::ostream* out)
{
    *out << "ground at (" << g.origin.x << ", " << g.origin.y << ") " << g.minX << "..." << g.maxX << " depth "
         << g.depth;
}

inline void PrintTo(const HopTarget& t, std::ostream* out)
{
    PrintTo(t.ground, out);
    *out << " x " << t.x << (t.home ? " home" : "");
}

// A brain on virtual time with scripted chance, in a 300-point home strip
// whose origin is (500, 800); the cat starts in its middle, at x 150. Every
// callback is recorded.
class BrainTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the clock and the random source
    // exist before the brain that is made from them, and outlast it.
    VirtualTime time;
    ScriptedRandom random;
    CatBrain brain{time, time, random};

    std::vector<CatEvent> events;
    std::vector<CatMood> moods;
    std::vector<CatHaptic> haptics;
    std::vector<bool> sleepChanges;
    int rests = 0;
    int purrs = 0;
    int snaps = 0;
    int pushes = 0;
    // A web shot reports a start and a direction, so its end stays at the default; fireworks and
    // fires report both ends and leave facingRight true.
    struct Shot {
        Point from;
        Point to;
        bool facingRight = true;
    };
    std::vector<Shot> webShots;
    std::vector<Shot> fireworks;
    std::vector<Shot> fires;
    std::vector<Point> outMoves;
    std::vector<CatPlace> placeChanges;
    std::vector<CatGround> landings;
    std::vector<std::optional<WebLine>> webs;
    int roamEnds = 0;

    BrainTest()
    {
        // Hooked before the home strip is set, so anything the two setters report is recorded as
        // well. start() is left to the test.
        brain.onEvent = [this](CatEvent e) { events.push_back(e); };
        brain.onMood = [this](CatMood m) { moods.push_back(m); };
        brain.onHaptic = [this](CatHaptic h) { haptics.push_back(h); };
        brain.onSleepChange = [this](bool asleep) { sleepChanges.push_back(asleep); };
        brain.onRest = [this] { ++rests; };
        brain.onPurr = [this] { ++purrs; };
        brain.onSnap = [this] { ++snaps; };
        brain.onPush = [this] { ++pushes; };
        brain.onWebShot = [this](Point from, bool right) { webShots.push_back({from, {}, right}); };
        brain.onFirework = [this](Point from, Point to) { fireworks.push_back({from, to}); };
        brain.onFire = [this](Point mouth, Point target) { fires.push_back({mouth, target}); };
        brain.onOutMove = [this](Point p) { outMoves.push_back(p); };
        brain.onPlaceChange = [this](CatPlace place) { placeChanges.push_back(place); };
        brain.onLanded = [this](const CatGround& g) { landings.push_back(g); };
        brain.onWeb = [this](const std::optional<WebLine>& line) { webs.push_back(line); };
        brain.onRoamEnd = [this] { ++roamEnds; };
        brain.setHomeOrigin({500, 800});
        brain.setAreaWidth(300);
    }

    void ticks(int n) { time.advance(n * CatBrain::frameInterval); }

    // Plays whatever is queued until the cat rests again; false when it
    // does not within a minute.
    bool playOut()
    {
        for (int i = 0; i < 600; ++i) {
            if (!brain.currentStep())
                return true;
            ticks(1);
        }
        // Looks once more after the last tick, so a plan that ends exactly then still counts as
        // played out.
        return !brain.currentStep();
    }

    // Takes the posture through one step that ends in it, then rests.
    void putIn(Posture posture)
    {
        // The animation is the same for each posture; what changes the cat is ends, which takes
        // effect when the step finishes.
        brain.run({{.anim = CatAnim::sit, .ends = posture}}, Activity::idle);
        playOut();
    }

    // The animations of the current step and the queue after it.
    std::vector<CatAnim> plan() const
    {
        std::vector<CatAnim> anims;
        if (brain.currentStep())
            anims.push_back(brain.currentStep()->anim);
        for (const CatStep& step : brain.queuedSteps())
            anims.push_back(step.anim);
        return anims;
    }

    // The current step and the queue after it.
    StepList steps() const
    {
        StepList list;
        if (brain.currentStep())
            list.push_back(*brain.currentStep());
        list.insert(list.end(), brain.queuedSteps().begin(), brain.queuedSteps().end());
        return list;
    }

    // Every (animation, frame) shown while the next n ticks play.
    std::vector<std::pair<CatAnim, int>> framesOver(int n)
    {
        std::vector<std::pair<CatAnim, int>> shown;
        for (int i = 0; i < n; ++i) {
            ticks(1);
            // Read after the tick, so the frame on show before the call is not in the list.
            shown.emplace_back(brain.anim(), brain.frameIndex());
        }
        return shown;
    }
};
