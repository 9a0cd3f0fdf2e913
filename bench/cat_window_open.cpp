// The cat window's first open, as the status menu's items open it: a
// launched hub over the tests' fakes (a returning user on level 3 with 100
// coins), then `showCat` until the shown page has been painted, for every
// page. All of it runs on the main thread, which a person feels as a stall
// (budget: 100 ms); "cpu_ms" is the main thread's own time in it, the time
// column the wall clock's. A fresh hub each time, so each open is the
// window's first; the process keeps what Qt loads once (fonts, styles,
// plugins), which the first row pays.

#include "RunBenchmarks.h"

#include "app/HubFixture.h"
#include "platform/log/ProcessTimes.h"
#include "settings/window/SettingsWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The tests' hub and fakes, launched as a returning user.
class Hub final : public AppDelegateTest {
public:
    Hub()
    {
        defaults->set(QStringLiteral("training.xp"), 130);
        defaults->set(QStringLiteral("coins.balance"), 100);
        defaults->set(QStringLiteral("setting.catName"), QStringLiteral("Барсик"));
        hub = std::make_unique<AppDelegate>(servicesAt(time));
        screens.set({external});
        // As the user's start goes: the tongue painted first, the rest of the
        // hub made on the next turn.
        launch();
        if (!hub->statusItem())
            qFatal("the hub's launch stopped at the tongue: the rest of it was never made");
        // The tongue and its panels shown and painted, as long before the user opens the window.
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
    }
    AppDelegate& app() { return *hub; }

private:
    void TestBody() override {}
};

// Whether a widget inside the window's shown page has been painted.
class PagePainted final : public QObject {
public:
    explicit PagePainted(SettingsWindow*& window)
        : window_(window)
    {
    }
    bool painted = false;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !window_ || !window_->view())
            return false;
        QWidget* page = window_->view()->detail();
        auto* widget = qobject_cast<QWidget*>(object);
        if (page && widget && (widget == page || page->isAncestorOf(widget)))
            painted = true;
        return false;
    }

private:
    SettingsWindow*& window_;
};

struct Open {
    double wall; // ms
    double cpu;  // ms of the main thread's own time
};

double threadCpuMs()
{
    return ProcessTimes::threadCpuSeconds() * 1e3;
}

// From `showCat` to the page's first paint.
Open open(AppDelegate& app, CatPage page)
{
    SettingsWindow* window = nullptr;
    PagePainted painted(window);
    qApp->installEventFilter(&painted);
    QElapsedTimer timer;
    timer.start();
    const double cpu = threadCpuMs();
    app.showCat(page);
    window = app.settingsWindow();
    while (!painted.painted)
        QApplication::processEvents();
    const Open took{timer.nsecsElapsed() / 1e6, threadCpuMs() - cpu};
    qApp->removeEventFilter(&painted);
    return took;
}

void openCatWindow(benchmark::State& state)
{
    const auto page = CatPage(state.range(0));
    state.SetLabel(rawValue(page).toStdString());
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto hub = std::make_unique<Hub>();
        state.ResumeTiming();
        const Open took = open(hub->app(), page);
        state.SetIterationTime(took.wall / 1000);
        cpu += took.cpu;
        state.PauseTiming();
        hub.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

// The process's first open of all, home as from the status menu: Qt loads the
// window's fonts, style and icon engine on the way.
void firstOpenInProcess(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto hub = std::make_unique<Hub>();
        state.ResumeTiming();
        const Open took = open(hub->app(), CatPage::home);
        state.SetIterationTime(took.wall / 1000);
        state.counters["cpu_ms"] = took.cpu;
        state.PauseTiming();
        hub.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(firstOpenInProcess)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// Every page, as the window's first.
BENCHMARK(openCatWindow)
    ->DenseRange(0, int(allCases<CatPage>().size()) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Never the user's own settings or stores.
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path() + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/config")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.path() + QStringLiteral("/state")));
    return runBenchmarks<QApplication>(argc, argv);
}
