// The roamer's two busiest paths: the walkable top of the window at the back
// of 100 overlapping windows (every one in front may cut it), as the 0.4 s
// window poll asks it, and one 1/60 s tick of a thrown cat's flight over 100
// window tops.

#include "RunBenchmarks.h"

#include "cat/roam/Roamer.h"
#include "cat/roam/WindowTops.h"
#include "platform/core/Random.h"
#include "platform/linux/QtScreens.h"
#include "platform/time/VirtualTime.h"
#include "shell/NotchPanel.h"
#include "support/FakeDesktopWindows.h"
#include "support/FakeInputMonitor.h"
#include "support/FakeRunningApplications.h"
#include "support/FakeScreens.h"
#include "support/FakeWindowList.h"
#include "support/FakeWindowMover.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

#include <benchmark/benchmark.h>

namespace {

const Rect screen{0, 0, 2560, 1440};

// 900 × 400 windows strewn over the screen, front first, many of them
// across the back window's top.
QList<DesktopWindow> cascade()
{
    QList<DesktopWindow> list;
    for (int i = 0; i < 100; ++i)
        list.append(FakeWindowList::window(quint32(i + 1),
                                           {100.0 + 12 * ((i * 53) % 100), 100.0 + 6 * ((i * 37) % 100), 900, 400}));
    return list;
}

} // namespace

static void groundOfTheBackWindow(benchmark::State& state)
{
    const WindowTops::Snapshot shot = WindowTops::snapshot(cascade(), true, 1);
    const Rect notch{1180, 1364, 200, 76};
    for (auto _ : state)
        benchmark::DoNotOptimize(WindowTops::ground(100, shot, screen, notch));
}
BENCHMARK(groundOfTheBackWindow);

// The cat is flung from the top of a screen too tall to land on within the
// flight, and one tick is measured at a time; a landed cat is thrown again.
static void flightTick(benchmark::State& state)
{
    VirtualTime time;
    SeededRandom random(1);
    FakeScreens screens;
    const Rect tall{0, 0, 2560, 100000};
    screens.set({{QStringLiteral("tall"), tall, {0, 40, 2560, 99900}, 0, std::nullopt, std::nullopt}});
    FakeWindowList windows;
    windows.list = cascade();
    FakeDesktopWindows desktop;
    FakeRunningApplications apps;
    FakeInputMonitor input;
    FakeWindowMover mover(windows);
    CatBrain brain(time, time, random);
    NotchPanel home(Rect{1180, 99924, 200, 76});
    brain.setHomeOrigin({1180, 99924});
    brain.setAreaWidth(200);
    brain.start();
    home.show();
    Roamer roamer(brain, &home, nullptr, {time, time, random, screens, windows, desktop, apps, input, mover});
    roamer.start();
    const auto fling = [&] {
        brain.snapHome();
        const Point cat{1180 + brain.x(), 99934};
        input.move(cat);
        input.setButtons(Qt::LeftButton);
        // The press reaches the roamer as any press on our windows does.
        QWindow* window = home.windowHandle();
        const QPointF global = QtScreens::desktopSpace().toQt(cat);
        QMouseEvent press(QEvent::MouseButtonPress, window->mapFromGlobal(global), global, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &press);
        for (int i = 0; i < 10; ++i) {
            input.move({800.0 + 20 * i, 99000});
            time.advance(1.0 / 60);
        }
        input.setButtons({});
        time.advance(1.0 / 60);
    };
    int ticks = 0;
    for (auto _ : state) {
        if (!roamer.flying()) {
            state.PauseTiming();
            fling();
            state.ResumeTiming();
        }
        time.advance(1.0 / 60);
        ++ticks;
    }
    state.SetItemsProcessed(ticks);
}
BENCHMARK(flightTick);

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
