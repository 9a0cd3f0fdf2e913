// The platformer's frame budget: one update(1/60), render() and the
// nearest-neighbour scale of the 400 × 240 frame to 1200 × 720 (3× on a
// 1512 × 982 or a 1920 × 1080 screen), per state of play; the whole frame,
// the overlay's texts painted over it too; then the parts apart (the render
// alone, the scale alone) and the overlay's texts painted once.
//
// States are moments of the real levels' stored runs, the run going on from
// there: the first level; level 6 (storm flashes, rain, strikes); the dark
// witch level with fireflies and lanterns; a guard level's searchlights;
// level 17 (deep night, water, lasers); level 24 (the flame, gates and
// braziers); a flying level's boss, the star vacuum's beam kept across it.
#include "RunBenchmarks.h"
#include "SheetCats.h"
#include "SimRun.h"
#include "StoredRuns.h"

#include "games/engine/GameSession.h"
#include "games/engine/PixelFrameView.h"
#include "games/overlay/GameOverlayView.h"
#include "platformer/game/CityGame.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>

#include <string>
#include <vector>

namespace {

struct State {
    const char* name;
    int level;
    double second; // where along the level's stored run the frames start
    bool beam = false; // keep the star vacuum firing while its boss is up
};

const std::vector<State>& states()
{
    static const std::vector<State> table{
        {"plain", 0, 10},       {"storm6", 6, 10},      {"witchDark", 10, 10}, {"searchlights", 15, 10},
        {"night17", 17, 10},    {"fire24", 24, 10},     {"flyingBeam", 13, 54, true},
        // The first seconds, with the controls line at the frame's foot.
        {"opening21", 21, 1},
    };
    return table;
}

struct Play {
    const State& state;
    std::vector<QSet<int>> ticks;
    SheetCats cats;
    SimRun run;
    CityGame& game = run.game;
    SimRun::State start;
    QImage screen{1200, 720, QImage::Format_ARGB32_Premultiplied}; // the window's backing store
    QImage scaled{1200, 720, QImage::Format_RGB32};

    explicit Play(const State& s)
        : state(s)
        , ticks(storedTicks(s.level))
        , run(MapChoice{s.level, std::nullopt}, 1)
    {
        game.cats = &cats.cats;
        while (run.ticks < int(s.second * 60) && !game.over)
            run.tick(held());
        start = run.save();
    }

    // Past its end (a run may stop short of the exit) nothing is held.
    QSet<int> held() const
    {
        return std::size_t(run.ticks) < ticks.size() ? ticks[std::size_t(run.ticks)] : QSet<int>{};
    }

    void update()
    {
        // Twenty seconds on from the start, then back to it.
        if (game.over || run.ticks >= start.ticks + 20 * 60)
            run.restore(start);
        run.tick(held());
        if (state.beam && game.boss && game.boss->on) {
            game.boss->beamPhase = 2;
            game.boss->beamY = 120;
        }
    }

    // As the panel's view shows a new frame: scaled once, then copied into
    // the window's backing store.
    void scale()
    {
        PixelFrameView::nearest(game.pixelFrame, scaled);
        QPainter painter(&screen);
        painter.drawImage(QPoint(0, 0), scaled);
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
    }

};

void cityFrame(benchmark::State& bench, const State* s)
{
    Play play(*s);
    for (auto _ : bench) {
        play.update();
        play.game.render();
        play.scale();
    }
}

void cityRender(benchmark::State& bench, const State* s)
{
    Play play(*s);
    for (int i = 0; i < 120; ++i)
        play.update();
    for (auto _ : bench)
        play.game.render();
}

void frameScale(benchmark::State& bench)
{
    Play play(states()[0]);
    play.game.render();
    for (auto _ : bench)
        play.scale();
}
BENCHMARK(frameScale)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// What the overlay is shown: the texts of the game being played.
class Shown : public GameBase {
public:
    bool usesPixelLayer() const override { return true; }
};

// A whole frame as the app makes it: the update and render, the frame scaled
// and copied into the window's backing store, and the overlay over the
// frame painted there again (the frame's view repaints under it every tick,
// so its texts are painted every tick, their places changed or not).
void cityWholeFrame(benchmark::State& bench, const State* s)
{
    Play play(*s);
    auto made = std::make_unique<Shown>();
    Shown& shown = *made;
    shown.screen = play.game.screen;
    shown.notch = play.game.notch;
    GameSession session(GameKind::city, std::move(made));
    session.setPhase({GameSession::Phase::playing, 0});
    GameOverlayView view(session, {});
    view.resize(shown.screen.toSize());
    QImage store(shown.screen.toSize(), QImage::Format_ARGB32_Premultiplied);
    store.fill(Qt::black);
    const QRect frame = play.game.frame.toAlignedRect();
    for (auto _ : bench) {
        play.update();
        play.game.render();
        PixelFrameView::nearest(play.game.pixelFrame, play.scaled);
        QPainter painter(&store);
        painter.drawImage(frame.topLeft(), play.scaled);
        painter.end();
        shown.texts = play.game.texts;
        view.render(&store, frame.topLeft(), QRegion(frame), QWidget::DrawChildren);
        benchmark::DoNotOptimize(store.constBits());
    }
}

// The overlay's texts painted whole, as a new signature makes it: a popup
// floating across the frame redraws it every frame.
void overlayTexts(benchmark::State& bench)
{
    SheetCats cats;
    auto made = std::make_unique<CityGame>(0, CityLevels::sections(0));
    CityGame& game = *made;
    SimRun::Chance random(1);
    game.random = &random;
    game.cats = &cats.cats;
    game.screen = QSizeF(1920, 1080);
    game.notch = QRectF(860, 0, 200, 32);
    game.setup();
    game.introOn = false;
    for (int i = 0; i < 3; ++i)
        game.popups.push_back({QStringLiteral("Чекпойнт"), 200.0 + 30 * i, 100, -50, Qt::white});
    game.render();
    GameSession session(GameKind::city, std::move(made));
    session.setPhase({GameSession::Phase::playing, 0});
    GameOverlayView view(session, {});
    view.resize(1920, 1080);
    QImage canvas(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : bench) {
        canvas.fill(Qt::transparent);
        view.render(&canvas, {}, {}, QWidget::DrawChildren);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(overlayTexts)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

const bool registered = [] {
    for (const State& s : states()) {
        benchmark::RegisterBenchmark((std::string("cityFrame/") + s.name).c_str(), cityFrame, &s)
            ->MeasureProcessCPUTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("cityRender/") + s.name).c_str(), cityRender, &s)
            ->MeasureProcessCPUTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("cityWholeFrame/") + s.name).c_str(), cityWholeFrame, &s)
            ->MeasureProcessCPUTime()
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
