// The cost of a mini-game's frame, sixty of which run every second while it
// plays, on a 1920 × 1080 screen: the game's update and its draw lists alone;
// a whole frame, that and the overlay repainting what changed; the whole
// overlay painted at once with the heads-up display;
// and the overlay once the game is over, with the result card over the last
// frame. Each game is kept busy: the snake, 70 beads long, moves every frame
// round the grid's edge; the pong rally never ends, the paw always under the
// ball; the typist types a letter every eighth frame (7.5 a second, a fast
// typist), one in four of them wrong; the chase runs in its swarm, nine cats
// after a mouse the pointer drives round a circle; the runner, at 20 points
// with every obstacle kind, jumps twice a second; the fish game, at 50 points
// (a toss every 0.42 s, hard falls), has its cat sweep after the pointer. CPU times are the process's,
// so the painter's helper threads count too. The pictures have the screen's
// pixel ratio: QT_SCALE_FACTOR=2 measures a HiDPI screen.

#include "RunBenchmarks.h"
#include "SheetCats.h"

#include "games/engine/GameSession.h"
#include "games/overlay/GameOverlayView.h"
#include "games/overlay/RepaintTracker.h"
#include "games/play/ChaseGame.h"
#include "games/play/FishGame.h"
#include "games/play/RunnerGame.h"
#include "games/play/PongGame.h"
#include "games/play/SnakeGame.h"
#include "games/play/TypingGame.h"
#include "platform/core/Random.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr double tick = 1.0 / 60;

// A game on a 1920 × 1080 screen with a 32-point top panel, set up as the
// controller does, inside the session the overlay reads.
template <class Game>
struct Playing {
    SheetCats cats;
    SeededRandom random{1};
    GameSession session;
    Game& game;
    GameInput input;

    explicit Playing(GameKind kind)
        : session(kind, std::make_unique<Game>())
        , game(static_cast<Game&>(session.game()))
    {
        game.screen = QSizeF(1920, 1080);
        game.notch = QRectF(860, 0, 200, 32);
        game.cats = &cats.cats;
        game.random = &random;
        game.setup();
        game.render();
        session.setPhase({GameSession::Phase::playing, 0});
    }
};

// The snake runs clockwise round the edge of the grid, turning at the corners.
struct SnakeRound : Playing<SnakeGame> {
    std::vector<QPoint> ring;

    SnakeRound()
        : Playing(GameKind::snake)
    {
        for (int x = 0; x < SnakeGame::cols; ++x)
            ring.emplace_back(x, 0);
        for (int y = 1; y < SnakeGame::rows; ++y)
            ring.emplace_back(SnakeGame::cols - 1, y);
        for (int x = SnakeGame::cols - 2; x >= 0; --x)
            ring.emplace_back(x, SnakeGame::rows - 1);
        for (int y = SnakeGame::rows - 2; y > 0; --y)
            ring.emplace_back(0, y);
        game.body.clear();
        for (int k = 69; k >= 0; --k)
            game.body.push_back(ring[std::size_t(k)]);
        game.dir = 1;
        game.food = QPoint(12, 6); // inside the ring, never eaten
        game.score = 67;
    }

    void frame()
    {
        const QPoint head = game.body.front();
        const int turn = head == QPoint(SnakeGame::cols - 1, 0)                    ? 2
                         : head == QPoint(SnakeGame::cols - 1, SnakeGame::rows - 1) ? 3
                         : head == QPoint(0, SnakeGame::rows - 1)                   ? 0
                         : head == QPoint(0, 0)                                     ? 1
                                                                                    : -1;
        input.dirs.clear();
        if (turn >= 0)
            input.dirs.push_back(turn);
        // A move every frame: the busiest tick there is.
        game.update(game.interval, input);
        game.render();
    }
};

struct PongRally : Playing<PongGame> {
    PongRally()
        : Playing(GameKind::pong)
    {
        game.catSkill = 10; // a sure cat
    }

    void frame()
    {
        input.mouse = QPointF(0, game.ball.y());
        game.lives = 3;
        game.opponentLives = 3;
        game.update(tick, input);
        game.render();
    }
};

struct Typist : Playing<TypingGame> {
    int n = 0;

    Typist()
        : Playing(GameKind::typing)
    {
    }

    void frame()
    {
        ++n;
        const bool right = n % 32 != 0 && game.typed < game.word.size();
        input.chars = n % 8 != 0 ? QString() : right ? QString(game.word[game.typed]) : QStringLiteral("ж");
        game.lives = 3;
        game.update(tick, input);
        game.render();
    }
};

// The player in a costume, so every plain coat joins the swarm at 95 s: nine
// cats. The pointer runs round a 300-point circle once every 1.5 s; a catch
// does not stop the bench.
struct ChaseSwarm : Playing<ChaseGame> {
    int n = 0;

    ChaseSwarm()
        : Playing(GameKind::chase)
    {
        game.skin = CatSkin::hero;
        game.chasers[0].skin = CatSkin::hero;
        game.t = 95 - tick;
        frame(); // the pair, the tired cats and the swarm arrive at once
    }

    void frame()
    {
        const double a = 2 * std::numbers::pi * (n++ % 90) / 90;
        input.mouse = QPointF(960 + 300 * std::cos(a), 620 + 300 * std::sin(a));
        game.update(tick, input);
        game.render();
    }
};

// A crash does not stop the bench: obstacles keep coming at 620 points a second.
struct RunnerJumps : Playing<RunnerGame> {
    int n = 0;

    RunnerJumps()
        : Playing(GameKind::runner)
    {
    }

