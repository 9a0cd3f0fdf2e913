/*
 * Compares a level's drawn map with the figures written down for it and with rules that hold
 * whatever the figures say, and returns the differences as lines of text. The raw sections are
 * measured first; they are then read into one grid, which the other checks share. Each check
 * appends to the same list and none stops the rest, so one slip in a map can show up as several
 * faults. A level's report also keeps its measured heights, from which a last pass over many
 * reports judges whole chapters.
 */
#include "platformer/maps/MapChecker.h"

#include "platformer/game/CityChapters.h"
#include "platformer/game/CityGame.h"
#include "platformer/game/CityHud.h"
#include "platformer/maps/CityLevels.h"
#include "platformer/maps/MapGates.h"
#include "platformer/maps/MapGrid.h"
#include "platformer/maps/MapLegend.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>

namespace {
using MapLegend::Role;

QString quoted(char ch)
{
    return QStringLiteral("'%1'").arg(QLatin1Char(ch));
}

// Column first, then row, both counted from 0 at the map's top left.
QString at(const MapCell& cell)
{
    return QStringLiteral("(%1, %2)").arg(cell.col).arg(cell.row);
}

// Columns 3, 17 and 42 come out as "[3, 17, 42]", no columns as "[]".
QString list(const std::vector<int>& values)
{
    QStringList out;
    for (const int v : values)
        out << QString::number(v);
    return QLatin1Char('[') + out.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Works on the sections as written, before they are joined, so that a fault can name the section
// and row to mend. Sections are numbered from 1 in the messages, rows from 0.
void checkSections(const MapFigures& f, const MapSections& sections, QStringList& faults)
{
    if (int(sections.size()) != f.sectionCount())
        faults << QStringLiteral("%1 sections, not %2").arg(sections.size()).arg(f.sectionCount());
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const MapSection& section = sections[s];
        const int width = section.empty() ? 0 : int(section.front().size());
        const QString name = QStringLiteral("section %1").arg(s + 1);
        // A section beyond the listed heights has no figure to meet; the wrong section count is
        // already reported above. Its rows must still agree with each other in width.
        if (s < f.heights.size() && int(section.size()) != f.heights[s])
            faults << QStringLiteral("%1 has %2 rows, not %3").arg(name).arg(section.size()).arg(f.heights[s]);
        if (s < f.widths.size() && width != f.widths[s])
            faults << QStringLiteral("%1 is %2 wide, not %3").arg(name).arg(width).arg(f.widths[s]);
        for (std::size_t r = 0; r < section.size(); ++r)
            if (int(section[r].size()) != width)
                faults << QStringLiteral("%1 row %2 is %3 wide, its first row %4")
                              .arg(name)
                              .arg(r)
                              .arg(section[r].size())
                              .arg(width);
    }
}

// Wants the character exactly once and in exactly that cell. The size is tested first, so front()
// is not reached on an empty list.
void checkPlace(const MapGrid& map, char ch, const MapCell& where, QStringList& faults)
{
    const auto& cells = map.cells.value(ch);
    if (cells.size() != 1 || cells.front() != where)
        faults << QStringLiteral("%1: %2 cell(s), wanted one at %3").arg(quoted(ch)).arg(cells.size()).arg(at(where));
}

// A level's goal decides which goal characters may be drawn: the trap only on a trap level, a boss
// only on a boss level.
void checkGoal(const MapFigures& f, const MapGrid& map, QStringList& faults)
{
    // Counted over every kind of boss, so two different boss characters are caught as well as one
    // drawn twice.
    int bosses = 0;
    for (const auto& spawn : MapLegend::bosses())
        bosses += map.count(spawn.ch);
    if (bosses > 1)
        faults << QStringLiteral("%1 boss characters, one at most").arg(bosses);
    const auto traps = map.cells.value('T');
    // Only the trap's column is compared here. Its row is left to the footing check, which wants
    // something to stand on under it.
    if (f.goal == MapFigures::Goal::trap) {
        if (traps.size() != 1 || traps.front().col != f.goalCell.col)
            faults << QStringLiteral("'T': %1 cell(s), wanted one in column %2").arg(traps.size()).arg(f.goalCell.col);
    } else if (!traps.empty()) {
        faults << QStringLiteral("'T' on a level without a fish machine");
    }
    if (f.goal == MapFigures::Goal::boss)
        checkPlace(map, f.bossChar, f.goalCell, faults);
    else if (bosses > 0)
        faults << QStringLiteral("a boss on a level without one");
}

// Walks the legend rather than the figures, so a character drawn by mistake is found even where
// the figures do not mention it.
void checkCounts(const MapFigures& f, const MapGrid& map, QStringList& faults)
{
    QHash<char, int> wanted{{'f', f.fish}, {'$', f.iceFish}, {'k', f.kittens}, {'@', f.gateCells}};
    // Enemies and features go into the same table as the fish and kittens; a character listed in
    // both takes the later figure, the feature's.
    for (const auto& [ch, n] : f.enemies)
        wanted[ch] = n;
    for (const auto& [ch, n] : f.features)
        wanted[ch] = n;
    // Every legend character with no figure of its own must be absent.
    for (const MapLegend::Entry& entry : MapLegend::entries()) {
        const char ch = entry.ch;
        // These are left out because a count would say too little: the other checks compare their
        // cells or columns. Plain '#' ground has no count at all.
        if (ch == '#' || entry.role == Role::spawn || entry.role == Role::exit || entry.role == Role::trap
            || entry.role == Role::boss || entry.role == Role::checkpoint || entry.role == Role::railStart
            || entry.role == Role::railEnd || entry.role == Role::brazier)
            continue;
        // With no figure the wanted count is 0, so a single stray enemy gives "1, not 0".
        const int n = wanted.value(ch, 0);
        if (map.count(ch) != n)
            faults << QStringLiteral("%1: %2, not %3").arg(quoted(ch)).arg(map.count(ch)).arg(n);
    }
}

// Compares where things stand along the level, not just how many there are. Gates are not read
// from the map's characters but built from its tiles and braziers.
void checkColumns(const MapFigures& f, const MapGrid& map, QStringList& faults)
{
    const auto compare = [&faults](const QString& what, const std::vector<int>& got, const std::vector<int>& want) {
        // Vectors are equal only with the same length and order, so a missing, extra or repeated
        // column is a fault.
        if (got != want)
            faults << QStringLiteral("%1 columns %2, not %3").arg(what, list(got), list(want));
    };
    // Sorted in a copy, so the figures may list checkpoints in any order. The train and gate
    // columns below are compared as listed, and their order counts.
    std::vector<int> checkpoints = f.checkpoints;
    std::ranges::sort(checkpoints);
    compare(QStringLiteral("'C'"), map.columns('C'), checkpoints);
    std::vector<int> starts;
    std::vector<int> ends;
    for (const auto& [from, to] : f.trains) {
        starts.push_back(from);
        ends.push_back(to);
    }
    compare(QStringLiteral("'R'"), map.columns('R'), starts);
    compare(QStringLiteral("'r'"), map.columns('r'), ends);
    // The comparisons above see columns alone, so a rail end drawn a row too high would pass them.
    // All the trains of a level share one rail row.
    for (const char ch : {'R', 'r'})
        for (const MapCell& cell : map.cells.value(ch))
            if (cell.row != f.trainRow)
                faults << QStringLiteral("%1 at %2 off the rail row %3").arg(quoted(ch), at(cell)).arg(f.trainRow);
    std::vector<int> braziers = f.braziers;
    std::ranges::sort(braziers);
    compare(QStringLiteral("'&'"), map.columns('&'), braziers);

    // Unlit braziers made from the map's cells, enough for building the gates. Column 5, row 12
    // gives left edge 80 and floor 208, the bottom of its cell.
    std::vector<Brazier> lit;
    for (const MapCell& cell : map.cells.value('&'))
        lit.push_back({16.0 * cell.col, 16.0 * cell.row + 16, 0, false});
    // Put in order from left to right before the gates are built, since a gate refers to its
    // braziers by a range of indexes, lo to hi.
    std::ranges::stable_sort(lit, {}, &Brazier::x);
    const std::vector<Gate> gates = MapGates::build(map.tiles, map.cols, map.rowCount(), lit);
    std::vector<int> gateColumns;
    for (const Gate& gate : gates) {
        gateColumns.push_back(int(gate.x) / 16);
        // lo above hi is an empty range: no brazier belongs to this gate, so nothing could open
        // it.
        if (gate.lo > gate.hi)
            faults << QStringLiteral("the gate in column %1 has no brazier before it").arg(int(gate.x) / 16);
    }
    compare(QStringLiteral("gate"), gateColumns, f.gates);
}

// Set-up makes the checkpoints in reading order, rows first, and reaching one
// turns on every one made before it: one read before a checkpoint to its left
// is on before the hero gets there, and never becomes the respawn point.
void checkCheckpointOrder(const MapGrid& map, QStringList& faults)
{
    std::vector<MapCell> read = map.cells.value('C');
    std::ranges::sort(read, {}, [](const MapCell& cell) { return std::pair{cell.row, cell.col}; });
    // With checkpoints at (40, 5) and (20, 12), the one in row 5 is read first though it lies
    // further right, and the pair is reported. Two in the same column are no fault.
    for (std::size_t i = 0; i < read.size(); ++i)
        for (std::size_t j = i + 1; j < read.size(); ++j)
            if (read[j].col < read[i].col)
                faults << QStringLiteral("'C' at %1 is read before the one at %2 left of it").arg(at(read[i]), at(read[j]));
}

// Measures the pits: runs of columns whose bottom cell is not solid. Open columns 10 to 12 and 30
// to 31 make 2 gaps, the widest 3.
void checkGaps(const MapFigures& f, const MapGrid& map, QStringList& faults)
{
    constexpr int bottom = 14;
    int gaps = 0;
    int widest = 0;
    int run = 0;
    // Goes one step past the last column, so that a gap reaching the map's right edge is closed
    // and counted too.
    for (int c = 0; c <= map.cols; ++c) {
        if (c < map.cols && !MapLegend::isSolid(map.tile(c, bottom))) {
            ++run;
            continue;
        }
        if (run > 0) {
            ++gaps;
            widest = std::max(widest, run);
        }
        run = 0;
    }
    if (gaps != f.gaps || widest != f.widest)
        faults << QStringLiteral("bottom row: %1 gap(s), widest %2; wanted %3, widest %4")
                      .arg(gaps)
                      .arg(widest)
                      .arg(f.gaps)
                      .arg(f.widest);
}

// Looks at the one cell directly below each thing that stands: a solid or one-way tile will do,
// while a gap of even one cell is a fault.
void checkFooting(const MapFigures& f, const MapGrid& map, QStringList& faults)
{
    // In a flying level nothing needs ground under it.
    if (f.flying)
        return;
    std::vector<char> standing{'S', 'E', 'T', 'C', 'k'};
    // The legend says which enemies walk, so a new walking enemy is checked without a change here.
    for (const auto& spawn : MapLegend::enemies())
        if (spawn.walks)
            standing.push_back(spawn.ch);
    for (const char ch : standing) {
        for (const MapCell& cell : map.cells.value(ch)) {
            const std::uint8_t below = map.tile(cell.col, cell.row + 1);
            if (!MapLegend::isSolid(below) && !MapLegend::isOneWay(below))
                faults << QStringLiteral("%1 at %2 stands on nothing").arg(quoted(ch), at(cell));
        }
    }
}

// Columns where the hero can stand off the floor line: a solid or one-way cell
// of rows 2-9 with no solid cell over it, or a moving platform starting there.
std::vector<bool> raisedColumns(const MapGrid& map)
{
    constexpr int top = 2;
    constexpr int bottom = 9;
    std::vector<bool> raised(std::size_t(map.cols), false);
    for (int c = 0; c < map.cols; ++c)
        for (int r = top; r <= bottom; ++r) {
            const std::uint8_t tile = map.tile(c, r);
            // Only a solid cell overhead spoils the footing; a one-way tile there does not.
            if ((MapLegend::isSolid(tile) || MapLegend::isOneWay(tile)) && !MapLegend::isSolid(map.tile(c, r - 1)))
                raised[std::size_t(c)] = true;
        }
    for (const auto& spawn : MapLegend::platforms())
        for (const MapCell& cell : map.cells.value(spawn.ch)) {
            if (cell.row < top || cell.row > bottom)
                continue;
            // Rounded up, so a platform 40 pixels wide covers 3 columns. The loop stops at the
            // map's edge, where the vector ends. Only the place it starts from counts, not its
            // travel.
            const int span = int(std::ceil(spawn.w / 16));
            for (int c = cell.col; c < std::min(cell.col + span, map.cols); ++c)
                raised[std::size_t(c)] = true;
        }
    return raised;
}

MapShare shareOf(const MapGrid& map)
{
    const std::vector<bool> raised = raisedColumns(map);
    return {int(std::ranges::count(raised, true)), map.cols};
}

void checkShape(const MapGrid& map, QStringList& faults)
{
    const MapShare share = shareOf(map);
    // Multiplied out to stay in whole numbers: 25 raised columns of 100 pass, 24 do not (96 <
    // 100).
    if (share.cols > 0 && share.raised * 4 < share.cols)
        faults << QStringLiteral("ground off the floor in %1 of %2 columns, under a quarter")
                      .arg(share.raised)
                      .arg(share.cols);
}

// Three separate demands on the height of the footing: a peak somewhere, enough columns well off
// the floor, and no long flat stretch. A map can meet one and still fail another.
void checkHeights(const MapFigures& f, const MapHeights& heights, QStringList& faults)
{
    using namespace HeightBars;
    // Levels whose figures switch the bars off are not held to them.
    if (!f.heightBars)
        return;
    const ColumnHeights& h = heights.highest;
    if (h.top() < high)
        faults << QStringLiteral("footing at most %1 cells over the floor (row %2), under %3")
                      .arg(h.top())
                      .arg(heights.floorRow)
                      .arg(high);
    const int cols = int(h.cells.size());
    // The share is a divisor: a value of 4 would ask for a quarter of the columns. Exactly that
    // share passes.
    if (h.columnsAtLeast(lifted) * liftedShare < cols)
        faults << QStringLiteral("footing %1 or more cells up in %2 of %3 columns, under 1/%4")
                      .arg(lifted)
                      .arg(h.columnsAtLeast(lifted))
                      .arg(cols)
                      .arg(liftedShare);
    // A stretch of exactly flatColumns still passes. The last column named is from + length - 1,
    // so 10 columns from 20 read as 20 ... 29.
    if (const ColumnHeights::Stretch flat = h.longestBelow(raised); flat.length > flatColumns)
        faults << QStringLiteral("columns %1 ... %2 flat (nothing %3 or more cells up), over %4")
                      .arg(flat.from)
                      .arg(flat.from + flat.length - 1)
                      .arg(raised)
                      .arg(flatColumns);
}

// The boss's width in pixels, 4 cells or 3. An arena's limits are for the boss's left edge, so its
// right end is maxX plus this width.
int bossWidth(const MapLegend::BossSpawn& spawn)
{
    return spawn.kind == 2 || spawn.kind == 5 ? 64 : 48;
}

// The arena is measured from the cell where the boss is drawn. From column 100 with offsets -80
// and 80 and a width of 48, it runs from 1520 to 1728 pixels.
void checkArenas(const MapGrid& map, QStringList& faults)
{
    const int rows = map.rowCount();
    for (const auto& spawn : MapLegend::bosses()) {
        for (const MapCell& cell : map.cells.value(spawn.ch)) {
            const double minX = 16.0 * cell.col + spawn.minDx;
            const double maxX = 16.0 * cell.col + spawn.maxDx;
            const int width = bossWidth(spawn);
            if (minX < 0 || maxX + width > 16.0 * map.cols) {
                faults << QStringLiteral("%1 at %2: its arena %3 ... %4 leaves the map")
                              .arg(quoted(spawn.ch), at(cell))
                              .arg(minX)
                              .arg(maxX + width);
                // The floor search below would look up columns outside the map, so an arena that
                // leaves it goes no further.
                continue;
            }
            if (spawn.kind == 4 || spawn.kind == 5)
                continue; // the cloud bosses fly
            // A boss with a fixed height does not take it from its cell, so the search for floor
            // starts at row 3 instead of just under the character.
            const int fromRow = spawn.fixedY ? 3 : cell.row + 1;
            // The last pixel covered is one before the right end: an arena ending at 1728 needs
            // floor up to column 107, not 108.
            for (int c = int(minX) / 16; c <= int(maxX + width - 1) / 16; ++c) {
                bool floor = false;
                for (int r = fromRow; r < rows && !floor; ++r)
                    floor = MapLegend::isSolid(map.tile(c, r));
                if (!floor) {
                    faults << QStringLiteral("%1 at %2: no floor under its arena in column %3")
                                  .arg(quoted(spawn.ch), at(cell))
                                  .arg(c);
                    // One fault for each arena is enough; the columns after it would mostly repeat
                    // it.
                    break;
                }
            }
        }
    }
}

// The columns a band of the heads-up display stands over: the whole map for
// the status line; for the boss's name and the chase's countdown, every
// column a frame can show while the hero is in the arena or on the run from
// the fish machine to the exit.
std::vector<std::pair<int, int>> bandColumns(const CityHud::Band& band, const MapGrid& map)
{
    using CityHud::Shows;
    const int frame = CityGame::frameW / 16;
    // Widened by a whole frame on both sides, then cut to the map. With a frame of 30 columns, 95
    // ... 108 in a map of 120 becomes 65 ... 119.
    const auto around = [&](int from, int to) {
        return std::pair{std::max(from - frame, 0), std::min(to + frame, map.cols - 1)};
    };
    std::vector<std::pair<int, int>> spans;
    switch (band.shows) {
    case Shows::always:
        spans.emplace_back(0, map.cols - 1);
        break;
    case Shows::bossFight:
        for (const auto& spawn : MapLegend::bosses())
            for (const MapCell& cell : map.cells.value(spawn.ch)) {
                // Rounded down with floor, not by a cast: an arena that leaves the map on the left
                // has a negative start here, and a cast would round it towards 0.
                spans.push_back(
                    around(int(std::floor((16.0 * cell.col + spawn.minDx) / 16)),
                           int(std::floor((16.0 * cell.col + spawn.maxDx + bossWidth(spawn)) / 16))));
            }
        break;
    case Shows::chase:
        // A map without a trap or without an exit gives no spans, so this band is then compared
        // with nothing.
        for (const MapCell& trap : map.cells.value('T'))
            for (const MapCell& exit : map.cells.value('E'))
                spans.push_back(around(trap.col, exit.col));
        break;
    }
    return spans;
}

// Nothing the player goes for lies under a band of the heads-up display that
// stays on the screen: no footing whose rider stands in it (a cell's top, or
// a moving platform's top at the highest of its travel), no fish, kitten or
// hook point. A frozen gate's top is no footing: a gate rises to the map's
// top so that no one passes over it.
void checkClearOfHud(const MapGrid& map, QStringList& faults)
{
    // Each thing is reduced to a column and a strip 16 pixels high. Map heights are compared with
    // the frame's directly, which holds only while the frame's top is the map's top.
    struct Thing {
        QString what;
        MapCell cell;
        double top; // frame pixels, its extent down to 16 more
    };
    std::vector<Thing> things;
    for (int c = 0; c < map.cols; ++c)
        for (int r = 1; r < map.rowCount(); ++r) {
            const std::uint8_t tile = map.tile(c, r);
            // The strip is the cell above the footing, where the rider's body is: footing in row 3
            // occupies 32 to 48. Row 0 is left out, having no cell above it.
            if ((MapLegend::isSolid(tile) || MapLegend::isOneWay(tile)) && tile != MapLegend::Tile::gate &&
                !MapLegend::isSolid(map.tile(c, r - 1)))
                things.push_back({QStringLiteral("footing"), {c, r}, 16.0 * (r - 1)});
        }
    // Taken at the top of its travel, less 16 for the rider. A lift in row 6 with no offset gives
    // 96 - 40 - 16 = 40.
    for (const auto& spawn : MapLegend::platforms())
        for (const MapCell& cell : map.cells.value(spawn.ch))
            things.push_back({QStringLiteral("the platform %1").arg(quoted(spawn.ch)), cell,
                              16.0 * cell.row + spawn.dy - Plat::rise(spawn.kind) - 16});
    for (const char ch : {'f', '$', 'k', 'o'})
        for (const MapCell& cell : map.cells.value(ch))
            things.push_back({quoted(ch), cell, 16.0 * cell.row});
    // Strips that merely touch do not clash: a band ending at 32 leaves a thing starting at 32
    // alone. A thing under two bands is reported for each.
    for (const CityHud::Band& band : CityHud::bands)
        for (const auto& [from, to] : bandColumns(band, map))
            for (const Thing& thing : things)
                if (thing.cell.col >= from && thing.cell.col <= to && thing.top < band.bottom &&
                    thing.top + 16 > band.top)
                    faults << QStringLiteral("%1 at %2 under %3 (frame pixels %4 ... %5 down)")
                                  .arg(thing.what, at(thing.cell), QLatin1String(band.what))
                                  .arg(band.top)
                                  .arg(band.bottom - 1);
}
} // namespace

