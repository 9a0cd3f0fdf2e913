/*
 * Drives a CityGame without a window: play() walks through the script, tick() turns held keys into
 * one update and keeps the watch, and end() and outcome() read the result. save() and restore()
 * carry the play, the chance and the watch together, so a restored run goes on from the same
 * random word.
 */
#include "SimRun.h"

#include <algorithm>

double SimRun::Chance::unit()
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // 53 random bits: exactly representable, never 1.
    return double(z >> 11) * 0x1.0p-53;
}

SimRun::SimRun(const MapChoice& choice, quint64 seed, QSizeF screen)
    : game(choice.level, choice.sections())
    , random_(seed)
{
    // The game points at this object's own random_, so a SimRun has to stay where it was built.
    // Chance, screen and notch are set first for setup() to find them.
    game.random = &random_;
    game.screen = screen;
    game.notch = QRectF(screen.width() / 2 - 100, 0, 200, 32);
    game.setup();
}

void SimRun::tick(const QSet<int>& held)
{
    if (game.over)
        return;
    ++ticks;
    GameInput input;
    input.held = held;
    // Worked out before `before` is overwritten: holding A and B after A alone presses only B.
    input.pressed = held - before;
    before = held;
    game.update(1.0 / 60, input);
    const Hero& h = game.hero;
    if (!overlapTick && h.dead <= 0 && game.boxHitsSolid(h.x, h.y))
        overlapTick = ticks;
    if (!game.over && game.exitDoor.intersects({h.x, h.y, Hero::width, Hero::height}))
        touchedExit = true;
}

std::vector<QSet<int>> SimRun::play(const KeyScript& script, const std::function<bool()>& after)
{
    std::vector<QSet<int>> played;
    for (const KeyScript::Run& run : script.runs) {
        // The "until" is tested ahead of each tick, so a run whose condition already holds plays
        // none.
        for (int i = 0; i < run.ticks && !game.over && !KeyScript::ends(run, game); ++i) {
            tick(run.held);
            played.push_back(run.held);
            if (after && !after())
                return played;
        }
    }
    return played;
}

SimRun::State SimRun::save() const
{
    return {SimPlay::values(SimPlay::fields(game)),
            tiles_.keep(game.tiles),
            iceHeat_.keep(game.iceHeat),
            random_.state,
            ticks,
            before,
            touchedExit,
            overlapTick};
}

void SimRun::restore(const State& state)
{
    // fields() gives references, so this one assignment writes every listed field back into the
    // game.
    SimPlay::fields(game) = state.play;
    tiles_.restore(game.tiles, state.tiles);
    iceHeat_.restore(game.iceHeat, state.iceHeat);
    // Sparks and popups only show; a search has no use for them.
    game.sparks.clear();
    game.popups.clear();
    game.waitingMessages.clear();
    random_.state = state.chance;
    ticks = state.ticks;
    before = state.before;
    touchedExit = state.touchedExit;
    overlapTick = state.overlapTick;
}

QString SimRun::end() const
{
    return game.over     ? QStringLiteral("finished")
           : touchedExit ? QStringLiteral("exit")
                         : QStringLiteral("playing");
}

int SimRun::checkpointsOn() const
{
    return int(std::ranges::count_if(game.checkpoints, [](const Checkpoint& cp) { return cp.on; }));
}

SimRun::Outcome SimRun::outcome() const
{
    if (game.over)
        return {game.score, game.summary.value(0)};
    // The finish is tried on a second game given only the level and these four figures, so asking
    // for the outcome leaves the play itself untouched.
    CityGame copy(game.level, std::nullopt);
    copy.time = game.time;
    copy.fishGot = game.fishGot;
    copy.kittensGot = game.kittensGot;
    copy.deaths = game.deaths;
    copy.finish();
    return {copy.score, copy.summary.value(0)};
}
