// Plays a level headless from a key script with a fixed seed and prints
// what happened:
//   city-sim (--level N | --file F [--level N]) --seed S --script keys.txt [--trace]
//   city-sim --runs DIR [--seeds N]
//   city-sim --hud DIR [--level N]
//   city-sim (--level N | --file F [--level N]) --script keys.txt --stretches W
// The script format is KeyScript's. Events (landings, deaths, pick-ups,
// checkpoints, the finish) are always printed; --trace adds the hero's state
// every tick. --runs replays every level's stored run DIR/NN.keys with seeds
// 1 to N (1 alone by default): a run proves its level for any seed, the
// bosses' chance included. It prints a line for every seed of every level
// (how it ended, time, pick-ups, deaths, score, rank, medal) and then the
// levels' heights, the map's beside the run's (MapHeights, RunHeights, from
// seed 1's play). A level fails when its run is missing, ends otherwise than
// it expects, leaves a fish, a kitten or a checkpoint behind or stops short
// of the finish without its script naming it ("not reached: ..."), puts the
// hero inside a solid cell, or on any seed finishes without gold, or, on
// seed 1, leaves the hero undrawn (RunCheck);
// and a walked level held to the height bars fails when its run never
// stands HeightBars::high cells up, stands HeightBars::lifted cells up in
// fewer than an eighth of the columns, or, on a climbing level, rises less
// than HeightBars::climb. --stretches W prints, for every W columns, the
// highest footing of the map and of seed 1's run, and how many columns of
// each stand HeightBars::high or more cells up: where a level climbs.
// --hud lays out the texts of every stored run at 1512x982 and 1280x800
// on every tick (HudCheck), the comic pages too, and fails when their counts
// pass the limits a player may meet.
#include "HudCheck.h"
#include "KeyScript.h"
#include "MapFile.h"
#include "RunCheck.h"
#include "RunHeights.h"
#include "SheetCats.h"
#include "SimRun.h"

#include "games/kinds/GameKind.h"
#include "platformer/maps/MapChecker.h"

#include <QDir>
#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>

