#pragma once

#include "platformer/game/CityRecords.h"

#include <cstdint>
#include <optional>
#include <span>

// What each map character means: the tile code it writes and the object set-up
// makes there. One table; the kinds of enemy, platform and boss carry their
// start values in tables of their own.
namespace MapLegend {

// Tile codes of the grid.
namespace Tile {
inline constexpr std::uint8_t empty = 0;
inline constexpr std::uint8_t ground = 1;
inline constexpr std::uint8_t block = 2;
inline constexpr std::uint8_t bridge = 3; // one-way: carries from above only
inline constexpr std::uint8_t grate = 4;
inline constexpr std::uint8_t beltRight = 5;
inline constexpr std::uint8_t beltLeft = 6;
inline constexpr std::uint8_t pierPost = 7; // scenery, blocks nothing
inline constexpr std::uint8_t ice = 8;
inline constexpr std::uint8_t crackedIce = 9;
inline constexpr std::uint8_t stove = 10;
inline constexpr std::uint8_t slickIce = 11;
inline constexpr std::uint8_t gate = 12;
} // namespace Tile

// Codes 1, 2, 4, 5, 6 and 8 to 12 block from every side.
constexpr bool isSolid(std::uint8_t code)
{
    return code != Tile::empty && code != Tile::bridge && code != Tile::pierPost && code <= Tile::gate;
}
constexpr bool isOneWay(std::uint8_t code) { return code == Tile::bridge; }
// A searchlight's beam passes only empty cells and pier posts: a bridge or an
// awning shades what lies under it.
constexpr bool letsLightThrough(std::uint8_t code) { return code == Tile::empty || code == Tile::pierPost; }

enum class Role {
    terrain, chimney, grate, iceFish, stove, spawn, exit, trap, checkpoint, fish, kitten, anchor,
    cucumber, lantern, firefly, saw, pendulum, searchlight, strike, jet, nozzle, brazier, press,
    verticalLaser, horizontalLaser, railStart, railEnd, platform, enemy, boss, pumpkin,
};

struct Entry {
    char ch;
    std::uint8_t tile;
    Role role;
};

std::span<const Entry> entries();
// None for a character outside the legend ('.' among them): an empty cell.
const Entry* find(char ch);

struct EnemySpawn {
    char ch;
    EnemyKind kind;
    double dx; // x = cellX + dx
    double dy; // y = cellY + dy
    double w;
    double h;
    double vx;
    int hp;
    double cdBase = 0; // cd = (col mod 3) × cdStep + cdBase
    double cdStep = 0;
    double phasePerCol = 0; // phase = col × phasePerCol
    bool walks = false;     // patrols a floor, so stands on one
};
std::span<const EnemySpawn> enemies();
const EnemySpawn* enemy(char ch);

struct PlatSpawn {
    char ch;
    Plat::Kind kind;
    double w;
    double dy;          // y = cellY + dy
    double phase;       // plus cellX × phasePerX
    double phasePerX = 0;
};
std::span<const PlatSpawn> platforms(); // 'O' makes two orbits of its own
const PlatSpawn* platform(char ch);

struct BossSpawn {
    char ch;
    int kind;
    double dx; // x = startX = cellX + dx
    std::optional<double> fixedY; // y and baseY fixed; else from the cell
    double dy; // y = cellY + dy
    double minDx;
    double maxDx;
    int hp;
    double shot = 0;
    bool baseFromCell = false; // baseY = cellY
};
std::span<const BossSpawn> bosses();
const BossSpawn* boss(char ch);

} // namespace MapLegend
