// The cat window's wardrobe page, built and drawn once as the user opens it:
// cold, with a sprite sheet that holds only ginger (as after the window's
// release), so every coat preview in view makes its row of the coat's sheet
// and every dragon preview reads its sheet down to that row; warm, with those
// frames cached (a second visit while the window is open); and every card at
// once, cold (the page scrolled through). The counter "sheets" is how many
// coats' sheets the sheet holds after the draw.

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

enum class Draw { coldInView, warmInView, coldWhole };

// The page at the window's detail size, drawn into a pixmap as the window
// shows it, or its whole content.
void buildAndDraw(Coins& coins, Defaults& defaults, VirtualTime& time, CatSpriteSheet& sheet, bool whole)
{
    WardrobeTab page(coins, defaults, time, &sheet, {});
    page.resize(650, 600);
    QWidget* shown = &page;
    if (whole) {
        shown = page.widget();
        shown->resize(650, shown->sizeHint().height());
    }
    QPixmap pixmap(shown->size());
    shown->render(&pixmap);
    benchmark::DoNotOptimize(pixmap);
}

void wardrobePage(benchmark::State& state)
{
    const auto draw = Draw(state.range(0));
    const bool cold = draw != Draw::warmInView;
    const bool whole = draw == Draw::coldWhole;
    state.SetLabel(draw == Draw::coldInView ? "cold" : draw == Draw::warmInView ? "warm" : "cold, every card");
    VirtualTime time;
    Defaults defaults;
    SeededRandom random(1);
    NoKeys keys;
    NoIdle idle;
    Training training(time, defaults);
    Coins coins({time, time, random, defaults, training, keys, idle});
    coins.start();
    const auto sheet = CatSpriteSheet::load();
    buildAndDraw(coins, defaults, time, *sheet, whole);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            sheet->trim(CatSkin::ginger, CatHat::none);
            state.ResumeTiming();
        }
        buildAndDraw(coins, defaults, time, *sheet, whole);
    }
    int held = 0;
    for (const CatSkin skin : allCases<CatSkin>())
        held += sheet->holdsSheet(skin);
    state.counters["sheets"] = held;
}
BENCHMARK(wardrobePage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
