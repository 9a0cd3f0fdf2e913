// The cost of one frame of the cat on the tongue, ten of which are drawn every
// second while it moves: a brain tick, then the repaint of the cat's sprite
// and wardrobe layers or of the whole tongue. The cat is dressed
// in a crown, glasses and the scarf and walks to and fro along its strip, so
// every tick changes its frame and position.

#include "app/NotchTongueView.h"
#include "cat/brain/CatBrain.h"
#include "cat/sprites/CatSpriteSheet.h"
#include "cat/views/CatSpriteView.h"
#include "cat/views/CatWearView.h"
#include "platform/core/Random.h"
#include "platform/time/VirtualTime.h"
#include "shell/TongueState.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Walk {
    VirtualTime time;
    SeededRandom random{1};
    CatBrain brain{time, time, random};
    std::unique_ptr<CatSpriteSheet> sheet = CatSpriteSheet::load();
    QImage canvas{200, 62, QImage::Format_ARGB32_Premultiplied};

    Walk()
    {
        brain.setAreaWidth(200);
        brain.setPickedHat(CatHat::crown);
        brain.setNeck(CatNeck::glasses);
        brain.setWear(CatWear::scarf);
        brain.setPickedBed(CatBed::box);
        brain.setPickedYarn(true);
    }

    // One tick of a walk that turns at each end of the strip.
    void tick()
    {
        if (!brain.currentStep())
            brain.run({{.anim = CatAnim::walk, .moveTo = brain.x() < 100 ? 150.0 : 50.0, .speed = 1}},
                      Activity::idle);
        time.advance(CatBrain::frameInterval);
    }

    void paint(QWidget& view)
    {
        canvas.fill(Qt::transparent);
        view.render(&canvas, {}, {}, QWidget::DrawChildren);
        benchmark::DoNotOptimize(canvas.constBits());
    }
};

void catFrame(benchmark::State& state)
{
    Walk walk;
    QWidget container;
    container.resize(200, 62);
    auto* sprite = new CatSpriteView(walk.brain, walk.sheet.get(), &container);
    auto* wear = new CatWearView(walk.brain, &container);
    sprite->resize(200, 62);
    wear->resize(200, 62);
    for (auto _ : state) {
        walk.tick();
        walk.paint(container);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(catFrame);

void tongueFrame(benchmark::State& state)
{
    Walk walk;
    TongueState tongue;
    NotchTongueView view(walk.brain, tongue, walk.sheet.get(), nullptr);
    view.resize(200, 62);
    for (auto _ : state) {
        walk.tick();
        walk.paint(view);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(tongueFrame);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
