// The cost of the cat's frame tick: one simulated minute of hunting a cursor
// that keeps moving inside the panel (ten ticks a second, the busiest life
// the home strip knows), and one minute of flying from window to window
// back to back, where swings, glides and hook pulls tick thirty times a
// second.

#include "cat/brain/CatBrain.h"
#include "platform/core/Random.h"
#include "platform/time/VirtualTime.h"

#include <benchmark/benchmark.h>

static void huntingMinute(benchmark::State& state)
{
    VirtualTime time;
    SeededRandom random(1);
    CatBrain brain(time, time, random);
    int redraws = 0;
    QObject::connect(&brain, &CatBrain::changed, [&] { ++redraws; });
    brain.setAreaWidth(300);
    brain.start();
    constexpr int ticks = 600;
    double x = 30;
    for (auto _ : state) {
        for (int i = 0; i < ticks; ++i) {
            brain.cursor({x, i % 50 < 10 ? 50.0 : 10.0}, CursorZone::inside);
            x = x > 260 ? 30 : x + 7;
            time.advance(CatBrain::frameInterval);
        }
    }
    state.SetItemsProcessed(state.iterations() * ticks);
    state.counters["redraws per tick"] = double(redraws) / double(state.iterations() * ticks);
}
BENCHMARK(huntingMinute);

// The guardian glides down to the lower window and pulls itself back up on
// its hook line; the hero swings and web-hops between the two. Each hop
// starts the moment the last one has landed. Items are the moves reported, one a tick.
static void flyingMinute(benchmark::State& state, CatSkin skin)
{
    VirtualTime time;
    SeededRandom random(1);
    CatBrain brain(time, time, random);
    int moves = 0;
    // Narrow window tops: no stroll between hops.
    const CatGround high{{900, 700}, 0, 40, 0};
    const CatGround low{{1150, 400}, 0, 40, 0};
    brain.onOutMove = [&](Point) { ++moves; };
    brain.onWeb = [](const std::optional<WebLine>&) {};
    brain.setSkin(skin);
    brain.setHomeOrigin({620, 862});
    brain.setAreaWidth(240);
    brain.start();
    brain.roamWalk(high, 20, 1e9);
    int hops = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1800; ++i) {
            if (brain.canHop()) {
                brain.roamHop(20, brain.ground() == high ? low : high, 20);
                ++hops;
            }
            time.advance(1.0 / 30);
        }
    }
    state.SetItemsProcessed(moves);
    state.counters["hops per minute"] = double(hops) / double(state.iterations());
    state.counters["moves per minute"] = double(moves) / double(state.iterations());
}
BENCHMARK_CAPTURE(flyingMinute, guardian, CatSkin::guardian);
BENCHMARK_CAPTURE(flyingMinute, hero, CatSkin::hero);

BENCHMARK_MAIN();
