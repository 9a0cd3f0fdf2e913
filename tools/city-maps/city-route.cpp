// Finds a run through a level by searching over the real update, and writes
// it as a key script city-sim replays:
//   city-route (--level N | --file F --level N) [--from keys.txt [--until TICK]]
//              [--budget NODES] [--phase SECONDS] [--out keys.txt]
// The search goes from target to target (the nearest first: every fish,
// kitten, checkpoint, gate, each stomp on the fish machine and each hit on
// the boss), then to the exit, by a weighted A* over held keys in steps of a few
// ticks, never letting the hero die. Two tries count as the same place when
// the hero, the progress and the level's clock in steps of --phase (0.5 s;
// 0 leaves the clock out) agree, so the search can wait for a laser, a
// press or a platform. A target it cannot reach within the budget is listed
// and skipped, so the output is also the level's reachability report. The
// script written is replayed from scratch before it is saved, and its expect
// line is what that replay ends with.
#include "KeyScript.h"
#include "SimRun.h"

#include "platform/input/KeyCodes.h"
#include "platform/storage/AtomicFile.h"

#include <QGuiApplication>

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <queue>
#include <unordered_set>

namespace {
constexpr int stepTicks = 4;
enum Key : std::uint8_t { left = 1, right = 2, down = 4, jump = 8, up = 16, act = 32 };

// The moves tried at each step. Every chapter runs and jumps (down + jump
// drops through a plank); its power adds its own: the web's swing and shots,
// the witch's hover (jump held) and shots, the guard's hook and boomerang,
// the dragon's fire, flaps (jump in the air) and slam (down in the air). On
// a flying level the broom steers in eight ways and shoots.
std::vector<std::uint8_t> movesFor(const CityGame& game)
{
    if (game.flying)
        return {0,         right,       left, up,          down,     right | up, right | down,
                left | up, left | down, act,  right | act, up | act, down | act};
    std::vector<std::uint8_t> moves{0, right, left, right | jump, left | jump, jump, down | jump};
    const std::vector<std::uint8_t> powered{act, right | act, left | act, right | jump | act,
                                            left | jump | act};
    moves.insert(moves.end(), powered.begin(), powered.end());
    if (game.isDragonLevel())
        moves.insert(moves.end(), {down, right | down, left | down});
    return moves;
}

// The script's keys for the moves: the arrows, Space and X.
constexpr std::array<std::pair<Key, int>, 6> keyCodes{{{left, KeyCode::leftArrow},
                                                       {right, KeyCode::rightArrow},
                                                       {down, KeyCode::downArrow},
                                                       {jump, KeyCode::space},
                                                       {up, KeyCode::upArrow},
                                                       {act, KeyCode::x}}};

QSet<int> heldKeys(std::uint8_t mask)
{
    QSet<int> held;
    for (const auto& [key, code] : keyCodes)
        if (mask & key)
            held.insert(code);
    return held;
}

std::uint8_t keyMask(const QSet<int>& held)
{
    std::uint8_t mask = 0;
    for (const auto& [key, code] : keyCodes)
        if (held.contains(code))
            mask |= key;
    return mask;
}

// Closing in on a boss that cannot be hurt only gets the hero killed; the
// snow plough's ice is melted close up, and the doctor is reached only on
// his way down and while down.
bool bossLures(const CityGame& game)
{
    const Boss& b = *game.boss;
    if (!b.on || b.kind == 8)
        return true;
    if (b.kind == 2)
        return b.flash <= 0 && (b.state == 1 || b.state == 2);
    return game.bossOpen();
}

struct Target {
    QString name;
    // Where it is now, for the search's estimate.
    std::function<WorldRect(const CityGame&)> box;
    std::function<bool(const CityGame&)> reached;
    // Whether getting closer helps now.
    std::function<bool(const CityGame&)> lured = [](const CityGame&) { return true; };
    // Ticks of work left at the target once there (melting a boss's ice).
    std::function<double(const CityGame&)> work = [](const CityGame&) { return 0.0; };
    // The estimate while not lured: how far from a good place to wait.
    std::function<double(const CityGame&)> idle = [](const CityGame&) { return 0.0; };
};

// The search's place: the run's whole state and the targets reached.
struct Snapshot {
    SimRun::State run;
    std::vector<bool> reached;
    const Hero& hero() const { return std::get<Hero>(run.play); }
};

class Router {
public:
    Router(SimRun& run, std::vector<Target> targets, int budget, double phase)
        : run_(run)
        , targets_(std::move(targets))
        , budget_(budget)
        , phase_(phase)
        , moves_(movesFor(run.game))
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
        // A locked exit touched before (while the boss lived) is no end.
        const bool touchedBefore = at.run.touchedExit;
        std::vector<Node> nodes{{at, -1, 0}};
        using Entry = std::pair<double, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        std::unordered_set<std::uint64_t> seen;
        open.push({0, 0});
        farthest = at.hero();
        while (!open.empty() && int(nodes.size()) < budget_) {
            const int index = open.top().second;
            open.pop();
            for (const std::uint8_t action : moves_) {
                restore(nodes[std::size_t(index)].s);
                const int deaths = run_.game.deaths;
                for (int i = 0; i < stepTicks && !run_.game.over; ++i) {
                    run_.tick(heldKeys(action));
                    mark();
                }
                if (run_.game.deaths != deaths || run_.game.hero.dead > 0 || run_.overlapTick)
                    continue;
                const std::uint64_t place = key();
                if (!seen.insert(place).second)
                    continue;
                const bool done =
                    toExit ? run_.game.over || (run_.touchedExit && !touchedBefore)
                           : std::ranges::any_of(wanted, [this](int t) { return reached_[std::size_t(t)]; });
                // A target taken on the way down a pit, or under a strike about
                // to fall, is no step forward.
                if (done && !run_.game.over && !run_.game.hero.onGround && !landsSafely())
                    continue;
                if (done && banned.contains(place))
                    continue;
                const double h = estimate(wanted, toExit);
                Snapshot next = save();
                nodes.push_back({std::move(next), index, action});
                if (nodes.back().s.hero().x > farthest.x)
                    farthest = nodes.back().s.hero();
                if (done) {
                    std::vector<std::uint8_t> path;
                    for (int n = int(nodes.size()) - 1; n > 0; n = nodes[std::size_t(n)].parent)
                        path.push_back(nodes[std::size_t(n)].action);
                    keys.insert(keys.end(), path.rbegin(), path.rend());
                    at = nodes.back().s;
                    return true;
                }
                open.push({double(nodes.back().s.run.ticks) + 2.0 * h, int(nodes.size()) - 1});
            }
        }
        exhausted = open.empty();
        return false;
    }

