// The cost of the cat's frames: a coat's frame is cut from its row of cells,
// made when the row is first drawn (colour swaps and costume), its whole sheet
// made once a row made in code is drawn (those rows too), a frame once per
// coat, hat and cell, and every later frame is one hash look-up. The sheets
// are those the application carries.

#include "cat/sprites/CatSpriteSheet.h"
#include "cat/sprites/PaintedFrames.h"

#include <benchmark/benchmark.h>

namespace {

// A coat's first frame, as when it is first worn: its row of cells.
void coatRow(benchmark::State& state)
{
    const auto skin = static_cast<CatSkin>(state.range(0));
    state.SetLabel(std::string(caseName(skin)));
    const auto sheet = CatSpriteSheet::load();
    for (auto _ : state) {
        sheet->trim(CatSkin::ginger, CatHat::none);
        benchmark::DoNotOptimize(sheet->image({0, 0}, skin, CatHat::crown));
    }
}
BENCHMARK(coatRow)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);

// Making one coat's whole sheet, as when a row made in code is first drawn.
void coatSheet(benchmark::State& state)
{
    const auto skin = static_cast<CatSkin>(state.range(0));
    state.SetLabel(std::string(caseName(skin)));
    const auto sheet = CatSpriteSheet::load();
    for (auto _ : state) {
        sheet->trim(CatSkin::ginger, CatHat::none);
        benchmark::DoNotOptimize(sheet->image({firstMadeRow, 0}, skin, CatHat::none));
    }
}
BENCHMARK(coatSheet)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

// What the start pays before the tongue shows: the cat sheet read.
void loadSheet(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CatSpriteSheet::load());
}
BENCHMARK(loadSheet)->Unit(benchmark::kMillisecond);

// Loading the cat sheet and making every coat's sheet.
void everyCoatSheet(benchmark::State& state)
{
    for (auto _ : state) {
        const auto sheet = CatSpriteSheet::load();
        for (CatSkin skin : allCases<CatSkin>())
            benchmark::DoNotOptimize(sheet->image({firstMadeRow, 0}, skin, CatHat::none));
    }
}
BENCHMARK(everyCoatSheet)->Unit(benchmark::kMillisecond);

// A frame not made before: a crop and the hat's erase, over every cell and hat
// in turn.
void coldFrame(benchmark::State& state)
{
    const auto sheet = CatSpriteSheet::load();
    int next = 0;
    constexpr int cells = 57 * 8;
    for (auto _ : state) {
        if (next == cells * int(caseCount<CatHat>())) {
            state.PauseTiming();
            sheet->trim(CatSkin::gray, CatHat::none);
            next = 0;
            state.ResumeTiming();
        }
        const SpriteFrame frame{next % cells / 8, next % 8};
        const auto hat = static_cast<CatHat>(next / cells);
        ++next;
        benchmark::DoNotOptimize(sheet->image(frame, CatSkin::ginger, hat));
    }
}
BENCHMARK(coldFrame);

// A frame already made: what every tick of the cat on screen costs.
void warmFrame(benchmark::State& state)
{
    const auto sheet = CatSpriteSheet::load();
    sheet->image({26, 2}, CatSkin::hero, CatHat::crown);
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet->image({26, 2}, CatSkin::hero, CatHat::crown));
}
BENCHMARK(warmFrame);

} // namespace

BENCHMARK_MAIN();
