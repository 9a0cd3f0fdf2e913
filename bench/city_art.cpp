// The art one level start makes: its sky (and the lightning-lit one where it
// has one), its two parallax strips and its fourteen tiles, for every level,
// so the slowest shows. The goal is 20 ms, so a level opens without a pause.

#include "platformer/art/LevelArtCalls.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LevelStartArt(benchmark::State& state)
{
    const int level = int(state.range(0));
    const LevelBackdrop& backdrop = LevelArtCalls::backdrop(level);
    const LevelTileSet& tiles = LevelArtCalls::tileSet(level);
    for (auto _ : state) {
        BackdropArt art = LevelArtCalls::makeBackdrop(backdrop);
        std::vector<PixelSprite> set = LevelArtCalls::makeTiles(tiles);
        benchmark::DoNotOptimize(art.sky.data.data());
        benchmark::DoNotOptimize(set.data());
    }
}
BENCHMARK(BM_LevelStartArt)->DenseRange(0, LevelArtCalls::levelCount - 1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