    Snapshot save() const { return {run_.save(), reached_}; }
    std::uint64_t place() const { return key(); }

    void restore(const Snapshot& s)
    {
        run_.restore(s.run);
        run_.overlapTick.reset();
        reached_ = s.reached;
    }

    std::vector<bool> reached_;
    // Places a search must not end in: ends from which nothing more was found.
    std::unordered_set<std::uint64_t> banned;
    Hero farthest;          // the rightmost place the last search got to
    bool exhausted = false; // the last search tried every move it could

private:
    // Whether the hero can get from here to a floor alive (on the broom:
    // stay alive for half a second): a small breadth-first search over the
    // same moves. Leaves the run where it was.
    bool landsSafely()
    {
        const Snapshot from = save();
        std::vector<Snapshot> layer{from};
        std::unordered_set<std::uint64_t> seen;
        bool lands = false;
        for (int depth = 0; depth < 40 && !layer.empty() && !lands; ++depth) {
            // In a fight the flying hero must also outlast a beam taking aim.
            const bool fight = run_.game.boss && run_.game.boss->on && !run_.game.boss->dead;
            if (run_.game.flying && depth * stepTicks >= (fight ? 150 : 30)) {
                lands = true;
                break;
            }
            std::vector<Snapshot> next;
            for (const Snapshot& s : layer) {
                for (const std::uint8_t action : moves_) {
                    restore(s);
                    const int deaths = run_.game.deaths;
                    for (int i = 0; i < stepTicks; ++i)
                        run_.tick(heldKeys(action));
                    if (run_.game.deaths != deaths || run_.game.hero.dead > 0)
                        continue;
                    if (run_.game.hero.onGround) {
                        lands = true;
                        break;
                    }
                    if (seen.insert(key()).second && next.size() < 400)
                        next.push_back(save());
                }
                if (lands)
                    break;
            }
            layer = std::move(next);
        }
        restore(from);
        return lands;
    }

