// The «Комп» page's cost while it is on screen: one sample of the machine's
// counters over the real /proc and /sys (what the page pays every second),
// and one repaint of the page with full one-minute histories.

#include "RunBenchmarks.h"

#include "platform/linux/ProcSystemCounters.h"
#include "platform/storage/Defaults.h"
#include "support/FakePasteboard.h"
#include "support/FakeSystemCounters.h"
#include "support/VirtualTime.h"
#include "system/color/ColorPick.h"
#include "system/stats/SystemStats.h"
#include "system/views/MacTabView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

void sampleProcAndSys(benchmark::State& state)
{
    Defaults defaults;
    Defaults* before = Defaults::setStandard(&defaults);
    VirtualTime time;
    ProcSystemCounters counters;
    SystemStats stats(counters, time, time);
    stats.attach(); // the first sample: every reading remembered
    for (auto _ : state)
        time.advance(SystemStats::sampleInterval);
    stats.detach();
    state.counters["cpu"] = double(stats.cpu().size());
    state.counters["disk"] = double(stats.diskRead().size());
    Defaults::setStandard(before);
}
BENCHMARK(sampleProcAndSys)->Unit(benchmark::kMicrosecond);

void repaintPage(benchmark::State& state)
{
    Defaults defaults;
    Defaults* before = Defaults::setStandard(&defaults);
    VirtualTime time;
    FakeSystemCounters counters;
    FakePasteboard pasteboard;
    SystemStats stats(counters, time, time);
    ColorPick pick({defaults, time, pasteboard, [] { return std::unique_ptr<ColorSampler>(); }});
    pick.setHistory({0x1A2B3C, 0xFF8000, 0x808080, 0x30D158, 0xFF453A, 0x0A84FF, 0xBF5AF2, 0xFFFFFF});
    // A busy minute: every chart full, the network and disk ones with both lines.
    counters.mem = SystemCounters::Memory{16e9, 6e9};
    counters.net = counters.disk = SystemCounters::ByteTotals{0, 0};
    {
        MacTabView view({pick, stats, time, pasteboard});
        view.resize(472, MacTabView::height);
        view.show();
        for (int i = 0; i < SystemStats::historyLength + 1; ++i) {
            counters.work(quint64(i % 7) * 100, 700);
            counters.net->in += quint64(i) * 40000;
            counters.net->out += quint64(i) * 9000;
            counters.disk->in += quint64(i % 5) * 1000000;
            counters.disk->out += quint64(i % 3) * 300000;
            time.advance(SystemStats::sampleInterval);
        }
        QImage frame(view.size() * 2, QImage::Format_ARGB32_Premultiplied);
        frame.setDevicePixelRatio(2);
        for (auto _ : state) {
            frame.fill(Qt::black);
            view.render(&frame);
        }
        state.SetItemsProcessed(state.iterations());
    }
    Defaults::setStandard(before);
}
BENCHMARK(repaintPage)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
