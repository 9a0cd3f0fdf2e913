/*
 * Builds the table of figures for levels 0 to 27 and hands it out read-only. make() adds the
 * levels in order through level(), which fills one record and works out the section heights and
 * the flying, height-bar and climb flags from the level number. Trains, gates and braziers are set
 * on t.back() after the push, so those lines must directly follow their own level's row. all()
 * builds the table at its first call, and of() uses the level number as the index, so a row left
 * out or moved would give other levels the wrong figures.
 */
#include "platformer/maps/MapFigures.h"

namespace {
using Goal = MapFigures::Goal;

// Rows per section, from the level number alone: 15 throughout levels 1 to 6, otherwise 12, with
// one taller section in level 0.
std::vector<int> heights(int level, int sections)
{
    // Round brackets make `sections` copies of one value; braces would be read as a list of two
    // elements.
    std::vector<int> rows(std::size_t(sections), level >= 1 && level <= 6 ? 15 : 12);
    // Index 6 is the seventh section, so level 0 with its nine widths gets six 12s, one 15 and two
    // 12s. The size test keeps the write inside the vector.
    if (level == 0 && sections >= 7)
        rows[6] = 15;
    return rows;
}

// The arguments are positional and many neighbours are plain ints, so a swapped pair (fish and
// iceFish, gaps and widest) still compiles. Nothing is checked here: cols is stored as given and
// not summed from the widths.
MapFigures level(int n, std::vector<int> widths, int cols, MapCell start, MapCell exit, Goal goal, char boss,
                 MapCell goalCell, int fish, int iceFish, int kittens, std::vector<int> checkpoints,
                 std::vector<std::pair<char, int>> enemies, std::vector<std::pair<char, int>> features, int gaps,
                 int widest)
{
    MapFigures f;
    f.level = n;
    // The section count has to be read before the next line moves `widths` away; after the move
    // its size can no longer be relied on.
    f.heights = heights(n, int(widths.size()));
    f.widths = std::move(widths);
    f.cols = cols;
    f.start = start;
    f.exit = exit;
    f.goal = goal;
    f.bossChar = boss;
    f.goalCell = goalCell;
    f.fish = fish;
    f.iceFish = iceFish;
    f.kittens = kittens;
    f.checkpoints = std::move(checkpoints);
    f.enemies = std::move(enemies);
    f.features = std::move(features);
    f.gaps = gaps;
    f.widest = widest;
    // The flags hang on level numbers, not on the row's data, so renumbering a level means
    // changing these three lines and heights() as well.
    f.flying = n == 8 || n == 11 || n == 13;
    // Flown levels 8, 11 and 13 and walked level 26 are exempt. Level 26 also starts at row 8,
    // where the other walked levels start at row 10.
    f.heightBars = !f.flying && n != 26;
    f.climbs = n == 6 || n == 12;
    return f;
}

// Short names keep the goal readable inside the long rows. An exitOnly row passes 0 for the boss
// and {} for the goal cell, which leaves that cell at column 0, row 0.
constexpr auto exitOnly = Goal::exitOnly;
constexpr auto trapAt = Goal::trap;
constexpr auto bossAt = Goal::boss;

std::vector<MapFigures> make()
{
    std::vector<MapFigures> t;
    // The widths add up to the column count: 24 + 30 + 28 + 26 + 30 + 40 + 34 + 24 + 44 = 280.
    // Columns such as the exit's 273 count over the joined sections, not within one. A trap's goal
    // cell has row -1 because only its column matters.
    t.push_back(level(0, {24, 30, 28, 26, 30, 40, 34, 24, 44}, 280, {1, 10}, {273, 10}, trapAt, 0, {228, -1}, 34, 0,
                      3, {110, 179, 213}, {{'v', 4}, {'p', 3}}, {{'=', 25}, {'o', 6}, {'^', 4}, {'X', 6}}, 9, 22));
    t.push_back(level(1, {28, 34, 26, 30, 34, 36, 32, 24, 46}, 290, {1, 10}, {281, 10}, trapAt, 0, {236, -1}, 33, 0,
                      3, {89, 189, 221}, {{'v', 1}, {'p', 2}, {'d', 4}},
                      {{'~', 23}, {'H', 2}, {'h', 1}, {'V', 1}, {'o', 4}, {'=', 20}}, 8, 27));
    t.push_back(level(2, {26, 22, 42, 30, 44, 40}, 204, {1, 10}, {202, 10}, bossAt, 'B', {181, 10}, 18, 0, 3,
                      {91, 165}, {{'d', 2}}, {{'G', 12}, {'X', 417}, {'o', 3}, {'=', 30}}, 2, 10));
    // Each pair holds the 'R' column and then the 'r' column of one rail, and both rails share the
    // single trainRow.
    t.back().trains = {{48, 89}, {148, 163}};
    t.back().trainRow = 10;
    t.push_back(level(3, {28, 30, 34, 40, 36, 40, 24, 46}, 278, {1, 10}, {275, 10}, trapAt, 0, {224, -1}, 36, 0, 3,
                      {93, 169, 209}, {{'v', 2}, {'g', 4}},
                      {{'L', 180}, {'>', 18}, {'<', 22}, {'b', 4}, {'H', 2}, {'h', 1}, {'X', 25}, {'o', 3}}, 0, 0));
    t.push_back(level(4, {30, 32, 40, 34, 30, 36, 42}, 244, {1, 10}, {242, 10}, bossAt, 'M', {226, 10}, 32, 0, 3,
                      {63, 137, 203}, {{'d', 2}},
                      {{'>', 28}, {'<', 24}, {'J', 6}, {'P', 6}, {'G', 9}, {'X', 572}, {'o', 2}}, 10, 30));
    t.push_back(level(5, {28, 34, 36, 34, 40, 36, 24, 43}, 275, {1, 10}, {272, 10}, trapAt, 0, {224, -1}, 39, 0, 3,
                      {99, 173, 209}, {{'p', 1}, {'d', 2}}, {{'n', 7}, {'V', 5}, {'Y', 3}, {'X', 40}, {'o', 4}}, 9,
                      31));
    t.push_back(level(6, {30, 34, 32, 34, 34}, 164, {1, 10}, {160, 10}, bossAt, 'D', {147, 3}, 24, 0, 3,
                      {65, 97, 131}, {{'v', 1}, {'p', 1}, {'d', 2}, {'g', 1}},
                      {{'G', 9}, {'J', 2}, {'P', 2}, {'H', 1}, {'h', 1}, {'V', 1}, {'X', 40}, {'=', 12}, {'o', 1}}, 1,
                      26));
    t.push_back(level(7, {24, 30, 32, 28, 36, 30, 34}, 214, {1, 10}, {208, 10}, exitOnly, 0, {}, 25, 0, 2, {55, 115},
                      {{'v', 3}, {'p', 3}}, {{'u', 12}, {'G', 6}, {'^', 2}, {'X', 85}, {'=', 18}}, 3, 11));
    t.push_back(level(8, {40, 48, 48, 20, 56, 40, 20, 56}, 328, {3, 6}, {323, 8}, exitOnly, 0, {}, 46, 0, 2,
                      {140, 256}, {{'p', 10}, {'g', 3}}, {{'X', 306}}, 4, 3));
    t.push_back(level(9, {30, 36, 40, 40, 44}, 190, {1, 10}, {176, 10}, bossAt, 'W', {167, 10}, 21, 0, 2, {68, 149},
                      {{'v', 2}, {'p', 2}, {'s', 6}}, {{'U', 4}, {'X', 24}, {'=', 25}}, 2, 4));
    t.push_back(level(10, {30, 36, 40, 36, 44, 30}, 216, {1, 10}, {211, 10}, exitOnly, 0, {}, 26, 0, 2, {68, 143},
                      {{'v', 4}, {'p', 5}}, {{'l', 10}, {'y', 8}, {'u', 2}, {'^', 2}, {'X', 136}, {'=', 8}}, 4, 28));
    t.push_back(level(11, {40, 48, 48, 20, 56, 20, 25}, 257, {3, 6}, {255, 10}, bossAt, 'Q', {251, 4}, 36, 0, 2,
                      {140, 216}, {{'p', 4}}, {{'Z', 7}}, 0, 0));
    t.push_back(level(12, {30, 40, 36, 40, 40, 30}, 216, {1, 10}, {211, 10}, exitOnly, 0, {}, 27, 0, 2, {72, 148},
                      {{'v', 1}},
                      {{'*', 7}, {'I', 5}, {'O', 3}, {'H', 1}, {'h', 1}, {'V', 1}, {'X', 216}, {'=', 11}}, 2, 24));
    t.push_back(level(13, {40, 48, 16, 48, 16, 40, 16, 25}, 249, {3, 6}, {247, 10}, bossAt, 'K', {242, 4}, 33, 0, 2,
                      {92, 156, 212}, {{'p', 6}, {'g', 2}}, {{'Z', 3}, {'X', 241}}, 0, 0));
    t.push_back(level(14, {26, 44, 34, 40, 40, 28}, 212, {1, 10}, {208, 10}, exitOnly, 0, {}, 30, 0, 2, {105, 146},
                      {{'v', 3}, {'p', 4}}, {{'o', 5}, {'^', 1}, {'X', 131}, {'=', 4}}, 3, 27));
    t.push_back(level(15, {26, 36, 40, 30, 48, 26}, 206, {1, 10}, {202, 10}, exitOnly, 0, {}, 45, 0, 2, {104, 134},
                      {{'v', 3}, {'p', 1}}, {{'!', 7}, {'=', 91}, {'^', 1}, {'o', 1}}, 0, 0));
    // The one gap here is 118 cells wide while no section is wider than 40, so a run in the bottom
    // row is counted across section borders.
    t.push_back(level(16, {24, 40, 40, 40, 34}, 178, {1, 10}, {170, 10}, bossAt, 'N', {161, 10}, 19, 0, 2,
                      {106, 146}, {{'p', 2}}, {{'L', 44}, {'X', 42}, {'o', 5}}, 1, 118));
    t.push_back(level(17, {24, 40, 42, 32, 40, 24}, 202, {1, 10}, {198, 10}, exitOnly, 0, {}, 28, 0, 2, {108, 140},
                      {{'v', 2}, {'d', 6}}, {{'l', 5}, {'X', 404}, {'o', 6}}, 6, 33));
    t.push_back(level(18, {26, 40, 38, 40, 34}, 178, {1, 10}, {170, 10}, bossAt, 'A', {161, 10}, 21, 0, 1,
                      {106, 146}, {{'v', 1}},
                      {{'|', 8}, {'-', 16}, {'!', 2}, {'X', 191}, {'=', 18}, {'o', 1}}, 0, 0));
    t.push_back(level(19, {26, 40, 40, 40, 40, 26}, 212, {1, 10}, {208, 10}, exitOnly, 0, {}, 29, 0, 2, {108, 148},
                      {{'v', 2}, {'p', 5}, {'d', 4}}, {{'~', 12}, {'H', 2}, {'V', 1}, {'X', 122}, {'o', 4}}, 5, 32));
    t.push_back(level(20, {26, 36, 40, 16, 34}, 152, {1, 10}, {148, 10}, bossAt, 'D', {135, 3}, 13, 0, 1, {106},
                      {{'p', 2}, {'d', 1}}, {{'|', 3}, {'-', 4}, {'!', 1}, {'X', 136}, {'=', 26}, {'o', 4}}, 1, 32));
    t.push_back(level(21, {28, 30, 34, 40, 36, 32}, 200, {1, 10}, {196, 10}, exitOnly, 0, {}, 27, 4, 2, {93, 169},
                      {{'e', 5}, {'i', 3}, {'m', 1}, {'j', 2}}, {{'%', 26}, {'X', 247}, {'=', 4}}, 2, 7));
    t.push_back(level(22, {30, 40, 36, 34, 30}, 170, {1, 10}, {165, 10}, exitOnly, 0, {}, 22, 4, 2, {107, 141},
                      {{'e', 5}, {'i', 3}, {'m', 4}, {'j', 5}},
                      {{'w', 3}, {'c', 3}, {'%', 36}, {'X', 755}, {'=', 8}}, 0, 0));
    t.push_back(level(23, {30, 36, 36, 34, 44}, 180, {1, 10}, {178, 10}, bossAt, 'x', {166, 10}, 22, 0, 2, {67, 137},
                      {{'i', 5}, {'m', 2}, {'j', 3}}, {{'_', 168}, {'%', 8}, {'X', 50}, {'=', 16}}, 2, 26));
    t.push_back(level(24, {32, 40, 36, 44, 30}, 182, {1, 10}, {176, 10}, exitOnly, 0, {}, 13, 2, 2, {73, 109, 153},
                      {{'m', 1}, {'j', 3}, {'z', 2}}, {{'J', 3}, {'w', 1}, {'%', 20}, {'X', 17}}, 0, 0));
    // Sorted by column, the braziers fall between the gates as 10 before gate 16, then 38 and 58
    // before gate 68, then 112, 122 and 135 before gate 140. Moving a gate or brazier past another
    // changes which gate it belongs to.
    t.back().gates = {16, 68, 140};
    t.back().gateCells = 30;
    t.back().braziers = {10, 38, 58, 112, 122, 135};
    t.push_back(level(25, {30, 36, 38, 40, 44}, 188, {1, 10}, {186, 10}, bossAt, 'a', {174, 10}, 17, 0, 1,
                      {67, 105, 145}, {{'e', 1}, {'i', 3}, {'m', 1}, {'z', 1}},
                      {{'+', 8}, {'>', 36}, {'<', 80}, {'P', 3}, {'%', 48}, {'X', 376}, {'=', 8}}, 0, 0));
    t.push_back(level(26, {32, 40, 36, 40, 36}, 184, {1, 8}, {180, 8}, exitOnly, 0, {}, 14, 2, 2, {73, 109, 149},
                      {{'m', 1}, {'j', 4}, {'z', 1}},
                      {{'~', 20}, {'H', 1}, {'V', 1}, {'Y', 1}, {'%', 16}, {'X', 711}, {'=', 10}}, 3, 20));
    // The sections start at columns 0, 32, 72, 108 and 148, so checkpoints 33, 73, 110 and 149
    // each stand one or two columns into a section.
    t.push_back(level(27, {32, 40, 36, 40, 34}, 182, {1, 10}, {178, 10}, bossAt, 'D', {165, 3}, 11, 0, 3,
                      {33, 73, 110, 149}, {{'e', 2}, {'m', 2}, {'j', 2}, {'z', 1}},
                      {{'_', 72}, {'+', 2}, {'c', 3}, {'J', 1}, {'w', 1}, {'%', 20}, {'X', 64}, {'=', 20}}, 0, 0));
    // With a single gate, both braziers lie to its left and belong to it.
    t.back().gates = {62};
    t.back().gateCells = 10;
    t.back().braziers = {36, 49};
    return t;
}
} // namespace

const std::vector<MapFigures>& MapFiguresTable::all()
{
    // A function-local static is built once, even when threads race to the first call, and is
    // never changed afterwards, so references and pointers into it stay valid.
    static const std::vector<MapFigures> table = make();
    return table;
}

// Gives null for a number outside the table, such as -1 or 28, so callers must test the result
// before using it.
const MapFigures* MapFiguresTable::of(int level)
{
    // The sign is tested before the cast, because -1 as a size_t would become a huge index.
    return level >= 0 && level < int(all().size()) ? &all()[std::size_t(level)] : nullptr;
}
