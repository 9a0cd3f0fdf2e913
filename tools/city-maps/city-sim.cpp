// Plays a level headless from a key script with a fixed seed and prints
// what happened:
//   city-sim (--level N | --file F [--level N]) --seed S --script keys.txt [--trace]
//   city-sim --runs DIR [--seeds N]
// The script format is KeyScript's. Events (landings, deaths, pick-ups,
// checkpoints, the finish) are always printed; --trace adds the hero's state
// every tick. --runs replays every level's stored run DIR/NN.keys with seeds
// 1 to N (1 alone by default): a run proves its level for any seed, the
// bosses' chance included. It prints one line per level (seed 1's time,
// pick-ups, score, rank, medal) and a line for each other seed that fails,
// and fails when a run is missing, ends otherwise than it expects, leaves a
// fish, a kitten or a checkpoint behind or stops short of the finish without
// its script naming it ("not reached: ..."), or puts the hero inside a solid
// cell.
#include "KeyScript.h"
#include "MapFile.h"
#include "SimRun.h"

#include "games/kinds/GameKind.h"

#include <QDir>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
QString medalText(int level, int score)
{
    const int medals = medalsReached(GameKind(int(GameKind::city) + level), score);
    return medals == 0 ? QStringLiteral("-") : GameKinds::medalNames()[medals - 1];
}

// Replays one stored run with one seed; prints its line (for another seed
// than 1 only when it fails) and returns whether it holds.
bool checkRun(int level, const QString& path, quint64 seed)
{
    QString error;
    const auto script = KeyScript::read(path, error);
    if (!script) {
        std::printf("%2d  FAIL %s\n", level, qPrintable(error));
        return false;
    }
    MapChoice choice;
    choice.level = level;
    SimRun run(choice, seed);
    run.play(*script);
    const CityGame& g = run.game;
    const SimRun::Outcome outcome = run.outcome();
    QStringList faults;
    if (run.overlapTick)
        faults.append(QStringLiteral("hero inside a solid cell at tick %1").arg(*run.overlapTick));
    if (!script->expect)
        faults.append(QStringLiteral("no expect line"));
    else if (run.end() != script->expect->end || g.fishGot != script->expect->fish ||
             g.kittensGot != script->expect->kittens || run.checkpointsOn() != script->expect->checkpoints)
        faults.append(QStringLiteral("expected %1 fish %2 kittens %3 checkpoints %4")
                          .arg(script->expect->end)
                          .arg(script->expect->fish)
                          .arg(script->expect->kittens)
                          .arg(script->expect->checkpoints));
    // A run takes every fish, kitten and checkpoint and finishes; what it
    // leaves its script names ("not reached: ..."), as the level's open faults.
    const auto named = [&script](const char* what) {
        return int(std::ranges::count_if(script->comments, [what](const QString& line) {
            return line.startsWith(QStringLiteral("not reached: ") + QLatin1String(what));
        }));
    };
    const int fishLeft = int(std::ranges::count_if(g.fish, [](const Fish& f) { return !f.taken; }));
    const int kittensLeft = int(g.kittens.size()) - g.kittensGot;
    const int checkpointsLeft = int(g.checkpoints.size()) - run.checkpointsOn();
    if (fishLeft > named("fish") || kittensLeft > named("kitten") || checkpointsLeft > named("checkpoint"))
        faults.append(QStringLiteral("left %1 fish, %2 kittens, %3 checkpoints behind unnamed")
                          .arg(fishLeft)
                          .arg(kittensLeft)
                          .arg(checkpointsLeft));
    if (!g.over && named("the exit") + named("the boss") == 0)
        faults.append(QStringLiteral("no finish, and no word why"));
    const int open = fishLeft + kittensLeft + checkpointsLeft + (g.over ? 0 : 1);
    // A run that stops at the locked exit shows what finishing there would
    // give, marked with '*'.
    const QString mark = g.over ? QString() : QStringLiteral("*");
    if (seed != 1) {
        if (!faults.isEmpty())
            std::printf("%2d  seed %llu: %s after %.2f s, deaths %d  FAIL %s\n", level, qulonglong(seed),
                        qPrintable(run.end()), g.time, g.deaths, qPrintable(faults.join(QStringLiteral("; "))));
        return faults.isEmpty();
    }
    std::printf(
        "%2d  %-8s %6.2f s  fish %3d/%-3d kittens %d/%zu  checkpoints %d/%zu  deaths %d  score %4d%s  %s  "
        "%s%s%s\n",
        level, qPrintable(run.end()), g.time, g.fishGot, int(g.fish.size()), g.kittensGot, g.kittens.size(),
        run.checkpointsOn(), g.checkpoints.size(), g.deaths, outcome.score, qPrintable(mark),
        qPrintable(outcome.rank), qPrintable(medalText(level, outcome.score)),
        open > 0 ? qPrintable(QStringLiteral("  (%1 not reached)").arg(open)) : "",
        faults.isEmpty() ? "" : qPrintable(QStringLiteral("  FAIL ") + faults.join(QStringLiteral("; "))));
    return faults.isEmpty();
}

int checkRuns(const QString& dir, int seeds)
{
    int failed = 0;
    for (int level = 0; level < CityLevels::count; ++level) {
        bool holds = true;
        for (int seed = 1; seed <= seeds; ++seed)
            holds = checkRun(level, QDir(dir).filePath(QString::asprintf("%02d.keys", level)), quint64(seed)) && holds;
        if (!holds)
            ++failed;
    }
    std::printf("%d of %d runs failed (seeds 1 to %d)\n", failed, CityLevels::count, seeds);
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
    const qsizetype seedsAt = args.indexOf(QLatin1String("--seeds"));
    const int seeds = seedsAt >= 0 ? std::max(args.value(seedsAt + 1).toInt(), 1) : 1;
    for (int i = 0; i < args.size(); ++i) {
        const QString value = args.value(i + 1);
        if (args[i] == QLatin1String("--runs")) {
            return checkRuns(value, seeds);
        } else if (args[i] == QLatin1String("--trace")) {
            trace = true;
        } else if (args[i] == QLatin1String("--level")) {
            choice.level = value.toInt(), ++i;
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
            "       city-sim --runs DIR [--seeds N]\n");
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
