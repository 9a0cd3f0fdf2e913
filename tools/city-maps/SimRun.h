#pragma once

#include "KeyScript.h"
#include "MapFile.h"

#include "platform/core/Random.h"
#include "platformer/game/CityGame.h"

#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>

// One headless play of a level as the tools run it: the game on a fixed seed
// and screen, fed one tick of held keys at a time, watched for what a run
// must prove (the hero inside a solid cell, the exit reached while locked).
class SimRun {
public:
    // On a screen of `screen` points with the notch 200 wide and 32 down at
    // the top middle (the frame's scale follows the screen; the play does not).
    SimRun(const MapChoice& choice, quint64 seed, QSizeF screen = {1512, 982});

    // One 1/60 s tick with these keys held; a key is pressed on the first
    // tick it is held.
    void tick(const QSet<int>& held);
    // Plays the script to its end or the level's, each run ending early once
    // its "until" holds; `after` is called after every tick and stops the
    // play when it returns false. Returns the keys held at each tick, as
    // played.
    std::vector<QSet<int>> play(const KeyScript& script, const std::function<bool()>& after = {});

    // "finished", "exit" (the hero touched the locked exit) or "playing".
    QString end() const;
    int checkpointsOn() const;
    // The score and the summary's rank line finish() gives: the real ones
    // after a finish, else what finishing at this moment would give.
    struct Outcome {
        int score = 0;
        QString rank;
    };
    Outcome outcome() const;

    // A chance whose whole state is one word, so a search can keep it with
    // every place it tries (splitmix64).
    class Chance final : public Random {
    public:
        explicit Chance(std::uint64_t seed)
            : state(seed)
        {
        }
        double unit() override;
        std::uint64_t state;
    };

    // One copy of a large field (a value a cell), shared by the saved states
    // until the field changes.
    template <class T> class Shared {
    public:
        std::shared_ptr<const T> keep(const T& now) const
        {
            if (!last_ || *last_ != now)
                last_ = std::make_shared<const T>(now);
            return last_;
        }
        void restore(T& into, const std::shared_ptr<const T>& saved)
        {
            if (into != *saved)
                into = *saved;
            last_ = saved;
        }

    private:
        mutable std::shared_ptr<const T> last_;
    };

    // Everything the update changes, for a search to go back to: the game's
    // play (not its art, which only follows), the chance and this run's
    // watch.
    struct State;
    State save() const;
    void restore(const State& state);

    CityGame game;
    int ticks = 0;
    QSet<int> before;
    bool touchedExit = false;
    std::optional<int> overlapTick; // the first tick the hero stood inside a solid cell

private:
    Chance random_;
    Shared<std::vector<std::uint8_t>> tiles_;
    Shared<std::vector<double>> iceHeat_;
};

namespace SimPlay {
// The game's fields the update changes, in one list for saving and
// restoring; the cells and the ice's heat, a value a cell, are kept apart.
template <class Game> auto fields(Game& g)
{
    return std::tie(g.score, g.over, g.summary, g.fish, g.kittens, g.checkpoints, g.cucumbers, g.enemies,
                    g.enemyStart, g.trap, g.exitDoor, g.plats, g.drillHint, g.trains, g.boss, g.bossMusic,
                    g.grateX, g.grateHint, g.trainHint, g.bossHint, g.armorHint, g.rocks, g.introOn,
                    g.outroOn, g.outroDone, g.waterY, g.bolts, g.gullHint, g.presses, g.jets, g.balls,
                    g.pressHint, g.jetHint, g.windT, g.windPhase, g.windDir, g.windHint, g.hero, g.meltedIce,
                    g.meltT, g.fireEnd, g.nozzles, g.nozzleHint, g.braziers, g.gates, g.brazierHint,
                    g.slickHint, g.gateHint, g.armorMeltHint, g.flapHint, g.stoveHint, g.kittenIceHint,
                    g.slamHint, g.iceHint, g.rang, g.hookHint, g.glideHint, g.lights, g.lasers, g.laserCD,
                    g.alarmT, g.alarmCD, g.lightHint, g.laserHint, g.seen, g.sirenT, g.flying, g.booms, g.drafts,
                    g.draftHint, g.sootHint, g.fireflies, g.fireflyHint, g.strikes, g.zaps, g.strikeHint,
                    g.heatHint, g.pendulums, g.saws, g.spawn, g.landed, g.webs, g.time, g.deaths, g.fishGot,
                    g.kittensGot, g.totalFish, g.trapHP, g.trapInv, g.trapBroken, g.chaseOn, g.chaseX,
                    g.chaseStartX, g.chaseT, g.chaseLeft, g.lockedHintT, g.cam, g.shake, g.anim);
}

template <class Refs> auto values(const Refs& refs)
{
    return std::apply([](const auto&... field) { return std::make_tuple(field...); }, refs);
}
using Fields = decltype(values(fields(std::declval<const CityGame&>())));
} // namespace SimPlay

struct SimRun::State {
    SimPlay::Fields play;
    std::shared_ptr<const std::vector<std::uint8_t>> tiles;
    std::shared_ptr<const std::vector<double>> iceHeat;
    std::uint64_t chance = 0;
    int ticks = 0;
    QSet<int> before;
    bool touchedExit = false;
    std::optional<int> overlapTick;
};
