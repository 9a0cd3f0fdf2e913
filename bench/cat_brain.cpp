// The cost of the cat's frame tick, ten of which run every second while it
// moves: one simulated minute of hunting a cursor that keeps moving inside
// the panel, the busiest life the home strip knows.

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
            brain.cursor(x, CursorZone::inside, i % 50 < 10);
            x = x > 260 ? 30 : x + 7;
            time.advance(CatBrain::frameInterval);
        }
    }
    state.SetItemsProcessed(state.iterations() * ticks);
    state.counters["redraws per tick"] = double(redraws) / double(state.iterations() * ticks);
}
BENCHMARK(huntingMinute);

BENCHMARK_MAIN();
