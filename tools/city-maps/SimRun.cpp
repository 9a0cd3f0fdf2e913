#include "SimRun.h"

#include "platformer/maps/MapLegend.h"

#include <algorithm>

namespace {
bool opened(std::uint8_t code, const QStringList& opens)
{
    using namespace MapLegend;
    return (code == Tile::ice && opens.contains(QLatin1String("ice"))) ||
           (code == Tile::crackedIce && opens.contains(QLatin1String("cracked"))) ||
           (code == Tile::gate && opens.contains(QLatin1String("gate"))) ||
           (code == Tile::grate && opens.contains(QLatin1String("grate")));
}
} // namespace

SimRun::SimRun(const MapChoice& choice, quint64 seed, const QStringList& opens)
    : game(choice.level, choice.sections())
    , random_(seed)
{
    game.random = &random_;
    game.screen = QSizeF(1512, 982);
    game.notch = QRectF(656, 0, 200, 32);
    game.setup();
    touchedIce.assign(game.kittens.size(), false);
    for (std::uint8_t& code : game.tiles)
        if (opened(code, opens))
            code = MapLegend::Tile::empty;
}

void SimRun::tick(const QSet<int>& held)
{
    if (game.over)
        return;
    ++ticks;
    GameInput input;
    input.held = held;
    input.pressed = held - before;
    before = held;
    game.update(1.0 / 60, input);
    const Hero& h = game.hero;
    if (!overlapTick && h.dead <= 0 && game.boxHitsSolid(h.x, h.y))
        overlapTick = ticks;
    const WorldRect box{h.x, h.y, Hero::width, Hero::height};
    if (!game.over && game.exitDoor.intersects(box))
        touchedExit = true;
    for (std::size_t i = 0; i < game.kittens.size(); ++i) {
        const Kitten& k = game.kittens[i];
        if (k.ice && box.intersects({k.x + 2, k.y + 2, 12, 14}))
            touchedIce[i] = true;
    }
}

void SimRun::play(const KeyScript& script)
{
    for (const KeyScript::Run& run : script.runs)
        for (int i = 0; i < run.ticks && !game.over; ++i)
            tick(run.held);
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

int SimRun::iceKittensTouched() const
{
    return int(std::ranges::count(touchedIce, true));
}

SimRun::Outcome SimRun::outcome() const
{
    if (game.over)
        return {game.score, game.summary.value(0)};
    CityGame copy(game.level, std::nullopt);
    copy.time = game.time;
    copy.fishGot = game.fishGot;
    copy.kittensGot = game.kittensGot;
    copy.deaths = game.deaths;
    copy.finish();
    return {copy.score, copy.summary.value(0)};
}
