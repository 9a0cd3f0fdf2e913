#pragma once

#include "BrainFixture.h"

#include <functional>

// The brain of BrainTest (home strip 30 to 270 at (500, 800), the cat at
// 150, so home's middle is at screen x 650) with a window top to go out to:
// 300 points wide from screen x 900, 200 points lower than home.
class OutingTest : public BrainTest {
protected:
    const CatGround window{{900, 600}, 0, 300, 0};

    // Advances in small steps until `done` holds; false when it does not
    // within `seconds`.
    bool until(const std::function<bool()>& done, double seconds = 60)
    {
        for (double t = 0; t < seconds; t += 0.01) {
            if (done())
                return true;
            time.advance(0.01);
        }
        return done();
    }

    // Walks the resting cat to x in the home strip.
    void placeAt(double x)
    {
        brain.run({{.anim = CatAnim::walk, .moveTo = x, .speed = 1000}}, Activity::idle);
        ASSERT_TRUE(playOut());
        ASSERT_EQ(brain.x(), x);
    }

    // Starts the cat and sends it out for a walk of `duration` seconds to
    // `landX` on `ground`, until it has landed there.
    void goOut(const CatGround& ground, double landX, double duration = 100)
    {
        brain.start();
        brain.roamWalk(ground, landX, duration);
        ASSERT_EQ(brain.outing(), Outing::walk);
        ASSERT_TRUE(until([&] { return !landings.empty(); })) << "the cat never landed";
    }

    // Plays until the cat has come home and rests there.
    bool comeHome()
    {
        return until([&] {
            return brain.place() == CatPlace::home && brain.outing() == Outing::none && !brain.currentStep();
        });
    }
};