    // Notes the targets reached now.
    void mark()
    {
        for (std::size_t t = 0; t < targets_.size(); ++t)
            if (!reached_[t] && targets_[t].reached(run_.game))
                reached_[t] = true;
    }

    double estimate(const std::vector<int>& wanted, bool toExit) const
    {
        const CityGame& g = run_.game;
        const Hero& h = g.hero;
        const auto ticksTo = [&h](const WorldRect& box) {
            const double dx = std::max({0.0, box.x - (h.x + Hero::width), h.x - (box.x + box.w)});
            const double dy = std::max({0.0, box.y - (h.y + Hero::height), h.y - (box.y + box.h)});
            return std::hypot(dx, dy) / 100 * 60;
        };
        if (toExit)
            return ticksTo(g.exitDoor);
        double best = 1e9;
        for (const int t : wanted) {
            const Target& target = targets_[std::size_t(t)];
            best = std::min(best, (target.lured(g) ? ticksTo(target.box(g)) : target.idle(g)) + target.work(g));
        }
        return best;
    }

    // The place as the search tells places apart: the hero's state in
    // coarse steps, the keys held, the power's state, the progress against
    // the level (enemies left, hits on the machine and the boss, ice melted)
    // and, with a phase, the moment in the level's cycles.
    std::uint64_t key() const
    {
        const CityGame& g = run_.game;
        const Hero& h = g.hero;
        // A boss fight is a long wait between open moments: its places are
        // told apart by far less (where the hero stands against the boss's
        // state and clock), or the search drowns in them.
        const bool fight = g.boss && g.boss->on && !g.boss->dead;
        if (fight)
            return fightKey();
        std::uint64_t k = std::uint64_t(std::lround(h.x / 2)) & 0xFFFF;
        k = k << 10 | (std::uint64_t(std::lround(h.y / 2) + 100) & 0x3FF);
        k = k << 6 | (std::uint64_t(std::lround(h.vx / 25) + 20) & 0x3F);
        k = k << 6 | (std::uint64_t(std::lround(h.vy / 40) + 20) & 0x3F);
        k = k << 1 | (h.onGround ? 1 : 0);
        k = k << 6 | keyMask(run_.before);
        k = k << 1 | (h.wallLock > 0 ? 1 : 0);
        k = k << 2 | std::uint64_t(std::clamp(h.flaps, 0, 3));
        k = k << 4 | std::uint64_t(std::lround(h.mana * 10));
        k = k << 1 | ((h.anchor || h.hook) ? 1 : 0);
        k = k << 1 | (h.slam ? 1 : 0);
        std::uint64_t progress = progressKey();
        if (g.flying)
            progress = progress * 131 + std::uint64_t(std::lround(g.cam / 8));
        if (phase_ > 0)
            progress = progress * 131 + std::uint64_t(g.time / phase_);
        return k ^ (progress * 0x9E3779B97F4A7C15ull);
    }

