// Finds a run through a level by searching over the real update, and writes
// it as a key script city-sim replays:
//   city-route --level N [--opens ice,gate,...] [--budget NODES] [--out keys.txt]
// The search goes from target to target (the nearest first: every fish,
// kitten, checkpoint and the fish machine's top), then to the exit, by a
// weighted A* over held keys in steps of a few ticks, never letting the hero
// die. A target it cannot reach within the budget is listed and skipped, so
// the output is also the level's reachability report. The script written is
// replayed from scratch before it is saved, and its expect line is what that
// replay ends with.
#include "KeyScript.h"
#include "SimRun.h"

#include "platform/input/KeyCodes.h"

#include <QFile>
#include <QGuiApplication>

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <queue>
#include <unordered_set>

namespace {
constexpr int stepTicks = 4;
enum Key : std::uint8_t { left = 1, right = 2, down = 4, jump = 8 };
constexpr std::array<std::uint8_t, 7> actions{0, right, left, right | jump, left | jump, jump, down | jump};

// The script's keys for the moves: the arrows and Space.
constexpr std::array<std::pair<Key, int>, 4> keyCodes{{{left, KeyCode::leftArrow},
                                                       {right, KeyCode::rightArrow},
                                                       {down, KeyCode::downArrow},
                                                       {jump, KeyCode::space}}};

QSet<int> heldKeys(std::uint8_t mask)
{
    QSet<int> held;
    for (const auto& [key, code] : keyCodes)
        if (mask & key)
            held.insert(code);
    return held;
}

struct Target {
    QString name;
    WorldRect box; // where it is, for the search's estimate
    std::function<bool(const CityGame&, const WorldRect& hero)> reached;
};

// Reached when the hero's box touches `box`.
Target touch(const QString& name, const WorldRect& box)
{
    return {name, box, [box](const CityGame&, const WorldRect& hero) { return hero.intersects(box); }};
}

// Everything the update changes while no enemy, boss or power moves: the
// hero, the clock, the pick-ups and the tools' own watch.
struct Snapshot {
    Hero hero;
    CatAnimator anim;
    double time = 0, lockedHintT = 0, trapInv = 0, shake = 0, cam = 0;
    bool landed = false, over = false, introOn = false, outroOn = false, outroDone = false;
    V2 spawn;
    int deaths = 0, fishGot = 0, kittensGot = 0, score = 0;
    std::vector<bool> fish, kittens, checkpoints, reached;
    int ticks = 0;
    std::uint8_t before = 0;
    bool touchedExit = false;
};

class Router {
public:
    Router(SimRun& run, std::vector<Target> targets, int budget)
        : run_(run)
        , targets_(std::move(targets))
        , budget_(budget)
    {
    }

    // Searches from the run's state to any wanted target (or to the exit when
    // `toExit`); on success leaves the run there and appends the keys.
    bool reach(const std::vector<int>& wanted, bool toExit, std::vector<std::uint8_t>& keys, Snapshot& at)
    {
        struct Node {
            Snapshot s;
            int parent;
            std::uint8_t action;
        };
        std::vector<Node> nodes{{at, -1, 0}};
        using Entry = std::pair<double, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        std::unordered_set<std::uint64_t> seen;
        open.push({0, 0});
        farthest = at.hero;
        while (!open.empty() && int(nodes.size()) < budget_) {
            const int index = open.top().second;
            open.pop();
            for (const std::uint8_t action : actions) {
                restore(nodes[std::size_t(index)].s);
                const int deaths = run_.game.deaths;
                for (int i = 0; i < stepTicks && !run_.game.over; ++i) {
                    run_.tick(heldKeys(action));
                    mark();
                }
                if (run_.game.deaths != deaths || run_.game.hero.dead > 0 || run_.overlapTick)
                    continue;
                Snapshot next = save();
                if (!seen.insert(key(next)).second)
                    continue;
                nodes.push_back({next, index, action});
                if (next.hero.x > farthest.x)
                    farthest = next.hero;
                const bool done =
                    toExit ? next.touchedExit || next.over : std::ranges::any_of(wanted, [&next](int t) {
                        return next.reached[std::size_t(t)];
                    });
                // A target taken on the way down a pit is no step forward.
                if (done && !next.over && !next.hero.onGround && !landsSafely(next))
                    continue;
                if (done) {
                    std::vector<std::uint8_t> path;
                    for (int n = int(nodes.size()) - 1; n > 0; n = nodes[std::size_t(n)].parent)
                        path.push_back(nodes[std::size_t(n)].action);
                    keys.insert(keys.end(), path.rbegin(), path.rend());
                    at = next;
                    return true;
                }
                const double g = next.ticks;
                open.push({g + 2.0 * estimate(next, wanted, toExit), int(nodes.size()) - 1});
            }
        }
        exhausted = open.empty();
        return false;
    }

