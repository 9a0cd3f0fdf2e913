#pragma once

#include "cat/sprites/CatAnim.h"

// Plays one of the cat's animations inside a game, 0.1 s a frame, looping.
struct CatAnimator {
    static constexpr double frameSeconds = 0.1;

    CatAnim anim = CatAnim::sit;
    int index = 0; // the current frame
    double t = 0;  // seconds gathered towards the next frame
    bool facingRight = true;

    // Starts another animation from its first frame; the same one goes on.
    void set(CatAnim next)
    {
        if (next == anim)
            return;
        anim = next;
        index = 0;
        t = 0;
    }

    void step(double dt)
    {
        t += dt;
        const int count = int(frames(anim).size());
        while (t >= frameSeconds) {
            t -= frameSeconds;
            index = index + 1 < count ? index + 1 : 0;
        }
    }
};
