#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The hints the game gives of its own accord, each with what it needs the
// level to have: the hero's means and the things on the map. A level hears
// only of what it has (the witch's fireflies were told in the guard's dark
// sewers, the hero's web against the guard's drillers); a topic told
// differently by each hero has a hint for each, and none where no hero's
// means fit.
namespace CityHints {

// What a level has, a bit each.
enum Has : std::uint64_t {
    // The hero's means.
    web = 1ull << 0,        // X: a web shot that stuns
    charge = 1ull << 1,     // X held on the ground: the charged shot
    spark = 1ull << 2,      // X: a spark that kills
    salute = 1ull << 3,     // X held: the salute
    broom = 1ull << 4,      // Space held in the air: the broom, on mana
    boomerang = 1ull << 5,  // X: the boomerang, which kills
    hook = 1ull << 6,       // X in a jump by a hook point
    glide = 1ull << 7,      // Space held falling: the cloak
    flashlight = 1ull << 8, // a light where he faces, in the dark
    flame = 1ull << 9,      // X held: fire
    wings = 1ull << 10,     // Space in the air: a flap
    slam = 1ull << 11,      // ↓ in the air: a blow down
    // The map's things.
    dark = 1ull << 16,
    fireflies = 1ull << 17,
    drillers = 1ull << 18, // on the map or called by its boss
    gulls = 1ull << 19,
    soot = 1ull << 20,
    grates = 1ull << 21,
    chimneys = 1ull << 22,
    stoves = 1ull << 23,
    presses = 1ull << 24,
    steam = 1ull << 25,   // jets of steam
    geysers = 1ull << 26, // the dragon's land's jets
    nozzles = 1ull << 27,
    strikes = 1ull << 28,
    braziers = 1ull << 29,
    gates = 1ull << 30,
    slick = 1ull << 31,
    crackedIce = 1ull << 32,
    ice = 1ull << 33,
    frozenKittens = 1ull << 34,
    lasers = 1ull << 35,
    hookPoints = 1ull << 36,
    wind = 1ull << 37,
    searchlights = 1ull << 38,
    // The boss, and what opens it.
    bossFight = 1ull << 39,
    stuckBoss = 1ull << 40,    // charges and sticks in the wall
    suckingBoss = 1ull << 41,  // overheats after sucking
    stormBoss = 1ull << 42,    // overheats in the clouds
    doctor = 1ull << 43,       // comes down to the floor
    armouredBoss = 1ull << 44, // wears ice the fire melts
};
using Set = std::uint64_t;

// A level that opens with a topic tells it no more in play (level 23's
// crust and its slick ice said «тормози заранее» twice in five seconds).
enum class Topic {
    // Told as a level opens.
    cloak,
    flashlight,
    lasers,
    fire,
    slam,
    airship,
    broom,
    fireflies,
    // Told as a level opens on some levels, in play on others.
    gates,
    slick,
    nozzle,
    // Told in play, when the hero meets what they speak of.
    hook,
    chimney,
    coldStove,
    litStove,
    gull,
    grate,
    driller,
    frozenKitten,
    soot,
    brazier,
    iceBack,
    strike,
    press,
    jet,
    flap,
    bossProof, // a small shot off the boss
    bossArmour,
    bossStuck,
    bossOverheated,
    bossHot,
    doctorDown,
    armourMelted,
    // The alarm, by what raised it.
    lightAlarm,
    laserAlarm,
};

// An opening hint's level: the one level it is told on, or any level that
// has what it needs.
inline constexpr int anyLevel = -1;
inline constexpr int inPlay = -2;

struct Hint {
    Topic topic;
    Set needs;
    const char* text;
    int opens = inPlay;
    double ahead = 90; // an opening hint's point, this far ahead of the start
};

std::span<const Hint> table();

// The hints told as `level` opens, in turn.
std::vector<const Hint*> opening(int level, Set has);
// The topic's hint told in play on `level`: the first in-play one whose
// needs `has` holds; null for none, or where the level opened with it.
const Hint* toldInPlay(Topic topic, int level, Set has);

} // namespace CityHints