    // Whether the hero can get from `from` to a floor alive: a small
    // breadth-first search over the same moves.
    bool landsSafely(const Snapshot& from)
    {
        std::vector<Snapshot> layer{from};
        std::unordered_set<std::uint64_t> seen;
        for (int depth = 0; depth < 40 && !layer.empty(); ++depth) {
            std::vector<Snapshot> next;
            for (const Snapshot& s : layer) {
                for (const std::uint8_t action : actions) {
                    restore(s);
                    const int deaths = run_.game.deaths;
                    for (int i = 0; i < stepTicks; ++i)
                        run_.tick(heldKeys(action));
                    if (run_.game.deaths != deaths || run_.game.hero.dead > 0)
                        continue;
                    if (run_.game.hero.onGround)
                        return true;
                    Snapshot after = save();
                    if (seen.insert(key(after)).second && next.size() < 400)
                        next.push_back(std::move(after));
                }
            }
            layer = std::move(next);
        }
        return false;
    }

    Snapshot save() const
    {
        const CityGame& g = run_.game;
        Snapshot s{g.hero,  g.anim,   g.time,    g.lockedHintT, g.trapInv, g.shake,
                   g.cam,   g.landed, g.over,    g.introOn,     g.outroOn, g.outroDone,
                   g.spawn, g.deaths, g.fishGot, g.kittensGot,  g.score,   {},
                   {},      {},       reached_,  run_.ticks,    0,         run_.touchedExit};
        for (const Fish& f : g.fish)
            s.fish.push_back(f.taken);
        for (const Kitten& k : g.kittens)
            s.kittens.push_back(k.freed);
        for (const Checkpoint& cp : g.checkpoints)
            s.checkpoints.push_back(cp.on);
        for (const auto& [key, code] : keyCodes)
            if (run_.before.contains(code))
                s.before |= key;
        return s;
    }

    void restore(const Snapshot& s)
    {
        CityGame& g = run_.game;
        g.hero = s.hero;
        g.anim = s.anim;
        g.time = s.time, g.lockedHintT = s.lockedHintT, g.trapInv = s.trapInv, g.shake = s.shake,
        g.cam = s.cam;
        g.landed = s.landed, g.over = s.over, g.introOn = s.introOn, g.outroOn = s.outroOn,
        g.outroDone = s.outroDone;
        g.spawn = s.spawn;
        g.deaths = s.deaths, g.fishGot = s.fishGot, g.kittensGot = s.kittensGot, g.score = s.score;
        for (std::size_t i = 0; i < g.fish.size(); ++i)
            g.fish[i].taken = s.fish[i];
        for (std::size_t i = 0; i < g.kittens.size(); ++i)
            g.kittens[i].freed = s.kittens[i];
        for (std::size_t i = 0; i < g.checkpoints.size(); ++i)
            g.checkpoints[i].on = s.checkpoints[i];
        g.popups.clear();
        g.sparks.clear();
        reached_ = s.reached;
        run_.ticks = s.ticks;
        run_.before = heldKeys(s.before);
        run_.touchedExit = s.touchedExit;
    }

    // Notes the targets the hero's box touches now.
    void mark()
    {
        const Hero& h = run_.game.hero;
        const WorldRect box{h.x, h.y, Hero::width, Hero::height};
        for (std::size_t t = 0; t < targets_.size(); ++t)
            if (!reached_[t] && targets_[t].reached(run_.game, box))
                reached_[t] = true;
    }

