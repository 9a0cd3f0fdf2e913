// The cat window's wardrobe page, built and drawn once as the user opens it:
// cold, with a sprite sheet that holds only ginger (as after the window's
// release), so every coat, hat and neck preview makes its frames; warm, with
// those frames cached (a second visit while the window is open).

#include "RunBenchmarks.h"
#include "cat/sprites/CatSpriteSheet.h"
#include "cat/training/Training.h"
#include "platform/core/Random.h"
#include "platform/desktop/InputIdle.h"
#include "platform/input/KeyCounter.h"
#include "platform/storage/Defaults.h"
#include "platform/time/VirtualTime.h"
#include "settings/coins/Coins.h"
#include "settings/wardrobe/WardrobeTab.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

namespace {

struct NoKeys final : KeyCounter {
    std::uint32_t keyDownCount() override { return 0; }
};
struct NoIdle final : InputIdle {
    double secondsSinceInput() override { return 0; }
};

// The page at the window's detail size, drawn whole into a pixmap.
void buildAndDraw(Coins& coins, Defaults& defaults, VirtualTime& time, CatSpriteSheet& sheet)
{
    WardrobeTab page(coins, defaults, time, &sheet, {});
    page.resize(650, 600);
    page.widget()->resize(650, page.widget()->sizeHint().height());
    QPixmap pixmap(page.widget()->size());
    page.widget()->render(&pixmap);
    benchmark::DoNotOptimize(pixmap);
}

void wardrobePage(benchmark::State& state)
{
    const bool cold = state.range(0) == 0;
    state.SetLabel(cold ? "cold" : "warm");
    VirtualTime time;
    Defaults defaults;
    SeededRandom random(1);
    NoKeys keys;
    NoIdle idle;
    Training training(time, defaults);
    Coins coins({time, time, random, defaults, training, keys, idle});
    coins.start();
    const auto sheet = CatSpriteSheet::load();
    buildAndDraw(coins, defaults, time, *sheet);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            sheet->trim(CatSkin::ginger, CatHat::none);
            state.ResumeTiming();
        }
        buildAndDraw(coins, defaults, time, *sheet);
    }
}
BENCHMARK(wardrobePage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
