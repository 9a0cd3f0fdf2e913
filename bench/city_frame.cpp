// The platformer's frame budget: one update(1/60), render() and the
// nearest-neighbour scale of the 400 × 240 frame to 1200 × 720 (3× on a
// 1920 × 1080 screen), per state of play; then the parts apart (the render
// alone, the scale alone) and the overlay's texts painted once.
//
// States: a plain level; level 6 (storm flashes, rain, strikes); the dark
// witch level with fireflies and lanterns; seven searchlights on a guard
// level; level 17 (deep night, water, lasers); level 24 (the flame, gates
// and braziers); a flying level with the star vacuum's beam across it.
#include "RunBenchmarks.h"
#include "SheetCats.h"

#include "games/engine/GameSession.h"
#include "games/engine/PixelFrameView.h"
#include "games/overlay/GameOverlayView.h"
#include "platform/core/Random.h"
#include "platformer/game/CityGame.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>

#include <string>
#include <vector>

namespace {

constexpr int columns = 120;

// Floor along row 11, the start at the left, the exit at the right; each
// mark (character, first column, step, row) repeats along the map.
struct Mark {
    char ch;
    int first;
    int step;
    int row;
};

struct Fixture {
    std::vector<std::string> rows;
    MapSections sections;

    explicit Fixture(const std::vector<Mark>& marks)
    {
        for (int r = 0; r < 12; ++r)
            rows.emplace_back(std::size_t(columns), r == 11 ? '#' : '.');
        for (const Mark& m : marks)
            for (int c = m.first; c < columns - 4; c += std::max(m.step, 1)) {
                rows[std::size_t(m.row)][std::size_t(c)] = m.ch;
                if (m.step <= 0)
                    break;
            }
        rows[10][1] = 'S';
        rows[10][columns - 3] = 'E';
        MapSection section;
        for (const auto& row : rows)
            section.push_back(row);
        sections.push_back(section);
    }
};

struct State {
    const char* name;
    int level;
    std::vector<Mark> marks;
    bool breathe = false; // hold X (the dragon's flame)
    bool beam = false;    // keep the star vacuum firing
};

const std::vector<State>& states()
{
    static const std::vector<State> table{
        {"plain", 0, {{'f', 4, 5, 8}, {'=', 6, 17, 6}, {'H', 9, 31, 5}, {'C', 20, 40, 10}, {'v', 12, 15, 10}}},
        {"storm6", 6, {{'f', 4, 5, 8}, {'Z', 8, 12, 1}, {'v', 12, 15, 10}}},
        {"witchDark", 10, {{'y', 3, 3, 7}, {'y', 4, 3, 5}, {'l', 6, 10, 10}, {'f', 4, 5, 8}}},
        {"searchlights", 15, {{'!', 3, 3, 1}, {'f', 4, 5, 8}, {'v', 12, 15, 10}}},
        {"night17", 17, {{'-', 6, 12, 7}, {'|', 10, 12, 3}, {'l', 6, 10, 10}, {'y', 5, 4, 6}}},
        {"fire24", 24, {{'&', 6, 14, 10}, {'@', 12, 14, 8}, {'@', 12, 14, 9}, {'@', 12, 14, 10}, {'%', 9, 7, 9}},
         true},
        {"flyingBeam", 13, {{'K', 16, 0, 4}, {'f', 4, 5, 5}}, false, true},
    };
    return table;
}

struct Play {
    const State& state;
    Fixture fixture;
    SheetCats cats;
    SeededRandom random{1};
    std::unique_ptr<GameSession> session;
    CityGame* game = nullptr;
    GameInput input;
    int tick = 0;
    QImage screen{1200, 720, QImage::Format_ARGB32_Premultiplied}; // the window's backing store
    QImage scaled{1200, 720, QImage::Format_RGB32};

    explicit Play(const State& s)
        : state(s)
        , fixture(s.marks)
    {
        restart();
    }

    void restart()
    {
        auto made = std::make_unique<CityGame>(state.level, fixture.sections);
        made->random = &random;
        made->cats = &cats.cats;
        made->screen = QSizeF(1920, 1080);
        made->notch = QRectF(860, 0, 200, 32);
        made->setup();
        made->introOn = false;
        game = made.get();
        session = std::make_unique<GameSession>(GameKind::city, std::move(made));
        session->setPhase({GameSession::Phase::playing, 0});
    }

    void update()
    {
        input.held = {124};
        if (state.breathe)
            input.held.insert(7); // X
        input.pressed = tick % 40 == 0 ? QSet<int>{49} : QSet<int>{};
        input.held |= input.pressed;
        game->update(1.0 / 60, input);
        if (state.beam && game->boss) {
            game->boss->on = true;
            game->boss->beamPhase = 2;
            game->boss->beamY = 120;
        }
        if (game->over || game->hero.dead > 0.5 || game->hero.x > columns * 16 - 80)
            restart();
        ++tick;
    }

    // As the panel's view shows a new frame: scaled once, then copied into
    // the window's backing store.
    void scale()
    {
        PixelFrameView::nearest(game->pixelFrame, scaled);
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
        play.game->render();
        play.scale();
    }
}

void cityRender(benchmark::State& bench, const State* s)
{
    Play play(*s);
    for (int i = 0; i < 120; ++i)
        play.update();
    for (auto _ : bench)
        play.game->render();
}

void frameScale(benchmark::State& bench)
{
    Play play(states()[0]);
    play.game->render();
    for (auto _ : bench)
        play.scale();
}
BENCHMARK(frameScale)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The overlay's texts painted whole, as a new signature makes it: a popup
// floating across the frame redraws it every frame.
void overlayTexts(benchmark::State& bench)
{
    Play play(states()[0]);
    for (int i = 0; i < 3; ++i)
        play.game->popups.push_back({QStringLiteral("Чекпойнт"), 200.0 + 30 * i, 100, -50, Qt::white});
    play.game->render();
    GameOverlayView view(*play.session, {});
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
    }
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