    // The progress against the level: enemies left, hits on the machine and
    // the boss, ice melted, braziers lit, the alarm, the targets reached.
    std::uint64_t progressKey() const
    {
        const CityGame& g = run_.game;
        std::uint64_t progress =
            std::uint64_t(std::ranges::count_if(g.enemies, [](const Enemy& e) { return e.alive; }));
        progress = progress * 131 + std::uint64_t(g.trapHP + 4);
        progress = progress * 131 + std::uint64_t(g.boss ? g.boss->hp + 4 : 0);
        progress = progress * 131 + g.meltedIce.size();
        progress = progress * 131 + std::uint64_t(std::ranges::count_if(
                                        g.braziers, [](const Brazier& b) { return b.lit > 0 || b.done; }));
        progress = progress * 131 + std::uint64_t(std::lround(g.seen * 10)) * 2 + (g.alarmT > 0 ? 1 : 0);
        for (const bool r : reached_)
            progress = progress * 3 + (r ? 1 : 0);
        return progress;
    }

    // In a fight: the hero in half-tile steps, on the ground or rising or
    // falling, its power's state, against the boss's place, state, clock,
    // flash and armour.
    std::uint64_t fightKey() const
    {
        const CityGame& g = run_.game;
        const Hero& h = g.hero;
        // While the boss cannot be hurt the hero only has to stay alive:
        // where he is, to a tile, is enough.
        const bool open = bossLures(g);
        const double cell = open ? 8 : 16;
        std::uint64_t k = std::uint64_t(std::lround(h.x / cell)) & 0x3FF;
        k = k << 8 | (std::uint64_t(std::lround(h.y / cell) + 20) & 0xFF);
        k = k << 2 | std::uint64_t(h.onGround ? 0 : h.vy < 0 ? 1 : 2);
        // A step moves the hero less than a tile: without his speed in the
        // place, standing still would claim the tile first and a run could
        // never start.
        k = k << 2 | std::uint64_t(h.vx < -30 ? 0 : h.vx > 30 ? 2 : 1);
        if (!open)
            return k ^ ((progressKey() * 131 + bossKey()) * 0x9E3779B97F4A7C15ull);
        k = k << 2 | std::uint64_t(std::clamp(h.flaps, 0, 3));
        k = k << 3 | std::uint64_t(std::lround(h.mana * 4));
        k = k << 1 | ((h.anchor || h.hook) ? 1 : 0);
        k = k << 1 | (h.slam ? 1 : 0);
        k = k << 1 | (h.breathing ? 1 : 0);
        k = k << 2 | std::uint64_t(!h.charging ? 0 : h.charge < CityGame::bigShotCharge ? 1 : 2);
        k = k << 5 | std::uint64_t(std::lround(std::clamp(h.frozen, 0.0, 3.0) * 10));
        return k ^ ((progressKey() * 131 + bossKey()) * 0x9E3779B97F4A7C15ull);
    }

    std::uint64_t bossKey() const
    {
        const Boss& b = *run_.game.boss;
        // The run's clock in steps of the search, so that waiting a step is
        // always a new place (the boss's own timer, in float steps, would
        // now and then round two steps alike), and the boss's to a quarter.
        std::uint64_t boss = std::uint64_t(b.state);
        boss = boss * 131 + std::uint64_t(run_.ticks / stepTicks);
        boss = boss * 131 + std::uint64_t(std::lround(std::max(b.timer, 0.0) * 4));
        boss = boss * 131 + std::uint64_t(std::lround(b.x / 16));
        boss = boss * 131 + std::uint64_t(std::lround(b.y / 8));
        boss = boss * 131 + (b.flash > 0 ? 1 : 0);
        boss = boss * 131 + std::uint64_t(std::lround(b.armor * 5));
        boss = boss * 131 + std::uint64_t(b.beamPhase);
        boss = boss * 131 + std::uint64_t(b.shots);
        boss = boss * 131 + std::uint64_t(std::lround(std::max(b.laserT, 0.0) * 10));
        return boss;
    }