// The sections are checked before they are read into the grid, because the grid joins them and a
// fault could no longer be traced to its section.
QStringList MapChecker::check(const MapFigures& f, const MapSections& sections)
{
    QStringList faults;
    checkSections(f, sections, faults);
    const MapGrid map = MapGrid::read(sections);
    for (const auto& [ch, cell] : map.strangers)
        faults << QStringLiteral("character %1 outside the legend at %2").arg(quoted(ch), at(cell));
    if (map.cols != f.cols)
        faults << QStringLiteral("%1 columns, not %2").arg(map.cols).arg(f.cols);
    checkPlace(map, 'S', f.start, faults);
    checkPlace(map, 'E', f.exit, faults);
    // A rule for all levels, apart from the figures: if map and figures agree on a wrong column,
    // this still reports it.
    for (const MapCell& cell : map.cells.value('S'))
        if (cell.col != 1 && cell.col != 3)
            faults << QStringLiteral("'S' at %1: not in column 1 or 3").arg(at(cell));
    // In a map of 200 columns the exit must lie in columns 186 to 199.
    for (const MapCell& cell : map.cells.value('E'))
        if (cell.col < map.cols - 14)
            faults << QStringLiteral("'E' at %1: not in the last 14 columns").arg(at(cell));
    checkGoal(f, map, faults);
    checkCounts(f, map, faults);
    checkColumns(f, map, faults);
    checkCheckpointOrder(map, faults);
    checkGaps(f, map, faults);
    checkFooting(f, map, faults);
    checkArenas(map, faults);
    checkClearOfHud(map, faults);
    checkShape(map, faults);
    checkHeights(f, MapHeights::measure(map, f.flying), faults);
    return faults;
}

