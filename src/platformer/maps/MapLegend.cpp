/*
 * Holds the tables that give map characters their meaning. The legend maps each character to the
 * tile it leaves in the grid and to a role; three further tables hold the spawn values for the
 * characters whose role is enemy, platform or boss. The lookups all go through findIn(), which
 * returns a pointer into the table or null. A new enemy, platform or boss therefore needs a row in
 * two tables, the legend and its own.
 */
#include "platformer/maps/MapLegend.h"

#include <algorithm>
#include <array>
#include <numbers>

namespace MapLegend {
namespace {
using enum Role;

// A character may stand here only once, since the lookup stops at the first match, and case
// counts: 'X' is a block and 'x' a boss. Most objects leave an empty tile, but '$', 'U', 'G' and
// 'w' put a tile in the grid and have a role of their own as well. '.' is absent, so find('.')
// gives null.
constexpr std::array legend{
    Entry{'#', Tile::ground, terrain},       Entry{'X', Tile::block, terrain},
    Entry{'U', Tile::block, chimney},        Entry{'=', Tile::bridge, terrain},
    Entry{'G', Tile::grate, grate},          Entry{'>', Tile::beltRight, terrain},
    Entry{'<', Tile::beltLeft, terrain},     Entry{'L', Tile::pierPost, terrain},
    Entry{'%', Tile::ice, terrain},          Entry{'$', Tile::ice, iceFish},
    Entry{'c', Tile::crackedIce, terrain},   Entry{'w', Tile::stove, stove},
    Entry{'_', Tile::slickIce, terrain},     Entry{'@', Tile::gate, terrain},
    Entry{'S', Tile::empty, spawn},          Entry{'E', Tile::empty, exit},
    Entry{'T', Tile::empty, trap},           Entry{'C', Tile::empty, checkpoint},
    Entry{'f', Tile::empty, fish},           Entry{'k', Tile::empty, kitten},
    Entry{'o', Tile::empty, anchor},         Entry{'^', Tile::empty, cucumber},
    Entry{'l', Tile::empty, lantern},        Entry{'y', Tile::empty, firefly},
    Entry{'*', Tile::empty, saw},            Entry{'I', Tile::empty, pendulum},
    Entry{'!', Tile::empty, searchlight},    Entry{'Z', Tile::empty, strike},
    Entry{'J', Tile::empty, jet},            Entry{'+', Tile::empty, nozzle},
    Entry{'&', Tile::empty, brazier},        Entry{'P', Tile::empty, press},
    Entry{'|', Tile::empty, verticalLaser},  Entry{'-', Tile::empty, horizontalLaser},
    Entry{'R', Tile::empty, railStart},      Entry{'r', Tile::empty, railEnd},
    Entry{'~', Tile::empty, platform},       Entry{'H', Tile::empty, platform},
    Entry{'h', Tile::empty, platform},       Entry{'V', Tile::empty, platform},
    Entry{'Y', Tile::empty, platform},       Entry{'n', Tile::empty, platform},
    Entry{'b', Tile::empty, platform},       Entry{'O', Tile::empty, platform},
    Entry{'v', Tile::empty, enemy},          Entry{'p', Tile::empty, enemy},
    Entry{'d', Tile::empty, enemy},          Entry{'g', Tile::empty, enemy},
    Entry{'s', Tile::empty, enemy},          Entry{'e', Tile::empty, enemy},
    Entry{'i', Tile::empty, enemy},          Entry{'m', Tile::empty, enemy},
    Entry{'j', Tile::empty, enemy},          Entry{'z', Tile::empty, enemy},
    Entry{'B', Tile::empty, boss},           Entry{'M', Tile::empty, boss},
    Entry{'W', Tile::empty, boss},           Entry{'N', Tile::empty, boss},
    Entry{'A', Tile::empty, boss},           Entry{'x', Tile::empty, boss},
    Entry{'a', Tile::empty, boss},           Entry{'Q', Tile::empty, boss},
    Entry{'K', Tile::empty, boss},           Entry{'D', Tile::empty, boss},
    Entry{'u', Tile::empty, pumpkin},
};

using K = EnemyKind;
// The characters here are exactly those with the enemy role above. Rows that stop early leave the
// remaining fields at their defaults, so a value for a late field needs all the fields before it
// written out, as 'j' does with its zeros.
constexpr std::array enemyTable{
    EnemySpawn{'v', K::vacuum, 0, 6, 16, 10, -32, 1, 0, 0, 0, true},
    EnemySpawn{'p', K::pigeon, 0, 3, 16, 10, 0, 1},
    EnemySpawn{'d', K::driller, 0, 1, 16, 15, -24, 1, 0, 0, 0, true},
    EnemySpawn{'g', K::gull, 0, 0, 16, 8, 0, 1},
    EnemySpawn{'s', K::soot, 0, 3, 16, 10, 0, 1},
    EnemySpawn{'e', K::snowvac, 0, 4, 16, 12, -28, 4, 0, 0, 0, true},
    EnemySpawn{'i', K::icicle, 5, 0, 6, 14, 0, 1},
    EnemySpawn{'m', K::snowman, 0, -3, 16, 19, 0, 6, 1.5, 0.4, 0, true},
    EnemySpawn{'j', K::frostbat, 0, 4, 16, 8, 0, 2, 0, 0, 0.7},
    EnemySpawn{'z', K::golem, 0, -6, 20, 22, -18, 10, 0, 0, 0, true},
};

using P = Plat::Kind;
// 'H' and 'h' share a kind and size and differ only by pi, half a turn in radians; 'V' and 'Y'
// pair up in the same way. MapHeights walks this table to count platforms as footing, so a new row
// changes the measured heights too.
constexpr std::array platTable{
    PlatSpawn{'~', P::plank, 16, 0, 0},
    PlatSpawn{'H', P::moveX, 48, 0, 0},
    PlatSpawn{'h', P::moveX, 48, 0, std::numbers::pi},
    PlatSpawn{'V', P::moveY, 48, 0, 0},
    PlatSpawn{'Y', P::moveY, 48, 0, std::numbers::pi},
    PlatSpawn{'n', P::neon, 48, 0, 0, -1.0 / 96},
    PlatSpawn{'b', P::buoy, 32, 4, 0, 0.01},
    PlatSpawn{'O', P::orbit, 32, 0, 0},
};

// The second value runs from 0 to 9 in step with the row's position, so a row put in the middle
// would break that order. 'D' alone gives a number where the others pass {}.
constexpr std::array bossTable{
    BossSpawn{'B', 0, -16, {}, -24, -150, 110, 8},
    BossSpawn{'M', 1, -16, {}, -24, -170, 120, 8},
    BossSpawn{'D', 2, -24, 40.0, 0, -216, 168, 12},
    BossSpawn{'W', 3, -16, {}, -24, -150, 110, 8},
    BossSpawn{'Q', 4, -16, {}, 0, -280, 40, 8, 1.5, true},
    BossSpawn{'K', 5, -16, {}, 0, -280, 40, 12, 1.5, true},
    BossSpawn{'N', 6, -16, {}, -24, -150, 110, 8},
    BossSpawn{'A', 7, -16, {}, -24, -170, 120, 8},
    BossSpawn{'x', 8, -16, {}, -24, -150, 110, 8},
    BossSpawn{'a', 9, -16, {}, -24, -170, 120, 8},
};

// The return type is spelled out as a pointer to the table's element, const here, so that one
// template serves all four tables and can return null. The pointer stays valid because the tables
// live as long as the program.
template <class Table>
auto findIn(const Table& table, char ch) -> decltype(&table[0])
{
    const auto it = std::find_if(table.begin(), table.end(), [ch](const auto& row) { return row.ch == ch; });
    return it == table.end() ? nullptr : &*it;
}
} // namespace

// The spans view the tables without copying them.
std::span<const Entry> entries() { return legend; }
// MapGrid relies on the null result to spot characters outside the legend.
const Entry* find(char ch) { return findIn(legend, ch); }
std::span<const EnemySpawn> enemies() { return enemyTable; }
// Searches the enemy table alone, so a character known to the legend, such as 'B', still gives
// null here.
const EnemySpawn* enemy(char ch) { return findIn(enemyTable, ch); }
std::span<const PlatSpawn> platforms() { return platTable; }
const PlatSpawn* platform(char ch) { return findIn(platTable, ch); }
std::span<const BossSpawn> bosses() { return bossTable; }
const BossSpawn* boss(char ch) { return findIn(bossTable, ch); }

} // namespace MapLegend