    std::vector<bool> reached_;
    Hero farthest;          // the rightmost place the last search got to
    bool exhausted = false; // the last search tried every move it could

private:
    double estimate(const Snapshot& s, const std::vector<int>& wanted, bool toExit) const
    {
        const auto ticksTo = [&s](const WorldRect& box) {
            const double dx = std::max({0.0, box.x - (s.hero.x + Hero::width), s.hero.x - (box.x + box.w)});
            const double dy = std::max({0.0, box.y - (s.hero.y + Hero::height), s.hero.y - (box.y + box.h)});
            return std::hypot(dx, dy) / 100 * 60;
        };
        if (toExit)
            return ticksTo(run_.game.exitDoor);
        double best = 1e9;
        for (const int t : wanted)
            best = std::min(best, ticksTo(targets_[std::size_t(t)].box));
        return best;
    }

    static std::uint64_t key(const Snapshot& s)
    {
        const Hero& h = s.hero;
        std::uint64_t k = std::uint64_t(std::lround(h.x / 2)) & 0xFFFF;
        k = k << 10 | (std::uint64_t(std::lround(h.y / 2) + 100) & 0x3FF);
        k = k << 6 | (std::uint64_t(std::lround(h.vx / 25) + 20) & 0x3F);
        k = k << 6 | (std::uint64_t(std::lround(h.vy / 40) + 20) & 0x3F);
        k = k << 1 | (h.onGround ? 1 : 0);
        k = k << 1 | ((s.before & jump) ? 1 : 0);
        k = k << 1 | (h.wallLock > 0 ? 1 : 0);
        std::uint64_t got = 0;
        for (const bool r : s.reached)
            got = got * 3 + (r ? 1 : 0);
        return k ^ (got * 0x9E3779B97F4A7C15ull);
    }

    SimRun& run_;
    std::vector<Target> targets_;
    int budget_;
};

std::vector<Target> targetsOf(const CityGame& g)
{
    std::vector<Target> out;
    for (std::size_t i = 0; i < g.fish.size(); ++i) {
        const Fish& f = g.fish[i];
        out.push_back({QStringLiteral("fish %1 at x=%2 y=%3").arg(i + 1).arg(f.x).arg(f.y),
                       {f.x - 6, f.y - 6, 12, 12},
                       [i](const CityGame& game, const WorldRect&) { return game.fish[i].taken; }});
    }
    // A frozen kitten counts as reached when touched: the fire that frees it
    // is not in the engine yet.
    for (std::size_t i = 0; i < g.kittens.size(); ++i)
        out.push_back(touch(QStringLiteral("kitten %1 at x=%2").arg(i + 1).arg(g.kittens[i].x),
                            {g.kittens[i].x + 2, g.kittens[i].y + 2, 12, 14}));
    for (std::size_t i = 0; i < g.checkpoints.size(); ++i) {
        const Checkpoint& cp = g.checkpoints[i];
        out.push_back({QStringLiteral("checkpoint %1 at x=%2").arg(i + 1).arg(cp.x),
                       {cp.x - 2, cp.ground - 40, 2, 40},
                       [i](const CityGame& game, const WorldRect&) { return game.checkpoints[i].on; }});
    }
    if (g.trap.w > 0)
        out.push_back(touch(QStringLiteral("the fish machine"), {g.trap.x, g.trap.y, g.trap.w, 2}));
    return out;
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    MapChoice choice;
    choice.level = -1;
    QStringList opens;
    QString out;
    int budget = 150000;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--level"))
            choice.level = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--opens"))
            opens = args[i + 1].split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (args[i] == QLatin1String("--budget"))
            budget = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--out"))
            out = args[i + 1];
    }
    if (choice.level < 0 || choice.level >= CityLevels::count ||
        !std::ranges::all_of(opens,
                             [](const QString& kind) { return KeyScript::openable().contains(kind); })) {
        std::fprintf(stderr, "usage: city-route --level N [--opens %s] [--budget NODES] [--out keys.txt]\n",
                     qPrintable(KeyScript::openable().join(QLatin1Char(','))));
        return 2;
    }

