// The cost of one frame of the cat on the tongue, ten of which are drawn every
// second while it moves: a brain tick, then the repaint of the cat's sprite
// and wardrobe layers or of the whole tongue, also with the timers' clock in
// its corner, counting down or shaking through a ring. The cat is dressed in
// a crown, glasses and the scarf and walks to and fro along its strip, so
// every tick changes its frame and position.

#include "RunBenchmarks.h"

#include "app/NotchTongueView.h"
#include "cat/brain/CatBrain.h"
#include "cat/sprites/CatSpriteSheet.h"
#include "cat/views/CatSpriteView.h"
#include "cat/views/CatWearView.h"
#include "platform/core/Random.h"
#include "platform/storage/Defaults.h"
#include "platform/time/VirtualTime.h"
#include "shell/TongueState.h"
#include "support/LogCapture.h"
#include "tabs/timers/CatTimer.h"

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
    NotchTongueView view(walk.brain, tongue, walk.sheet.get(), std::nullopt);
    view.resize(200, 62);
    for (auto _ : state) {
        walk.tick();
        walk.paint(view);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(tongueFrame);

// The timers' engine on the walk's time, quiet: no sound, no Space key, its
// log lines kept off the user's log.
struct Timers {
    LogCapture log;
    Defaults defaults;
    CatTimer engine;

    explicit Timers(VirtualTime& time)
        : engine(time, time, defaults)
    {
        engine.playSound = [](const QString&) {};
        engine.holdSpaceKey = [](std::function<void()>) { return false; };
    }
};

void tongueWithClock(benchmark::State& state)
{
    Walk walk;
    Timers timers(walk.time);
    timers.engine.start({QStringLiteral("Чай"), 3600, 2});
    TongueState tongue;
    NotchTongueView view(walk.brain, tongue, walk.sheet.get(),
                         NotchTongueView::Timers{timers.engine, walk.time, walk.time});
    view.resize(200, 62);
    view.show();
    walk.paint(view); // the faces load on the first paint
    for (auto _ : state) {
        walk.tick();
        walk.paint(view);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(tongueWithClock);

void tongueRinging(benchmark::State& state)
{
    Walk walk;
    Timers timers(walk.time);
    TongueState tongue;
    NotchTongueView view(walk.brain, tongue, walk.sheet.get(),
                         NotchTongueView::Timers{timers.engine, walk.time, walk.time});
    view.resize(200, 62);
    view.show();
    walk.paint(view);
    for (auto _ : state) {
        if (!timers.engine.ringColor()) {
            // A ring lasts 30 s of the walk's time; the next one starts out of the count.
            state.PauseTiming();
            timers.engine.start({QStringLiteral("Чай"), 1, 2});
            walk.time.advance(1);
            state.ResumeTiming();
        }
        walk.tick();
        walk.paint(view);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(tongueRinging);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
