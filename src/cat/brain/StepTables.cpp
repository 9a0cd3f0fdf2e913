/*
 * Answers how to get from one posture to another by indexing a 4 by 4 table of views over constant
 * arrays. Nothing is built per call, and the views stay valid for the whole run.
 */
#include "cat/brain/StepTables.h"

#include <cstddef>

namespace {

constexpr CatStep standUp{.anim = CatAnim::standUp, .ends = Posture::stand};
constexpr CatStep sitDown{.anim = CatAnim::sitDown, .ends = Posture::sit};
constexpr CatStep lieDown{.anim = CatAnim::lieDown, .ends = Posture::lie};
// Lying down played backwards, which brings the cat up to sitting.
constexpr CatStep getUp{.anim = CatAnim::lieDown, .reversed = true, .ends = Posture::sit};
constexpr CatStep fallAsleep{.anim = CatAnim::sleep, .ends = Posture::sleep, .mood = CatMood::asleep};
constexpr CatStep wakeLying{.anim = CatAnim::lying, .ends = Posture::lie};

constexpr std::array sitToStand{standUp};
constexpr std::array sitToLie{lieDown};
constexpr std::array sitToSleep{lieDown, fallAsleep};
constexpr std::array standToSit{sitDown};
constexpr std::array standToLie{sitDown, lieDown};
constexpr std::array standToSleep{sitDown, lieDown, fallAsleep};
constexpr std::array lieToSit{getUp};
constexpr std::array lieToStand{getUp, standUp};
constexpr std::array lieToSleep{fallAsleep};
// Only sleep to lie shows waking; sleep to sit or stand reuses the lists for a lying cat.
constexpr std::array sleepToLie{wakeLying};

// Rows: from; columns: to; both in Posture order (sit, stand, lie, sleep).
const std::span<const CatStep> transitions[4][4] = {
    {{}, sitToStand, sitToLie, sitToSleep},
    {standToSit, {}, standToLie, standToSleep},
    {lieToSit, lieToStand, {}, lieToSleep},
    {lieToSit, lieToStand, sleepToLie, {}},
};

} // namespace

std::span<const CatStep> postureSteps(Posture from, Posture to)
{
    // The enum values are the indices, so both must be real cases.
    return transitions[std::size_t(from)][std::size_t(to)];
}