    SimRun run(choice, 1, opens);
    run.tick(heldKeys(jump)); // the comic page
    const std::vector<Target> targets = targetsOf(run.game);
    Router router(run, targets, budget);
    router.reached_.assign(targets.size(), false);
    std::vector<std::uint8_t> keys;
    Snapshot at = router.save();
    std::vector<int> left;
    for (int t = 0; t < int(targets.size()); ++t)
        left.push_back(t);
    QStringList missed;
    // Where the fish machine was first stood on, for the run from it to the exit.
    const bool hasMachine = run.game.trap.w > 0;
    std::optional<Snapshot> atMachine;
    while (!left.empty()) {
        if (router.reach(left, false, keys, at)) {
            if (hasMachine && !atMachine && at.reached.back())
                atMachine = at;
            std::erase_if(left, [&at](int t) { return at.reached[std::size_t(t)]; });
            std::fprintf(stderr, "  %d ticks, %zu targets left\n", at.ticks, left.size());
            continue;
        }
        if (router.exhausted) { // nothing more can be reached from here
            for (const int t : left)
                missed.append(targets[std::size_t(t)].name);
            std::fprintf(stderr, "  nothing more reachable from x=%.0f y=%.0f\n", at.hero.x, at.hero.y);
            break;
        }
        // Give up on the nearest in x and on the targets beside it (a fish
        // row or a ledge's kitten), and go on from the same place.
        const auto nearest = std::ranges::min_element(
            left, {}, [&](int t) { return std::abs(targets[std::size_t(t)].box.x - at.hero.x); });
        const double given = targets[std::size_t(*nearest)].box.x;
        std::erase_if(left, [&](int t) {
            if (std::abs(targets[std::size_t(t)].box.x - given) > 64)
                return false;
            missed.append(targets[std::size_t(t)].name);
            std::fprintf(stderr, "  not reached: %s (from x=%.0f y=%.0f, got as far as x=%.0f y=%.0f)\n",
                         qPrintable(missed.back()), at.hero.x, at.hero.y, router.farthest.x,
                         router.farthest.y);
            return true;
        });
        router.restore(at);
    }
    const bool exitReached = router.reach({}, true, keys, at);
    if (!exitReached)
        missed.append(QStringLiteral("the exit"));
    // The chaser gives 16 s from the broken machine to the exit.
    std::optional<double> machineRun;
    if (atMachine) {
        Snapshot from = *atMachine;
        std::vector<std::uint8_t> unused;
        if (router.reach({}, true, unused, from))
            machineRun = (from.ticks - atMachine->ticks) / 60.0;
    }

    KeyScript script;
    script.opens = opens;
    script.runs.push_back({1, heldKeys(jump)});
    for (const std::uint8_t action : keys)
        script.runs.push_back({stepTicks, heldKeys(action)});
    if (at.outroOn) // the story page after a chapter's finale
        script.runs.push_back({1, {}}), script.runs.push_back({1, heldKeys(jump)});

    SimRun replay(choice, 1, opens);
    replay.play(script);
    const CityGame& g = replay.game;
    script.expect = KeyScript::Expect{replay.end(), g.fishGot, g.kittensGot, replay.checkpointsOn()};
    script.comments.append(QStringLiteral("Level %1 (%2), found by city-route%3.")
                               .arg(choice.level)
                               .arg(CityLevels::namespaceName(choice.level))
                               .arg(opens.isEmpty() ? QString() : QStringLiteral(" with cells opened")));
    for (const QString& name : missed)
        script.comments.append(QStringLiteral("not reached: ") + name);
    const QString text = script.text();
    std::printf(
        "level %d: %s after %.2f s, fish %d/%zu, kittens %d/%zu, checkpoints %d/%zu, deaths %d, %lld lines\n",
        choice.level, qPrintable(replay.end()), g.time, g.fishGot, g.fish.size(), g.kittensGot,
        g.kittens.size(), replay.checkpointsOn(), g.checkpoints.size(), g.deaths,
        qlonglong(text.count('\n')));
    if (machineRun)
        std::printf("  from the fish machine to the exit: %.2f s\n", *machineRun);
    for (const QString& name : missed)
        std::printf("  not reached: %s\n", qPrintable(name));
    if (!out.isEmpty()) {
        QFile file(out);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) {
            std::fprintf(stderr, "city-route: cannot write %s\n", qPrintable(out));
            return 1;
        }
    }
    return missed.isEmpty() ? 0 : 3;
}