namespace {
void printReplay(int level, quint64 seed, const RunCheck& r)
{
    // A run that stops at the locked exit shows what finishing there would
    // give, marked with '*'.
    std::printf("%2d  seed %2llu  %-8s %6.2f s  fish %3d/%-3d kittens %d/%d  checkpoints %d/%d  deaths %d  "
                "score %4d%s  %s  %s%s\n",
                level, qulonglong(seed), qPrintable(r.end), r.time, r.fishGot, r.totalFish, r.kittensGot,
                r.kittens, r.checkpointsOn, r.checkpoints, r.deaths, r.score, r.finished ? "" : "*",
                qPrintable(r.rank), r.medals == 0 ? "-" : qPrintable(GameKinds::medalNames()[r.medals - 1]),
                r.faults.isEmpty()
                    ? ""
                    : qPrintable(QStringLiteral("  FAIL ") + r.faults.join(QStringLiteral("; "))));
}

QString percent(int part, int whole)
{
    return QStringLiteral("%1 %").arg(qRound(100.0 * part / std::max(whole, 1)), 3);
}

// The level's heights, the map's beside its run's, and what falls short of
// the bars; returns whether it holds.
bool checkHeights(int level, const MapReport& map, const RunHeights& run)
{
    using namespace HeightBars;
    const MapFigures* figures = MapFiguresTable::of(level);
    const ColumnHeights& m = map.heights.highest;
    const int cols = int(m.cells.size());
    QStringList faults;
    const bool held = figures && figures->heightBars;
    if (held && run.stood.top() < high)
        faults
            << QStringLiteral("the run stands at most %1 cells up, under %2").arg(run.stood.top()).arg(high);
    if (held && run.stood.columnsAtLeast(lifted) * liftedShare < cols)
        faults << QStringLiteral("the run stands %1 or more cells up in %2 of %3 columns, under 1/%4")
                      .arg(lifted)
                      .arg(run.stood.columnsAtLeast(lifted))
                      .arg(cols)
                      .arg(liftedShare);
    if (held && figures->climbs && run.rise() < climb)
        faults << QStringLiteral("the run rises %1 cells, under %2").arg(run.rise()).arg(climb);
    int upperTaken = 0;
    for (const MapHeights::Prize& prize : map.heights.upperPrizes)
        upperTaken += run.stoodNear(prize.cell.col, 3, high) ? 1 : 0;
    const QString kind = !figures                 ? QString()
                         : figures->flying        ? QStringLiteral("flown")
                         : !figures->heightBars   ? QStringLiteral("own floor")
                         : figures->climbs        ? QStringLiteral("climb")
                                                  : QStringLiteral("walked");
    std::printf("%2d  %-9s  row %2d   %2d  %s  %3d   %2d  %s  %3d  %4d   %s%s\n", level, qPrintable(kind),
                map.heights.floorRow, m.top(), qPrintable(percent(m.columnsAtLeast(lifted), cols)),
                m.longestBelow(raised).length, run.stood.top(),
                qPrintable(percent(run.stood.columnsAtLeast(lifted), cols)),
                run.stood.longestBelow(raised).length, run.rise(),
                map.heights.upperPrizes.empty() ? "-"
                                                : qPrintable(QStringLiteral("%1 prizes, %2 by the run")
                                                                 .arg(map.heights.upperPrizes.size())
                                                                 .arg(upperTaken)),
                faults.isEmpty() ? ""
                                 : qPrintable(QStringLiteral("  FAIL ") + faults.join(QStringLiteral("; "))));
    return faults.isEmpty();
}

// The map's and the run's highest footing per `width` columns.
void printStretches(const MapChoice& choice, const KeyScript& script, int width)
{
    const MapFigures* figures = MapFiguresTable::of(choice.level);
    const MapHeights map = MapHeights::measure(MapGrid::read(choice.sections()), figures && figures->flying);
    const ColumnHeights& m = map.highest;
    RunHeights run(map.floorRow, int(m.cells.size()));
    RunCheck::replay(choice, script, 1, &run);
    const auto top = [](const ColumnHeights& h, int from, int to) {
        return *std::max_element(h.cells.begin() + from, h.cells.begin() + to);
    };
    std::printf("columns    map  run   (highest footing, cells over the floor row %d)\n", map.floorRow);
    for (int from = 0; from < int(m.cells.size()); from += width) {
        const int to = std::min(from + width, int(m.cells.size()));
        std::printf("%3d-%-3d   %4d %4d\n", from, to - 1, top(m, from, to), top(run.stood, from, to));
    }
    std::printf("columns %d or more up: map %d, run %d, of %zu\n", HeightBars::high,
                m.columnsAtLeast(HeightBars::high), run.stood.columnsAtLeast(HeightBars::high), m.cells.size());
}

int checkRuns(const QString& dir, int seeds)
{
    std::vector<bool> fails(CityLevels::count, false);
    std::vector<std::optional<RunHeights>> heights(CityLevels::count);
    std::vector<MapReport> maps;
    SheetCats cats;
    for (int level = 0; level < CityLevels::count; ++level) {
        maps.push_back(MapChecker::checkLevel(level));
        QString error;
        const auto script = KeyScript::read(QDir(dir).filePath(QString::asprintf("%02d.keys", level)), error);
        if (!script) {
            std::printf("%2d  FAIL %s\n", level, qPrintable(error));
            fails[std::size_t(level)] = true;
            continue;
        }
        heights[std::size_t(level)].emplace(maps.back().heights.floorRow, maps.back().share.cols);
        bool holds = true;
        for (int seed = 1; seed <= seeds; ++seed) {
            MapChoice choice;
            choice.level = level;
            const RunCheck r = RunCheck::replay(choice, *script, quint64(seed),
                                                seed == 1 ? &*heights[std::size_t(level)] : nullptr,
                                                seed == 1 ? &cats.cats : nullptr);
            printReplay(level, quint64(seed), r);
            holds = holds && r.faults.isEmpty();
        }
        fails[std::size_t(level)] = !holds;
    }
    std::printf(
        "\nHeights in cells over each level's own floor (row); >=%d: the share of columns with footing "
        "%d or more cells up; flat: the longest stretch of columns with nothing %d or more up; rise: "
        "the run's highest footing over its first\n",
        HeightBars::lifted, HeightBars::lifted, HeightBars::raised);
    std::printf("                   map:              run:\n");
    std::printf("lv  kind       floor  top   >=%d  flat  top   >=%d  flat  rise   upper route\n",
                HeightBars::lifted, HeightBars::lifted);
    for (int level = 0; level < CityLevels::count; ++level)
        if (heights[std::size_t(level)] &&
            !checkHeights(level, maps[std::size_t(level)], *heights[std::size_t(level)]))
            fails[std::size_t(level)] = true;
    const int failed = int(std::ranges::count(fails, true));
    std::printf("%d of %d levels failed (seeds 1 to %d)\n", failed, CityLevels::count, seeds);
    return failed == 0 ? 0 : 1;
}
void printHud(const QString& what, const HudCheck& h)
{
    std::printf("%-14s messages %4d, %5d ticks, over play %4d (%5.2f %%), moves %3d, moved twice %2d, "
                "back elsewhere %2d, brief %2d, stale %2d; status moves %3d, back soon %2d; boss name moves %2d, "
                "again %2d; over the hero %3d; page past the frame %3d\n",
                qPrintable(what), h.messages, h.messageTicks, h.overPlay,
                100.0 * h.overPlay / std::max(h.messageTicks, 1), h.moves, h.movedTwice, h.backElsewhere, h.brief,
                h.stale, h.statusMoves, h.statusBack, h.bossNameMoves, h.bossNameRestless, h.overHero,
                h.pastFrame);
}

int checkHud(const QString& dir, int only)
{
    SheetCats cats;
    std::map<int, HudCheck> totals;
    const std::array<QSizeF, 2> screens{QSizeF(1512, 982), QSizeF(1280, 800)};
    for (int level = 0; level < CityLevels::count; ++level) {
        QString error;
        const auto script = KeyScript::read(QDir(dir).filePath(QString::asprintf("%02d.keys", level)), error);
        if (!script || (only >= 0 && level != only))
            continue;
        MapChoice choice;
        choice.level = level;
        for (const QSizeF& screen : screens) {
            const HudCheck h = HudCheck::replay(choice, *script, screen, &cats.cats);
            printHud(QStringLiteral("%1 at %2").arg(level, 2).arg(screen.width()), h);
            for (const QString& n : h.notes)
                std::printf("      %s\n", qPrintable(n));
            totals[int(screen.width())].add(h);
        }
    }
    // What the player may meet at most over every run on a screen: a
    // message over play one tick in two hundred; no message that moves twice,
    // comes back from behind news elsewhere than it went, flashes or tells of
    // what is done; no status line back at once; no boss's name moving twice
    // in a fight; no text on the hero; no comic page's line past the frame.
    int failed = 0;
    for (const auto& [width, h] : totals) {
        printHud(QStringLiteral("all at %1").arg(width), h);
        const bool holds = h.overPlay * 200 <= h.messageTicks && h.movedTwice == 0 && h.backElsewhere == 0 &&
                           h.brief == 0 && h.stale == 0 && h.statusBack == 0 && h.bossNameRestless == 0 &&
                           h.overHero == 0 && h.pastFrame == 0;
        if (!holds) {
            std::printf("the texts at %d over their limits\n", width);
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    MapChoice choice;
    quint64 seed = 1;
    QString scriptPath;
    bool trace = false;
    int stretches = 0;
    const qsizetype seedsAt = args.indexOf(QLatin1String("--seeds"));
    const int seeds = seedsAt >= 0 ? std::max(args.value(seedsAt + 1).toInt(), 1) : 1;
    for (int i = 0; i < args.size(); ++i) {
        const QString value = args.value(i + 1);
        if (args[i] == QLatin1String("--runs")) {
            return checkRuns(value, seeds);
        } else if (args[i] == QLatin1String("--hud")) {
            const qsizetype at = args.indexOf(QLatin1String("--level"));
            return checkHud(value, at >= 0 ? args.value(at + 1).toInt() : -1);
        } else if (args[i] == QLatin1String("--trace")) {
            trace = true;
        } else if (args[i] == QLatin1String("--level")) {
            choice.level = value.toInt(), ++i;
        } else if (args[i] == QLatin1String("--stretches")) {
            stretches = value.toInt(), ++i;
        } else if (args[i] == QLatin1String("--seed")) {
            seed = value.toULongLong(), ++i;
        } else if (args[i] == QLatin1String("--script")) {
            scriptPath = value, ++i;
        } else if (args[i] == QLatin1String("--file")) {
            QString error;
            choice.file = MapFile::read(value, error);
            ++i;
            if (!choice.file) {
                std::fprintf(stderr, "city-sim: %s\n", qPrintable(error));
                return 1;
            }
        }
    }
    if (scriptPath.isEmpty() || choice.level < 0 || choice.level >= CityLevels::count) {
        std::fprintf(
            stderr,
            "usage: city-sim (--level N | --file F [--level N]) --seed S --script keys.txt [--trace]\n"
            "       city-sim --runs DIR [--seeds N]\n"
            "       city-sim --hud DIR [--level N]\n"
            "       city-sim (--level N | --file F [--level N]) --script keys.txt --stretches W\n");
        return 2;
    }
    QString error;
    const auto script = KeyScript::read(scriptPath, error);
    if (!script) {
        std::fprintf(stderr, "city-sim: %s\n", qPrintable(error));
        return 2;
    }
    if (choice.sections().empty()) {
        std::fprintf(stderr, "city-sim: level %d has no map yet\n", choice.level);
        return 1;
    }

    if (stretches > 0) {
        printStretches(choice, *script, stretches);
        return 0;
    }
    SimRun run(choice, seed);
    run.game.onEvent = [&run](const QString& event) {
        std::printf("%6d  %s\n", run.ticks, qPrintable(event));
    };
    run.play(*script, [&run, trace] {
        if (!trace)
            return true;
        const CityGame& g = run.game;
        const Hero& h = g.hero;
        std::printf("%6d  x=%.2f y=%.2f vx=%.1f vy=%.1f%s%s%s cam=%.1f", run.ticks, h.x, h.y, h.vx, h.vy,
                    h.onGround ? " ground" : "", h.dead > 0 ? " dead" : "",
                    g.introOn   ? " intro"
                    : g.outroOn ? " outro"
                                : "",
                    g.cam);
        if (g.windPhase == 2)
            std::printf("  wind %+.0f", g.windDir);
        for (const Zap& z : g.zaps)
            if (std::hypot(z.x - h.cx(), z.y - h.cy()) < 60)
                std::printf("  zap %+.0f,%+.0f", z.x - h.cx(), z.y - h.cy());
        if (g.boss && g.boss->on && !g.boss->dead)
            std::printf("  boss x=%.1f y=%.1f state %d", g.boss->x, g.boss->y, g.boss->state);
        std::printf("\n");
        return true;
    });
    const CityGame& g = run.game;
    std::printf("after %d ticks: %s; fish %d of %d, kittens %d, deaths %d, score %d\n", run.ticks,
                g.over            ? "finished"
                : run.touchedExit ? "at the locked exit"
                                  : "still playing",
                g.fishGot, g.totalFish, g.kittensGot, g.deaths, g.score);
    if (run.overlapTick)
        std::printf("the hero stood inside a solid cell at tick %d\n", *run.overlapTick);
    for (const QString& line : g.summary)
        std::printf("  %s\n", qPrintable(line));
    return 0;
}
