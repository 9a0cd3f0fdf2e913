// The platformer on its real levels: each level's set-up (budget 50 ms) and
// its frames of play (budget 1 ms) along the level's stored run, with sparks
// and popups kept in the air, and one frame of a guarded boss fight.
#include "SimRun.h"
#include "StoredRuns.h"

#include "platform/input/KeyCodes.h"

#include <benchmark/benchmark.h>

namespace {

void setUpLevel(benchmark::State& state)
{
    MapChoice choice;
    choice.level = int(state.range(0));
    for (auto _ : state) {
        SimRun run(choice, 1);
        benchmark::DoNotOptimize(run.game.tiles.data());
    }
}
BENCHMARK(setUpLevel)->DenseRange(0, 27)->Unit(benchmark::kMillisecond);

void playLevel(benchmark::State& state)
{
    MapChoice choice;
    choice.level = int(state.range(0));
    const std::vector<QSet<int>> ticks = storedTicks(choice.level);
    auto run = std::make_unique<SimRun>(choice, 1);
    std::size_t tick = 0;
    for (auto _ : state) {
        CityGame& game = run->game;
        if (game.sparks.size() < 200)
            game.burst(game.hero.cx(), game.hero.cy(), {0xFAFAFA, 0x5AB4F0}, 16);
        if (game.popups.size() < 8)
            game.popups.push_back({QStringLiteral("Чекпойнт"), game.hero.x, game.hero.y, 0, Qt::white});
        run->tick(ticks[tick]);
        if (game.over || ++tick == ticks.size()) {
            state.PauseTiming();
            run = std::make_unique<SimRun>(choice, 1);
            tick = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(playLevel)->DenseRange(0, 27)->Unit(benchmark::kMicrosecond);

// One frame of a guarded boss arena on the first level: four searchlights,
// four lasers, forty enemies of every kind and an awake vacuum boss sucking
// and throwing.
void busyFightUpdate(benchmark::State& state)
{
    const auto arena = [] {
        auto run = std::make_unique<SimRun>(MapChoice{}, 1);
        CityGame& game = run->game;
        for (int i = 0; i < 4; ++i) {
            game.lights.push_back({100.0 + 90 * i, 20, 0.5 * i, 0});
            game.lasers.push_back({60.0 + 80 * i, 120.0 + 80 * i, 150, 150, i % 2 == 1, 0.9 * i});
        }
        for (int i = 0; i < 40; ++i) {
            const auto kind = EnemyKind(i % 10);
            const double x = 48.0 + 14 * i;
            game.enemies.push_back({kind, x, 150, 16, 10, -30, x, 150, 0, 0, true, false, 0, 4, 0, 0});
        }
        game.enemyStart = game.enemies;
        Boss boss;
        boss.kind = 1;
        boss.x = boss.startX = 300;
        boss.y = 136;
        boss.minX = 130;
        boss.maxX = 420;
        boss.hp = 8;
        boss.on = true;
        game.boss = boss;
        game.bossMusic = true;
        return run;
    };
    auto run = arena();
    GameInput input;
    input.held = {KeyCode::rightArrow};
    for (auto _ : state) {
        CityGame& game = run->game;
        game.update(1.0 / 60, input);
        if (game.over || (game.boss && game.boss->dead)) {
            state.PauseTiming();
            run = arena();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(busyFightUpdate)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
