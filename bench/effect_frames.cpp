// The cost of one frame of the desktop effects that animate at 30 frames a
// second: the fire breath at full length with its embers (a 300-point flame),
// and the firework just after its burst, with the flash and every spark and
// its tail. Each frame is painted into an image the size of its panel.

#include "RunBenchmarks.h"

#include "expression/effects/FireBreathView.h"
#include "expression/effects/Fireworks.h"
#include "expression/effects/FireworksView.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

void paint(QWidget& view, QImage& canvas)
{
    canvas.fill(Qt::transparent);
    view.render(&canvas, {}, {}, QWidget::DrawChildren);
    benchmark::DoNotOptimize(canvas.constBits());
}

void fireFrame(benchmark::State& state)
{
    FireBreathView view;
    view.resize(348, 48);
    view.setFrom({100, 500});
    view.setTo({400, 500});
    view.setOrigin({76, 476});
    QImage canvas(348, 48, QImage::Format_ARGB32_Premultiplied);
    int frame = 8;
    for (auto _ : state) {
        // Frames 8 to 22: the whole flame, and the embers at the target.
        view.setFrameNo(frame);
        frame = frame == 22 ? 8 : frame + 1;
        paint(view, canvas);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(fireFrame);

void fireworksFrame(benchmark::State& state)
{
    FireworksView view;
    const int side = int(Fireworks::side);
    view.resize(side, side);
    view.setPath({700, 900}, {790, 1010});
    view.setOrigin({668, 888});
    view.makeSparks(7);
    view.setFrameNo(FireworksView::burstFrame + 1);
    QImage canvas(side, side, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        paint(view, canvas);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(fireworksFrame);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
