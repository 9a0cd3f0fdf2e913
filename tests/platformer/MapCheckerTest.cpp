/*
 * Feeds small hand-drawn city maps to MapChecker and compares the fault texts it returns with the
 * expected ones. The tests on the two-section map start from the same clean pair, rowsA and rowsB,
 * write a few cells over a fresh copy and adjust figures() where the change is meant to be legal.
 * checked() passes map and figures on together and returns the list of faults, which a test
 * searches, filters or compares whole. The height test builds a 60-wide level of its own, the
 * chapter test fills in reports without a map, and the last test runs over the stored levels.
 */
#include "platformer/maps/CityLevels.h"
#include "platformer/maps/MapChecker.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cstring>
#include <string>

namespace {

// A small level of two 12-row sections (20 + 20 wide) and its figures.
std::vector<std::string> rowsA()
{
    // Cells are addressed as rows[row][col], while figures and fault texts give (column, row),
    // both from 0. The bottom row has one gap, columns 6 to 8, and the block in columns 16 to 19
    // is two cells high.
    return {
        "....................", "....................", "....................", "....................",
        "....................", "....................", "........o...........", "....................",
        ".....ff.............", "........====....####", ".S..v....C.....k####", "######...###########",
    };
}

std::vector<std::string> rowsB()
{
    // Column c here is column 20 + c of the joined map: the R in column 2 counts as 22, the T in
    // 11 as 31 and the E in 17 as 37.
    return {
        "....................", "....................", "....................", "....................",
        "....................", "....................", "....................", "....................",
        "....................", "............#####...", "..R.....r..T#####E..", "####################",
    };
}

MapFigures figures()
{
    MapFigures f;
    f.level = 0;
    f.widths = {20, 20};
    f.heights = {12, 12};
    f.cols = 40;
    f.start = {1, 10};
    f.exit = {37, 10};
    f.goal = MapFigures::Goal::trap;
    // The T sits on row 10 of column 31; the figure carries -1 in place of a row, and the clean
    // map still passes.
    f.goalCell = {31, -1};
    f.fish = 2;
    f.kittens = 1;
    f.checkpoints = {9};
    f.enemies = {{'v', 1}};
    // Features are counted in cells, not in objects: the one bridge is four '=' cells.
    f.features = {{'o', 1}, {'=', 4}};
    f.trains = {{22, 28}};
    f.trainRow = 10;
    f.gaps = 1;
    f.widest = 3;
    return f;
}

// The order of the two sections matters, since the second is laid to the right of the first and
// its columns go on from 20.
QStringList checked(const std::vector<std::string>& a, const std::vector<std::string>& b,
                    const MapFigures& f = figures())
{
    MapSection first(a.begin(), a.end());
    MapSection second(b.begin(), b.end());
    return MapChecker::check(f, {first, second});
}

TEST(MapChecker, AMapThatMeetsItsFiguresPasses)
{
    EXPECT_EQ(checked(rowsA(), rowsB()), QStringList());
}

TEST(MapChecker, EachFaultIsNamed)
{
    // Each case overwrites a single cell, and its fault text holds joined-map columns, so column 5
    // of section 1 is reported as 25. Section is 0 or 1 here, and rows count from the top.
    const struct {
        const char* what;
        int section;
        int row;
        int col;
        char ch;
        QString fault;
    } cases[] = {
        {"a stray fish", 0, 2, 3, 'f', QStringLiteral("'f': 3, not 2")},
        {"a character outside the legend", 0, 2, 3, 'q', QStringLiteral("character 'q' outside the legend at (3, 2)")},
        {"the start moved", 0, 10, 2, 'S', QStringLiteral("'S': 2 cell(s), wanted one at (1, 10)")},
        {"a second boss", 1, 3, 3, 'B', QStringLiteral("a boss on a level without one")},
        {"a checkpoint in the air", 1, 5, 5, 'C', QStringLiteral("'C' at (25, 5) stands on nothing")},
        {"a second pit", 1, 11, 0, '.', QStringLiteral("bottom row: 2 gap(s), widest 3; wanted 1, widest 3")},
        {"an unlisted enemy", 0, 10, 6, 'p', QStringLiteral("'p': 1, not 0")},
        {"a rail off its row", 1, 9, 12, 'R',
         QStringLiteral("'R' columns [22, 32], not [22]")},
    };
    for (const auto& c : cases) {
        auto a = rowsA();
        auto b = rowsB();
        auto& rows = c.section == 0 ? a : b;
        rows[std::size_t(c.row)][std::size_t(c.col)] = c.ch;
        // Looks for the one fault instead of comparing the list, because one changed cell may
        // break several rules: an extra 'S', for instance, could also matter to more than the
        // start check.
        EXPECT_TRUE(checked(a, b).contains(c.fault)) << c.what << ": " << checked(a, b).join(" | ").toStdString();
    }
}

// Checkpoints turn on in the order set-up reads them, rows first: reaching one
// turns on every one read before it. One read before a checkpoint to its left
// is on before the hero gets there and never becomes the respawn point.
TEST(MapChecker, CheckpointsAreReadFromLeftToRight)
{
    const struct {
        const char* what;
        int row; // a second checkpoint in section B, right of the first (9, 10)
        int col;
        QString fault;
    } cases[] = {
        {"on the floor's row", 10, 18, QString()},
        {"on the block, a row higher", 8, 15, QStringLiteral("'C' at (35, 8) is read before the one at (9, 10) left of it")},
    };
    for (const auto& c : cases) {
        auto b = rowsB();
        b[std::size_t(c.row)][std::size_t(c.col)] = 'C';
        // The figures list the second checkpoint too, so that its presence is no fault and only
        // the reading order can be. On the block, column 15 becomes 35, and row 8 is read before
        // row 10, where the checkpoint at column 9 stands.
        MapFigures f = figures();
        f.checkpoints = {9, 20 + c.col};
        const QStringList faults = checked(rowsA(), b, f);
        // Joining the list makes the comparison cover all of it: an empty expected text means no
        // fault whatsoever, and a second fault would fail the case.
        EXPECT_EQ(faults.join(" | ").toStdString(), c.fault.toStdString()) << c.what;
    }
}

// A column counts as raised when its footing is at least two cells over the floor and no higher
// than row 2. With the floor on row 11, a top on row 10 is too low and one on row 1 too high.
TEST(MapChecker, AQuarterOfTheColumnsHaveGroundToStandOnOffTheFloorLine)
{
    const auto share = [](const std::vector<std::string>& a, const std::vector<std::string>& b) {
        return MapChecker::share({MapSection(a.begin(), a.end()), MapSection(b.begin(), b.end())}).raised;
    };
    // 4 bridge columns (8 to 11), 4 at the end of A (16 to 19) and 5 in B's block (32 to 36) make
    // 13. The cases below write over columns at the left edge, which add nothing yet, so each gain
    // is read straight off this 13.
    ASSERT_EQ(share(rowsA(), rowsB()), 13); // the bridge, a raised end of A, a raised block in B
    const struct {
        const char* what;
        std::vector<std::pair<int, const char*>> rows; // cells written over section A's first columns
        int raised;
    } cases[] = {
        {"a ceiling slab", {{0, "XXXX"}, {1, "XXXX"}, {2, "XXXX"}}, 13},
        {"a step one cell over the floor", {{10, "X"}}, 13},
        {"a ledge on row 9", {{9, "XX"}}, 15},
        {"a ledge on row 2", {{2, "X"}}, 14},
        {"a ledge on row 1", {{1, "X"}}, 13},
        {"a moving platform three cells wide", {{6, "H"}}, 16},
        {"a plank one cell wide", {{6, "~"}}, 14},
    };
    for (const auto& c : cases) {
        auto a = rowsA();
        // Overwrites from column 0 in place and keeps the row 20 wide. One 'H' still adds three
        // columns, 13 to 16, since its platform is wider than its cell.
        for (const auto& [row, cells] : c.rows)
            a[std::size_t(row)].replace(0, std::strlen(cells), cells);
        EXPECT_EQ(share(a, rowsB()), c.raised) << c.what;
    }
    auto flat = rowsB();
    // Without its upper row the block in B is one cell over the floor and its 5 columns drop out:
    // 13 - 5 = 8, under the 10 that a quarter of 40 asks for.
    flat[9] = "....................";
    EXPECT_TRUE(checked(rowsA(), flat).contains(QStringLiteral("ground off the floor in 8 of 40 columns, under a quarter")))
        << checked(rowsA(), flat).join(" | ").toStdString();
}

TEST(MapChecker, SectionShapeAndRowWidths)
{
    // Two shape faults in one section, to show that the wrong row count does not stop the check of
    // row widths. The texts count sections from 1 but rows from 0, so a[3] is "section 1 row 3".
    auto a = rowsA();
    a[3] = a[3].substr(0, 19);
    a.pop_back();
    const QStringList faults = checked(a, rowsB());
    EXPECT_TRUE(faults.contains(QStringLiteral("section 1 has 11 rows, not 12"))) << faults.join(" | ").toStdString();
    EXPECT_TRUE(faults.contains(QStringLiteral("section 1 row 3 is 19 wide, its first row 20")));
}

TEST(MapChecker, GatesNeedABrazierBeforeThem)
{
    auto a = rowsA();
    auto b = rowsB();
    // Both cells lie in column 4 of B, joined column 24, so the figures hold one gate of two
    // cells. With those agreed, the lack of a brazier is what remains to be told.
    b[9][4] = '@';
    b[10][4] = '@';
    MapFigures f = figures();
    f.gates = {24};
    f.gateCells = 2;
    EXPECT_TRUE(checked(a, b, f).contains(QStringLiteral("the gate in column 24 has no brazier before it")));
    // Column 12 is left of the gate at 24 and has floor under it. Map and figures change together
    // here, and the whole list must then be empty.
    a[10][12] = '&';
    f.braziers = {12};
    EXPECT_EQ(checked(a, b, f), QStringList());
}

TEST(MapChecker, ABossArenaMustLieInTheMapOverFloor)
{
    auto a = rowsA();
    a[10][3] = 'B'; // minX 48 - 150 < 0
    MapFigures f = figures();
    f.goal = MapFigures::Goal::boss;
    f.bossChar = 'B';
    f.goalCell = {3, 10};
    auto b = rowsB();
    // Takes out the T, as the goal is now the boss and the figures no longer speak of a trap.
    b[10][11] = '.';
    const QStringList faults = checked(a, b, f);
    // Exactly one fault about the arena, so the same arena is not reported again for another of
    // its edges. Other faults are let through.
    EXPECT_TRUE(faults.filter(QStringLiteral("its arena")).size() == 1) << faults.join(" | ").toStdString();
}

// The play keeps out from under the heads-up display: the status line over
// every column, the chase's countdown from the fish machine (column 31) to
// the exit and a frame either side, the boss's name over its arena and a
// frame either side.
TEST(MapChecker, NothingToGoForLiesUnderTheHeadsUpDisplay)
{
    // Cells are 16 pixels, so the status line covers row 0 and the countdown row 1. Footing is
    // judged by the row its rider stands in: a ledge on row 1 puts the rider in row 0.
    const QString status = QStringLiteral("under the status line (frame pixels 0 ... 15 down)");
    const QString chase = QStringLiteral("under the chase's countdown (frame pixels 16 ... 31 down)");
    // The same ledge on row 2 appears in both sections: its rider stands in row 1, which is clear
    // in section A but under the countdown at columns 22 and 23. The gate cells on rows 1 to 3
    // draw no fault, so they are not taken as footing.
    const struct {
        const char* what;
        int section;
        std::vector<std::pair<int, const char*>> rows; // row, cells written from column 2
        QStringList faults;
    } cases[] = {
        {"a fish in the top row", 0, {{0, "f"}}, {QStringLiteral("'f' at (2, 0) ") + status}},
        {"a ledge whose rider stands in the top row",
         0,
         {{1, "XX"}},
         {QStringLiteral("footing at (2, 1) ") + status, QStringLiteral("footing at (3, 1) ") + status}},
        {"a ledge one lower, clear of the status line", 0, {{2, "XX"}}, {}},
        {"the same ledge where the chase runs",
         1,
         {{2, "XX"}},
         {QStringLiteral("footing at (22, 2) ") + chase, QStringLiteral("footing at (23, 2) ") + chase}},
        {"a hook point where the chase runs", 1, {{1, "o"}}, {QStringLiteral("'o' at (22, 1) ") + chase}},
        {"a lift whose travel lifts its rider into the top row",
         0,
         {{3, "V"}},
         {QStringLiteral("the platform 'V' at (2, 3) ") + status}},
        {"a lift two rows lower", 0, {{5, "V"}}, {}},
        {"a frozen gate up to the top", 0, {{1, "@"}, {2, "@"}, {3, "@"}}, {}},
    };
    for (const auto& c : cases) {
        auto a = rowsA();
        auto b = rowsB();
        auto& rows = c.section == 0 ? a : b;
        for (const auto& [row, cells] : c.rows)
            rows[std::size_t(row)].replace(2, std::strlen(cells), cells);
        // The extra cells also upset counts such as the number of fish; the filter leaves those
        // faults out, so that the rest can be compared whole.
        const QStringList faults = checked(a, b).filter(QStringLiteral(" under "));
        EXPECT_EQ(faults, c.faults) << c.what << ": " << faults.join(" | ").toStdString();
    }
    // A boss's name covers its arena and a frame either side.
    MapFigures f = figures();
    f.goal = MapFigures::Goal::boss;
    f.bossChar = 'B';
    // The boss stands in the block of section B, column 14 + 20 = 34, in place of the trap removed
    // below.
    f.goalCell = {34, 10};
    auto a = rowsA();
    auto b = rowsB();
    b[10][11] = '.';
    b[10][14] = 'B';
    // Column 5 is 29 columns left of the boss, in the other section, and is reached only because
    // the name counts a frame beyond the arena.
    a[1][5] = 'k';
    EXPECT_TRUE(checked(a, b, f).contains(
        QStringLiteral("'k' at (5, 1) under the boss's name (frame pixels 16 ... 31 down)")))
        << checked(a, b, f).join(" | ").toStdString();
}

// A walked level 60 cells wide held to the height bars: a floor, the start
// and the exit, and what each case writes over it.
TEST(MapChecker, AWalkedLevelIsHeldToTheHeightBars)
{
    // The other figures keep their defaults and may not fit this bare map; the filter on the fault
    // texts below drops what that brings up.
    MapFigures f;
    f.widths = {60};
    f.heights = {12};
    f.cols = 60;
    f.start = {1, 10};
    f.exit = {58, 10};
    f.heightBars = true;
    const QString low = QStringLiteral("footing at most %1 cells over the floor (row 11), under 5");
    // An eighth of 60 columns is 7.5, so 8 columns are needed. The stair that passes has 11:
    // columns 7 to 10 at three cells up and 10 to 17 at five, with column 10 shared.
    const QString few = QStringLiteral("footing 3 or more cells up in %1 of 60 columns, under 1/8");
    // Each bar fails apart from the others where it can. The mounds break up the flat stretch but
    // are only two cells up; the ledge four up has columns enough but not the height; the short
    // one reaches five with just 4 columns.
    const struct {
        const char* what;
        std::vector<std::pair<int, const char*>> rows; // row, cells written from column 4
        QStringList faults;
    } cases[] = {
        {"a flat floor",
         {},
         {low.arg(0), few.arg(0),
          QStringLiteral("columns 0 ... 59 flat (nothing 2 or more cells up), over 50")}},
        {"mounds two cells up every few columns",
         {{9, "##....##....##....##....##....##....##....##....##"}},
         {low.arg(2), few.arg(0)}},
        {"a stair to a ledge five up", {{9, "###"}, {8, "...####"}, {6, "......########"}}, {}},
        {"the ledge four up", {{9, "###"}, {8, "...####"}, {7, "......########"}}, {low.arg(4)}},
        {"the ledge too short", {{9, "###"}, {8, "...##"}, {6, "......##"}}, {few.arg(4)}},
    };
    for (const auto& c : cases) {
        // Every case gets a new map, as the cells written by one would otherwise raise the next.
        std::vector<std::string> rows(12, std::string(60, '.'));
        rows[10][1] = 'S';
        rows[10][58] = 'E';
        rows[11] = std::string(60, '#');
        for (const auto& [row, cells] : c.rows)
            rows[std::size_t(row)].replace(4, std::strlen(cells), cells);
        const QStringList faults = MapChecker::check(f, {MapSection(rows.begin(), rows.end())})
                                       .filter(QRegularExpression(QStringLiteral("footing|flat")));
        EXPECT_EQ(faults, c.faults) << c.what << ": " << faults.join(" | ").toStdString();
    }
}

// Each chapter needs one level with an upper route.
TEST(MapChecker, EachChapterHasALevelWithASecondWay)
{
    // Builds reports for seven levels in a row, with a fish over a high footing in level upperAt
    // alone. An upperAt of -1 matches no level and leaves the chapter without an upper route.
    const auto chapter = [](int first, int upperAt) {
        std::vector<MapReport> reports(7);
        for (int i = 0; i < 7; ++i) {
            reports[std::size_t(i)].level = first + i;
            if (first + i == upperAt)
                reports[std::size_t(i)].heights.upperPrizes.push_back({'f', {10, 4}, 6});
        }
        return reports;
    };
    EXPECT_EQ(MapChecker::checkSecondWays(chapter(7, 9)), QStringList());
    EXPECT_EQ(
        MapChecker::checkSecondWays(chapter(7, -1)),
        QStringList{QStringLiteral("levels 7 ... 13: no level with an upper route (a fish or kitten that "
                                   "only a footing 5 or more cells up reaches)")});
    // Six of the seven levels are not enough to judge: the one left out could be the one with the
    // upper route.
    auto part = chapter(14, -1);
    part.pop_back();
    EXPECT_EQ(MapChecker::checkSecondWays(part), QStringList()) << "a chapter not all checked";
}

TEST(MapChecker, EveryStoredLevelMeetsItsFiguresOrIsMissing)
{
    for (int level = 0; level < CityLevels::count; ++level) {
        const MapReport report = MapChecker::checkLevel(level);
        EXPECT_TRUE(report.missing || report.passed()) << level << ": " << report.faults.join(" | ").toStdString();
        // Stops the test before the table entry is read through below. The sum of the section
        // widths must give cols, or joined columns in the figures would not fit the map.
        ASSERT_NE(MapFiguresTable::of(level), nullptr);
        int width = 0;
        for (const int w : MapFiguresTable::of(level)->widths)
            width += w;
        EXPECT_EQ(width, MapFiguresTable::of(level)->cols) << level;
    }
}

} // namespace
