// The shelf panel's costs on the main thread: one tick of the poll that runs
// every 0.1 s while the panel is open, one tick of the press check that runs
// while a button is held after a press in another window, and opening the
// panel with a click on the tongue until its first frame is painted (budget:
// 50 ms), on the empty shelf page and on the timers page, with 50 files on
// the shelf (opening checks every one); building the shelf page's row of 50
// cards and repainting it; one paint of a text card that holds 10 MB on one
// line beside one of 300 characters (budget: the same order, not seconds).

#include "RunBenchmarks.h"

#include "cat/brain/CatBrain.h"
#include "platform/core/Random.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/Defaults.h"
#include "platform/time/VirtualTime.h"
#include "shelf/cards/ShelfCard.h"
#include "shelf/panel/ShelfArea.h"
#include "shelf/panel/ShelfController.h"
#include "shelf/panel/ShelfPanel.h"
#include "shelf/panel/ShelfView.h"
#include "shelf/panel/ShelfUI.h"
#include "shelf/store/ShelfStore.h"
#include "support/FakeHaptics.h"
#include "support/FakeHotKeys.h"
#include "support/FakeInputMonitor.h"
#include "support/FakePasteboard.h"
#include "support/FakePaster.h"
#include "support/FakeWorkspace.h"
#include "support/LogCapture.h"
#include "tabs/timers/CatTimer.h"
#include "tabs/timers/views/TimerTabView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QTemporaryDir* home = nullptr;

constexpr Rect tongue{860, 1018, 200, 62};

// Counts the root view's paints.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct Panel {
    LogCapture log;
    VirtualTime time;
    SeededRandom random{1};
    FakeWorkspace workspace;
    FakePasteboard pasteboard;
    FakeInputMonitor input;
    FakeHotKeys hotKeys;
    FakeHaptics haptics;
    FakePaster paster;
    CatBrain brain{time, time, random};
    CatTimer timers{time, time, Defaults::standard()};
    std::unique_ptr<ShelfController> shelf;
    PaintCounter painted;

    Panel()
    {
        QDir(AppPaths::dataFolder()).removeRecursively();
        auto store = std::make_unique<ShelfStore>(ShelfStore::Services{time, time, random, workspace, pasteboard, Defaults::standard(), QString()});
        ShelfHooks hooks;
        hooks.pages = {{ShelfPage::timer, [this](const ShelfPageContext&) {
                            return new TimerTabView(timers, time, time, haptics);
                        }}};
        hooks.hasTimers = [this] { return !timers.timers().isEmpty(); };
        shelf = std::make_unique<ShelfController>(std::move(store), brain,
                                                  ShelfController::Services{time, time, input, hotKeys, haptics, paster},
                                                  std::move(hooks));
        shelf->setTongue(tongue);
        shelf->start();
        const QString folder = home->path() + QStringLiteral("/files");
        QDir().mkpath(folder);
        for (int i = 0; i < ShelfStore::limit; ++i) {
            const QString path = folder + QStringLiteral("/file %1.txt").arg(i);
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            shelf->store().addFile(QUrl::fromLocalFile(path), false, true);
        }
        shelf->rootView().installEventFilter(&painted);
    }

    // A click on the tongue, until the panel's first frame is painted.
    void openToFirstFrame()
    {
        const int before = painted.paints;
        shelf->tongueClicked();
        while (painted.paints == before)
            QApplication::processEvents();
    }

    void closeAndSettle()
    {
        shelf->close();
        QApplication::processEvents();
    }
};

void openPanel(benchmark::State& state, ShelfPage page)
{
    Panel panel;
    panel.shelf->ui().setTab(page);
    for (auto _ : state) {
        panel.openToFirstFrame();
        state.PauseTiming();
        panel.closeAndSettle();
        state.ResumeTiming();
    }
    if (panel.shelf->store().items().size() != ShelfStore::limit)
        state.SkipWithError("the shelf should hold 50 files");
}
BENCHMARK_CAPTURE(openPanel, shelfPage, ShelfPage::shelf)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openPanel, timersPage, ShelfPage::timer)->Unit(benchmark::kMillisecond);

// The shelf page made with a row of 50 cards, as the panel makes it when
// the page comes up.
void buildShelfRow(benchmark::State& state)
{
    Panel panel;
    for (auto _ : state) {
        ShelfArea area(panel.shelf->store(), panel.shelf->ui(), panel.time, panel.time, CardHooks{},
                       QStringLiteral("Ctrl+ё"));
        area.resize(472, 126);
        benchmark::DoNotOptimize(area.cards().size());
    }
}
BENCHMARK(buildShelfRow)->Unit(benchmark::kMillisecond);

// One repaint of the shelf page with its 50 cards (the visible ones paint).
void repaintShelfPage(benchmark::State& state)
{
    Panel panel;
    ShelfArea area(panel.shelf->store(), panel.shelf->ui(), panel.time, panel.time, CardHooks{},
                   QStringLiteral("Ctrl+ё"));
    area.resize(472, 126);
    QImage frame(area.size() * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    for (auto _ : state) {
        frame.fill(Qt::black);
        area.render(&frame);
    }
}
BENCHMARK(repaintShelfPage)->Unit(benchmark::kMicrosecond);

// A text card's paint, its text of the argument's length without a space:
// 10 MB (what a drop of such a text stores) costs what 300 characters do,
// as the card lays out only the start it shows.
void paintTextCard(benchmark::State& state)
{
    Panel panel;
    ShelfStore& store = panel.shelf->store();
    store.addText(QString(state.range(0), QLatin1Char('a')));
    ShelfCard card(store.items().front(), store, panel.shelf->ui(), panel.time, panel.time, CardHooks{});
    card.resize(ShelfCard::cardWidth, ShelfCard::cardHeight);
    QImage frame(card.size() * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    for (auto _ : state) {
        frame.fill(Qt::black);
        card.render(&frame);
    }
}
BENCHMARK(paintTextCard)->Arg(300)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);

void pollTick(benchmark::State& state)
{
    Panel panel;
    panel.input.move({760, 900});
    panel.shelf->open(ShelfMode::hover);
    for (auto _ : state)
        panel.time.advance(ShelfController::pollInterval);
    if (!panel.shelf->isOpen())
        state.SkipWithError("the panel should stay open");
}
BENCHMARK(pollTick);

void pressCheck(benchmark::State& state)
{
    Panel panel;
    // A plain press held beside the tongue: every check looks, none opens.
    panel.input.move({tongue.maxX() + 40, tongue.minY() - 20});
    panel.input.pressLeft();
    for (auto _ : state)
        panel.time.advance(ShelfController::pressInterval);
    if (panel.shelf->isOpen() || !panel.shelf->checkingPress())
        state.SkipWithError("the press check should run and open nothing");
}
BENCHMARK(pressCheck);

} // namespace

int main(int argc, char** argv)
{
    // Never the user's own shelf or settings.
    QTemporaryDir dir;
    home = &dir;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path() + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/config")));
    return runBenchmarks<QApplication>(argc, argv);
}