    void frame()
    {
        game.score = 20;
        input.clicks = ++n % 30 == 0 ? 1 : 0;
        game.update(tick, input);
        game.render();
    }
};

// Lives never run out, so things keep falling over the whole screen.
struct FishRain : Playing<FishGame> {
    int n = 0;

    FishRain()
        : Playing(GameKind::fish)
    {
    }

    void frame()
    {
        game.score = 50;
        game.lives = 3;
        input.mouse = QPointF(960 + 800 * std::sin(++n / 40.0), 540);
        game.update(tick, input);
        game.render();
    }
};

// The overlay of a session drawn into a screen-sized picture at the screen's pixels a point.
struct Screen {
    GameSession& session;
    GameOverlayView view;
    QImage canvas;
    RepaintTracker repaints;
    TextSizes sizes;

    explicit Screen(GameSession& session)
        : session(session)
        , view(session, {})
        , canvas(int(1920 * qApp->devicePixelRatio()), int(1080 * qApp->devicePixelRatio()),
                 QImage::Format_ARGB32_Premultiplied)
    {
        view.resize(1920, 1080);
        canvas.setDevicePixelRatio(qApp->devicePixelRatio());
    }

    // All of it, as when the panel opens or the phase changes.
    void paint()
    {
        canvas.fill(Qt::transparent);
        view.render(&canvas, {}, {}, QWidget::DrawChildren);
        repaints.next(session, sizes);
        benchmark::DoNotOptimize(canvas.constBits());
    }

    // What a frame repaints, as the overlay asks for it: the window's backing
    // store clears each rectangle of the region, then the view paints them.
    void repaint()
    {
        const QRegion dirty = repaints.next(session, sizes).value_or(QRegion(view.rect()));
        QPainter clear(&canvas);
        clear.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& part : dirty)
            clear.fillRect(part, Qt::transparent);
        clear.end();
        view.render(&canvas, dirty.boundingRect().topLeft(), dirty, QWidget::DrawChildren);
        benchmark::DoNotOptimize(canvas.constBits());
    }
};

template <class Busy>
void gameUpdate(benchmark::State& state)
{
    Busy busy;
    for (auto _ : state)
        busy.frame();
    state.SetItemsProcessed(state.iterations());
}

template <class Busy>
void gameFrame(benchmark::State& state)
{
    Busy busy;
    Screen screen(busy.session);
    screen.paint();
    for (auto _ : state) {
        busy.frame();
        screen.repaint();
    }
    state.SetItemsProcessed(state.iterations());
    // Times the field under the game was drawn again into its picture.
    state.counters["layers"] = screen.view.layersMade();
}

template <class Busy>
void overlayPaint(benchmark::State& state)
{
    Busy busy;
    Screen screen(busy.session);
    for (auto _ : state) {
        busy.frame();
        screen.paint();
    }
    state.SetItemsProcessed(state.iterations());
}

template <class Busy>
void resultCard(benchmark::State& state)
{
    Busy busy;
    Screen screen(busy.session);
    for (int i = 0; i < 30; ++i)
        busy.frame();
    busy.session.setPhase({GameSession::Phase::over, 0});
    busy.session.setCup(3);
    busy.session.setResult(GameSession::Result{busy.game.score, busy.game.score, true, {0, 1, 2}});
    for (auto _ : state)
        screen.paint();
    state.SetItemsProcessed(state.iterations());
}

} // namespace

// The game alone: update and draw lists.
BENCHMARK(gameUpdate<SnakeRound>)->Name("gameUpdate/snake")->MeasureProcessCPUTime();
BENCHMARK(gameUpdate<PongRally>)->Name("gameUpdate/pong")->MeasureProcessCPUTime();
BENCHMARK(gameUpdate<Typist>)->Name("gameUpdate/typing")->MeasureProcessCPUTime();
BENCHMARK(gameUpdate<ChaseSwarm>)->Name("gameUpdate/chase")->MeasureProcessCPUTime();
BENCHMARK(gameUpdate<RunnerJumps>)->Name("gameUpdate/runner")->MeasureProcessCPUTime();
BENCHMARK(gameUpdate<FishRain>)->Name("gameUpdate/fish")->MeasureProcessCPUTime();
// A whole frame: update, draw lists and the repaint of what changed.
BENCHMARK(gameFrame<SnakeRound>)->Name("gameFrame/snake")->MeasureProcessCPUTime();
BENCHMARK(gameFrame<PongRally>)->Name("gameFrame/pong")->MeasureProcessCPUTime();
BENCHMARK(gameFrame<Typist>)->Name("gameFrame/typing")->MeasureProcessCPUTime();
BENCHMARK(gameFrame<ChaseSwarm>)->Name("gameFrame/chase")->MeasureProcessCPUTime();
BENCHMARK(gameFrame<RunnerJumps>)->Name("gameFrame/runner")->MeasureProcessCPUTime();
BENCHMARK(gameFrame<FishRain>)->Name("gameFrame/fish")->MeasureProcessCPUTime();
// The whole overlay at once: a busy frame with the heads-up display.
BENCHMARK(overlayPaint<SnakeRound>)->Name("overlayPaint/snake")->MeasureProcessCPUTime();
BENCHMARK(overlayPaint<PongRally>)->Name("overlayPaint/pong")->MeasureProcessCPUTime();
BENCHMARK(overlayPaint<ChaseSwarm>)->Name("overlayPaint/chase")->MeasureProcessCPUTime();
// The end: the last frame under the result card with a cup and three medals.
BENCHMARK(resultCard<SnakeRound>)->Name("resultCard/snake")->MeasureProcessCPUTime();

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