MapShare MapChecker::share(const MapSections& sections)
{
    return shareOf(MapGrid::read(sections));
}

// Gathers all that is known of one level. A number without figures is a fault, while a level with
// figures but no sections is only marked missing and gets no faults.
MapReport MapChecker::checkLevel(int level)
{
    MapReport report;
    report.level = level;
    const MapFigures* figures = MapFiguresTable::of(level);
    const MapSections& sections = CityLevels::sections(level);
    if (!figures) {
        report.faults << QStringLiteral("no such level");
        return report;
    }
    report.missing = sections.empty();
    // Without sections the share and heights stay at their defaults, so a reader of the report
    // must look at missing first.
    if (!report.missing) {
        report.faults = check(*figures, sections);
        report.share = share(sections);
        report.heights = MapHeights::measure(MapGrid::read(sections), figures->flying);
    }
    return report;
}

// Needs reports from checkLevel, as it relies on their heights. Each level should be given once,
// since reports are counted, not distinct levels.
QStringList MapChecker::checkSecondWays(const std::vector<MapReport>& levels)
{
    constexpr int per = CityChapters::levelsPerChapter;
    std::array<bool, CityChapters::count> upper{};
    std::array<int, CityChapters::count> seen{};
    for (const MapReport& report : levels) {
        // Also keeps the chapter number below within the arrays.
        if (report.missing || report.level < 0 || report.level >= per * CityChapters::count)
            continue;
        const std::size_t chapter = std::size_t(report.level / per);
        ++seen[chapter];
        // One level with an upper prize is enough for its whole chapter.
        upper[chapter] = upper[chapter] || !report.heights.upperPrizes.empty();
    }
    QStringList faults;
    for (std::size_t chapter = 0; chapter < upper.size(); ++chapter)
        if (seen[chapter] == per && !upper[chapter])
            faults << QStringLiteral(
                          "levels %1 ... %2: no level with an upper route (a fish or kitten that only "
                          "a footing %3 or more cells up reaches)")
                          .arg(int(chapter) * per)
                          .arg(int(chapter) * per + per - 1)
                          .arg(HeightBars::high);
    return faults;
}