    SimRun& run_;
    std::vector<Target> targets_;
    int budget_;
    double phase_;
    std::vector<std::uint8_t> moves_;
};

WorldRect around(double x, double y, double w, double h)
{
    return {x, y, w, h};
}

// A vacuum boss's opening comes after it has sucked: the hero waits a few
// tiles off, far enough to outrun the pull, near enough to come back
// while it is overheated.
double bossStandOff(const CityGame& game)
{
    const Boss& b = *game.boss;
    if (!b.on || (b.kind != 1 && b.kind != 7 && b.kind != 9))
        return 0.0;
    const double gap = std::max(b.x - game.hero.cx(), game.hero.cx() - (b.x + 48));
    return std::abs(gap - 80) / 100 * 180;
}

std::vector<Target> targetsOf(const CityGame& g)
{
    std::vector<Target> out;
    for (std::size_t i = 0; i < g.fish.size(); ++i) {
        const Fish& f = g.fish[i];
        const WorldRect box = around(f.x - 6, f.y - 6, 12, 12);
        out.push_back({QStringLiteral("fish %1 at x=%2 y=%3").arg(i + 1).arg(f.x).arg(f.y),
                       [box](const CityGame&) { return box; },
                       [i](const CityGame& game) { return game.fish[i].taken; }});
    }
    // A frozen kitten is freed by the fire, the others by a touch.
    for (std::size_t i = 0; i < g.kittens.size(); ++i) {
        const Kitten& k = g.kittens[i];
        const WorldRect box = around(k.x + 2, k.y + 2, 12, 14);
        out.push_back(
            {QStringLiteral("kitten %1 at x=%2%3").arg(i + 1).arg(k.x).arg(k.ice ? " (in ice)" : ""),
             [box](const CityGame&) { return box; },
             [i](const CityGame& game) { return game.kittens[i].freed; }});
    }
    for (std::size_t i = 0; i < g.checkpoints.size(); ++i) {
        const Checkpoint& cp = g.checkpoints[i];
        const WorldRect box = around(cp.x - 2, cp.ground - 40, 2, 40);
        out.push_back({QStringLiteral("checkpoint %1 at x=%2").arg(i + 1).arg(cp.x),
                       [box](const CityGame&) { return box; },
                       [i](const CityGame& game) { return game.checkpoints[i].on; }});
    }
    // A gate opens once all its braziers burn together: the way to it leads
    // past each brazier still cold, in order.
    for (std::size_t i = 0; i < g.gates.size(); ++i) {
        if (g.gates[i].hi < g.gates[i].lo)
            continue;
        out.push_back({QStringLiteral("gate %1 at x=%2").arg(i + 1).arg(g.gates[i].x),
                       [i](const CityGame& game) {
                           const Gate& gate = game.gates[i];
                           for (int b = gate.lo; b <= gate.hi; ++b)
                               if (const Brazier& brazier = game.braziers[std::size_t(b)]; brazier.lit <= 0)
                                   return around(brazier.x, brazier.y - 16, 16, 16);
                           return around(gate.x, 0, 16, 16.0 * game.rowsN);
                       },
                       [i](const CityGame& game) { return game.gates[i].open; }});
    }
    // A boss falls over many open moments; one target a hit keeps each
    // search short, and waking it is one of its own, so the way to the
    // arena and the fight are searched apart.
    if (g.boss && !g.boss->on && !g.boss->dead)
        out.push_back({QStringLiteral("the boss woken"),
                       [](const CityGame& game) { return around(game.boss->minX - 16, 0, 16, 16.0 * game.rowsN); },
                       [](const CityGame& game) { return game.boss->on || game.boss->dead; }});
    if (g.boss)
        for (int hits = 1; hits <= g.boss->hp; ++hits) {
            const int left = g.boss->hp - hits;
            out.push_back({QStringLiteral("the boss, hit %1").arg(hits),
                           [](const CityGame& game) { return around(game.boss->x, game.boss->y, 48, 40); },
                           [left](const CityGame& game) { return game.boss->hp <= left || game.boss->dead; },
                           bossLures,
                           [](const CityGame& game) {
                               const Boss& b = *game.boss;
                               const bool burns = b.kind == 8 || b.kind == 9 || b.gold;
                               return burns ? b.armor * 60 : 0.0;
                           },
                           bossStandOff});
        }
    // The fish machine breaks on the third stomp; one target a stomp.
    if (!g.trapBroken)
        for (int hits = 1; hits <= g.trapHP; ++hits) {
            const int left = g.trapHP - hits;
            const WorldRect box = around(g.trap.x, g.trap.y, g.trap.w, 2);
            out.push_back({QStringLiteral("the fish machine, stomp %1").arg(hits),
                           [box](const CityGame&) { return box; },
                           [left](const CityGame& game) { return game.trapHP <= left || game.trapBroken; }});
        }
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
    QString out;
    QString from;
    int until = 0;
    int budget = 150000;
    double phase = 0.5;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--level")) {
            choice.level = args[i + 1].toInt();
        } else if (args[i] == QLatin1String("--file")) {
            QString error;
            choice.file = MapFile::read(args[i + 1], error);
            if (!choice.file) {
                std::fprintf(stderr, "city-route: %s\n", qPrintable(error));
                return 1;
            }
        } else if (args[i] == QLatin1String("--phase")) {
            phase = args[i + 1].toDouble();
        } else if (args[i] == QLatin1String("--budget")) {
            budget = args[i + 1].toInt();
        } else if (args[i] == QLatin1String("--out")) {
            out = args[i + 1];
        } else if (args[i] == QLatin1String("--from")) {
            from = args[i + 1];
        } else if (args[i] == QLatin1String("--until")) {
            until = args[i + 1].toInt();
        }
    }
    if (choice.level < 0 || choice.level >= CityLevels::count) {
        std::fprintf(stderr,
                     "usage: city-route (--level N | --file F --level N) [--from keys.txt [--until TICK]]\n"
                     "                  [--budget NODES] [--phase SECONDS] [--out keys.txt]\n");
        return 2;
    }

    SimRun run(choice, 1);
    // A stored run to go on from: its keys up to --until (a tick), or to the
    // moment its boss wakes, or to its end.
    KeyScript script;
    if (from.isEmpty()) {
        script.runs.push_back({1, heldKeys(jump), {}});
        run.tick(heldKeys(jump)); // the comic page
    } else {
        QString error;
        const std::optional<KeyScript> stored = KeyScript::read(from, error);
        if (!stored) {
            std::fprintf(stderr, "city-route: %s: %s\n", qPrintable(from), qPrintable(error));
            return 1;
        }
        const auto stop = [&run, until] {
            return run.game.over || (until > 0 ? run.ticks >= until : run.game.boss && run.game.boss->on);
        };
        for (const KeyScript::Run& keys : stored->runs) {
            int played = 0;
            while (played < keys.ticks && !stop() && !KeyScript::ends(keys, run.game))
                run.tick(keys.held), ++played;
            // A wait the stop cuts short is written as the ticks it held.
            const bool cut = played < keys.ticks && !KeyScript::ends(keys, run.game);
            if (cut && played > 0)
                script.runs.push_back({played, keys.held, {}});
            else if (!cut)
                script.runs.push_back(keys);
            if (stop())
                break;
        }
        std::fprintf(stderr, "  going on from tick %d at x=%.0f y=%.0f\n", run.ticks, run.game.hero.x,
                     run.game.hero.y);
    }
    const std::vector<Target> targets = targetsOf(run.game);
    Router router(run, targets, budget, phase);
    router.reached_.assign(targets.size(), false);
    for (std::size_t t = 0; t < targets.size(); ++t)
        router.reached_[t] = targets[t].reached(run.game);
    std::vector<std::uint8_t> keys;
    Snapshot at = router.save();
    std::vector<int> left;
    for (int t = 0; t < int(targets.size()); ++t)
        if (!at.reached[std::size_t(t)])
            left.push_back(t);
    QStringList missed;
    // Where the fish machine broke, for the run from it to the exit.
    std::optional<Snapshot> atMachine;
    // Each target's start, to go back to when a fight ends in a corner with
    // no way on: the hit before is sought again, ending elsewhere.
    struct Step {
        Snapshot at;
        std::size_t keys;
        std::vector<int> left;
        std::uint64_t place;
    };
    std::vector<Step> steps;
    int backtracks = 0;
    while (!left.empty()) {
        const bool brokenBefore = run.game.trapBroken;
        router.restore(at);
        steps.push_back({at, keys.size(), left, router.place()});
        if (router.reach(left, false, keys, at)) {
            if (!brokenBefore && run.game.trapBroken)
                atMachine = at;
            std::erase_if(left, [&at](int t) { return at.reached[std::size_t(t)]; });
            std::fprintf(stderr, "  %d ticks, %zu targets left\n", at.run.ticks, left.size());
            continue;
        }
        const bool fight = run.game.boss && run.game.boss->on && !run.game.boss->dead;
        if (router.exhausted && fight && steps.size() >= 2 && backtracks < 60) {
            router.banned.insert(steps.back().place);
            steps.pop_back();
            const Step back = steps.back();
            steps.pop_back();
            at = back.at;
            keys.resize(back.keys);
            left = back.left;
            ++backtracks;
            std::fprintf(stderr, "  a dead end: back to tick %d\n", at.run.ticks);
            continue;
        }
        if (router.exhausted) { // nothing more can be reached from here
            for (const int t : left)
                missed.append(targets[std::size_t(t)].name);
            std::fprintf(stderr, "  nothing more reachable from x=%.0f y=%.0f\n", at.hero().x, at.hero().y);
            break;
        }
        // Give up on the nearest in x and on the targets beside it (a fish
        // row or a ledge's kitten), and go on from the same place.
        const auto nearest = std::ranges::min_element(
            left, {}, [&](int t) { return std::abs(targets[std::size_t(t)].box(run.game).x - at.hero().x); });
        const double given = targets[std::size_t(*nearest)].box(run.game).x;
        std::erase_if(left, [&](int t) {
            if (std::abs(targets[std::size_t(t)].box(run.game).x - given) > 64)
                return false;
            missed.append(targets[std::size_t(t)].name);
            std::fprintf(stderr, "  not reached: %s (from x=%.0f y=%.0f, got as far as x=%.0f y=%.0f)\n",
                         qPrintable(missed.back()), at.hero().x, at.hero().y, router.farthest.x,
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
            machineRun = (from.run.ticks - atMachine->run.ticks) / 60.0;
    }

    router.restore(at);
    const bool outro = run.game.outroOn;
    for (const std::uint8_t action : keys)
        script.runs.push_back({stepTicks, heldKeys(action), {}});
    if (outro) // the story page after a chapter's finale
        script.runs.push_back({1, {}, {}}), script.runs.push_back({1, heldKeys(jump), {}});

    SimRun replay(choice, 1);
    replay.play(script);
    const CityGame& g = replay.game;
    script.expect = KeyScript::Expect{replay.end(), g.fishGot, g.kittensGot, replay.checkpointsOn()};
    script.comments.append(QStringLiteral("Level %1 (%2), found by city-route%3.")
                               .arg(choice.level)
                               .arg(CityLevels::namespaceName(choice.level))
                               .arg(from.isEmpty() ? QString() : QStringLiteral(" on from a stored run")));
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
    // Whole or not at all: --out is often the stored run --from read.
    if (!out.isEmpty() && !AtomicFile::write(out, text.toUtf8())) {
        std::fprintf(stderr, "city-route: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return missed.isEmpty() ? 0 : 3;
}
