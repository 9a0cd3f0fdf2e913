/*
 * Moves a snake over a grid in whole-cell steps while ticks arrive at their own pace. Each tick
 * queues the presses and adds up time; once an interval has passed, a single move takes a turn
 * from the queue, checks the next cell and either shifts the body or grows it. The body runs from
 * head at the front to tail at the back, and the food lies on a cell outside it, which the move
 * relies on.
 */
#include "games/play/SnakeGame.h"

#include "cat/pixel/PixelArt.h"
#include "cat/sprites/CoatPalette.h"
#include "games/art/GameArt.h"
#include "games/overlay/GameOverlayView.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <array>

namespace {

// Clockwise from up, so (dir + 2) % 4 is the opposite way: 1, right, gives 3, left. Presses use
// the same numbers, and so does the head's flip in render().
constexpr std::array<QPoint, 4> steps{QPoint(0, -1), QPoint(1, 0), QPoint(0, 1), QPoint(-1, 0)};
// Head at column 6, row 6, the tail to its left.
const std::deque<QPoint> startingBody{QPoint(6, 6), QPoint(5, 6), QPoint(4, 6)};

// Until the snake first moves.
GameText hint(QPointF at)
{
    return {QStringLiteral("Стрелки или WASD"), at, 15, QColor::fromRgbF(1, 1, 1, 0.7f)};
}

bool onGrid(QPoint at)
{
    return at.x() >= 0 && at.x() < SnakeGame::cols && at.y() >= 0 && at.y() < SnakeGame::rows;
}

} // namespace

void SnakeGame::setup()
{
    f = field(616, 328);
    clipRect = f;
    // Set before placeFood(), which picks a cell the body doesn't cover.
    body = startingBody;
    dir = 1;
    const std::array<PixelInk, 3> palette{
        {{'K', GameArt::outline}, {'o', coatColor(skin, SheetColor::coat)}, {'w', 0xFAE6E6}}};
    head = PixelArt::image(GameArt::headRows, palette);
    free_.reserve(std::size_t(cols * rows));
    placeFood();
    // Under the board, clear of the HUD above it and of the countdown.
    hintAt_ = GameOverlayView::clearOfCountdown(*this, hint(QPointF(f.center().x(), f.bottom() + 18)));
}

void SnakeGame::update(double dt, const GameInput& input)
{
    for (const int press : input.dirs)
        if (queued.size() < queueLimit)
            queued.push_back(press);
    step += dt;
    if (step < interval)
        return;
    // Time beyond the interval is dropped, so a long tick still makes one move and never a burst
    // of them.
    step = 0;
    move();
}

void SnakeGame::move()
{
    // At most one turn a move: presses that would go on or reverse are dropped.
    while (!queued.empty()) {
        // Judged against the direction at the time of the move, not of the press. Going right with
        // right, left, up queued, the first two are dropped and up is taken; anything after it
        // waits for the next move.
        const int press = queued.front();
        queued.pop_front();
        if (press != dir && press != (dir + 2) % 4) {
            dir = press;
            break;
        }
    }
    const QPoint next = body.front() + steps[std::size_t(dir)];
    // The tail leaves its cell on this move, so the head may take it.
    if (!onGrid(next) || std::find(body.begin(), body.end() - 1, next) != body.end() - 1) {
        over = true;
        haptic(HapticPattern::levelChange);
        return;
    }
    body.push_front(next);
    if (next != food) {
        // Head added and tail removed keeps the length. When food is eaten the tail stays, and the
        // head can't have landed on it, since food never lies under the body.
        body.pop_back();
        return;
    }
    score += 1;
    // 0.16 s a move at first, 0.13 s at 10 points, 0.07 s from 30 on.
    interval = std::max(0.16 - 0.003 * score, 0.07);
    haptic(HapticPattern::generic);
    if (!placeFood())
        over = true;
}

bool SnakeGame::placeFood()
{
    // Rebuilt from scratch after the head has moved in, so the new food can't appear under it.
    free_.clear();
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x)
            if (std::find(body.begin(), body.end(), QPoint(x, y)) == body.end())
                free_.emplace_back(x, y);
    if (free_.empty())
        return false;
    // Picking from the free cells takes one draw however full the board is. The bounds need at
    // least one cell, hence the return above; move() takes that false as a full board and ends the
    // game.
    food = free_[std::size_t(random->integer(0, int(free_.size()) - 1))];
    return true;
}

QPointF SnakeGame::centre(QPoint at) const
{
    return {f.left() + 8 + (at.x() + 0.5) * cell, f.top() + 8 + (at.y() + 0.5) * cell};
}

void SnakeGame::render()
{
    clear();
    boxes.push_back({f, QColor::fromRgbF(0, 0, 0, 0.85f), 16, QColor::fromRgbF(1, 1, 1, 0.15f)});
    const QColor check = QColor::fromRgbF(1, 1, 1, 0.03f);
    for (int y = 0; y < rows; ++y)
        for (int x = (y % 2); x < cols; x += 2)
            boxes.push_back({QRectF(f.left() + 8 + x * cell, f.top() + 8 + y * cell, cell, cell), check, 0, {}});
    if (const auto fish = sprite(GameArt::fish(), centre(food), 2))
        sprites.push_back(*fish);
    const QColor bead = QColor::fromRgbF(0.93f, 0.35f, 0.51f);
    const QColor core = QColor::fromRgbF(0.78f, 0.2f, 0.38f);
    // From the tail to the head, so the head lies on top.
    for (std::size_t k = body.size(); k-- > 1;) {
        // Beads shrink by 2% each from the head back, down to half size from the 25th on.
        const double m = 1 - std::min(0.02 * double(k), 0.5);
        const QPointF at = centre(body[k]);
        dots.push_back({at, 8.64 * m, bead});
        dots.push_back({at, 3.84 * m, core});
    }
    if (const auto face = sprite(head, centre(body.front()), 2.6, dir == 3))
        sprites.push_back(*face);
    if (score == 0 && body == startingBody)
        texts.push_back(hint(hintAt_));
}
