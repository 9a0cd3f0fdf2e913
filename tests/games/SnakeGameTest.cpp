#include "PlayedGame.h"

#include "games/play/SnakeGame.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

namespace {

struct Snake : PlayedGame<SnakeGame> {
    Snake()
    {
        random.pushInteger(0, 0, 321); // the first fish in the grid's first free cell, (0, 0)
        start();
    }

    GameInput presses(std::vector<int> dirs)
    {
        GameInput input;
        input.dirs = std::move(dirs);
        return input;
    }

    // Ticks until the snake has moved once (or crashed); the ticks it took.
    int moveOnce(const GameInput& first = {})
    {
        const auto before = game.body;
        tick(first);
        int n = 1;
        while (game.body == before && !game.over && n < 60) {
            tick();
            ++n;
        }
        return n;
    }

    QPoint head() const { return game.body.front(); }
};

// Every cell of the grid but `left`, head first.
std::deque<QPoint> everyCellBut(QPoint head, const std::vector<QPoint>& left)
{
    std::deque<QPoint> body{head};
    for (int y = 0; y < SnakeGame::rows; ++y)
        for (int x = 0; x < SnakeGame::cols; ++x)
            if (QPoint(x, y) != head && std::find(left.begin(), left.end(), QPoint(x, y)) == left.end())
                body.push_back(QPoint(x, y));
    return body;
}

} // namespace

TEST(SnakeGame, StartsHeadingRightAndMovesEveryInterval)
{
    Snake s;
    EXPECT_EQ(s.game.body, (std::deque<QPoint>{{6, 6}, {5, 6}, {4, 6}}));
    EXPECT_EQ(s.game.food, QPoint(0, 0));
    EXPECT_EQ(s.game.clipRect, QRectF(448, 126, 616, 328));
    EXPECT_EQ(s.game.centre({0, 0}), QPointF(468, 146));
    // 0.16 s: the tenth tick of 1/60 s moves it.
    EXPECT_EQ(s.moveOnce(), 10);
    EXPECT_EQ(s.game.body, (std::deque<QPoint>{{7, 6}, {6, 6}, {5, 6}}));
}

TEST(SnakeGame, TurnsQueueUpToThreeAndDropRejectedOnes)
{
    // Heading right: right (the same) and left (the opposite) are dropped
    // when taken, up turns; the fourth press (left) never got in the queue.
    Snake s;
    s.moveOnce(s.presses({1, 3, 0, 3}));
    EXPECT_EQ(s.game.dir, 0);
    EXPECT_EQ(s.head(), QPoint(6, 5));
    EXPECT_TRUE(s.game.queued.empty());
    s.moveOnce();
    EXPECT_EQ(s.head(), QPoint(6, 4));

    // Up then left within one move: up on this move, left on the next.
    Snake quick;
    quick.moveOnce(quick.presses({0, 3}));
    EXPECT_EQ(quick.head(), QPoint(6, 5));
    quick.moveOnce();
    EXPECT_EQ(quick.head(), QPoint(5, 5));
}

TEST(SnakeGame, TheHeadMayTakeTheCellTheTailLeaves)
{
    Snake s;
    // A ring of four: the head's next cell down is the tail's.
    s.game.body = {{5, 5}, {6, 5}, {6, 6}, {5, 6}};
    s.game.dir = 2;
    s.moveOnce();
    EXPECT_FALSE(s.game.over);
    EXPECT_EQ(s.game.body, (std::deque<QPoint>{{5, 6}, {5, 5}, {6, 5}, {6, 6}}));

    // One bead longer, that cell is the body's: a crash.
    Snake longer;
    longer.game.body = {{5, 5}, {6, 5}, {6, 6}, {5, 6}, {4, 6}};
    longer.game.dir = 2;
    longer.moveOnce();
    EXPECT_TRUE(longer.game.over);
    EXPECT_EQ(longer.haptics.performed, (QList<HapticPattern>{HapticPattern::levelChange}));
}

TEST(SnakeGame, EveryEdgeEndsTheGame)
{
    const std::vector<std::pair<QPoint, int>> cases{{{12, 0}, 0}, {{24, 6}, 1}, {{12, 12}, 2}, {{0, 6}, 3}};
    for (const auto& [at, dir] : cases) {
        Snake s;
        s.game.body = {at};
        s.game.dir = dir;
        s.moveOnce();
        EXPECT_TRUE(s.game.over) << at.x() << ',' << at.y();
        EXPECT_EQ(s.head(), at); // nothing else changes
    }
}

TEST(SnakeGame, EachFishGrowsTheSnakeAndShortensTheInterval)
{
    // The interval after the fish that makes the score s: max(0.16 − 0.003 s, 0.07).
    const std::vector<std::pair<int, double>> cases{{1, 0.157}, {10, 0.13}, {29, 0.073}, {30, 0.07}, {45, 0.07}};
    for (const auto& [s, interval] : cases) {
        Snake snake;
        snake.game.score = s - 1;
        snake.game.food = QPoint(7, 6); // just ahead
        snake.random.pushInteger(0, 0, 321);
        snake.moveOnce();
        EXPECT_EQ(snake.game.score, s);
        EXPECT_NEAR(snake.game.interval, interval, 1e-9) << s;
        EXPECT_EQ(snake.game.body.size(), 4u);
        EXPECT_EQ(snake.haptics.performed, (QList<HapticPattern>{HapticPattern::generic}));
    }
}

TEST(SnakeGame, FoodIsDrawnAmongTheFreeCellsAndAFullGridEndsTheGame)
{
    // Three free cells but the fish's: one draw picks among them alike.
    for (int pick = 0; pick < 3; ++pick) {
        Snake s;
        const std::vector<QPoint> free{{0, 0}, {10, 3}, {20, 12}};
        s.game.body = everyCellBut({23, 12}, {QPoint(24, 12), free[0], free[1], free[2]});
        s.game.food = QPoint(24, 12);
        s.game.dir = 1;
        s.random.pushInteger(pick, 0, 2);
        const int drawn = s.random.drawn();
        s.moveOnce();
        EXPECT_FALSE(s.game.over);
        EXPECT_EQ(s.random.drawn(), drawn + 1);
        EXPECT_EQ(s.game.food, free[std::size_t(pick)]);
    }

    // The last free cell eaten: the snake fills all 325 and the game ends with its score.
    Snake s;
    s.game.body = everyCellBut({23, 12}, {QPoint(24, 12)});
    s.game.food = QPoint(24, 12);
    s.game.score = 321;
    s.game.dir = 1;
    s.moveOnce();
    EXPECT_TRUE(s.game.over);
    EXPECT_EQ(s.game.score, 322);
    EXPECT_EQ(s.game.body.size(), 325u);
}

TEST(SnakeGame, DrawsTheHintUntilTheFirstMove)
{
    Snake s;
    ASSERT_EQ(s.game.texts.size(), 1u);
    EXPECT_EQ(s.game.texts[0].parts[0].first, QStringLiteral("Стрелки или WASD"));
    // The field, then the checkerboard's half of the 325 cells.
    EXPECT_EQ(s.game.boxes.size(), 1u + 163u);
    s.moveOnce();
    EXPECT_TRUE(s.game.texts.empty());
}

TEST(SnakeGame, TactileTicksOnlyWhileTheHapticsSwitchIsOn)
{
    Snake s;
    s.defaults->set(QStringLiteral("setting.haptics"), false);
    s.game.body = {{24, 6}};
    s.moveOnce();
    EXPECT_TRUE(s.game.over);
    EXPECT_TRUE(s.haptics.performed.isEmpty());
}
