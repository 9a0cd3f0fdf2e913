#include "PlayedGame.h"

#include "games/art/GameArt.h"
#include "games/play/PongGame.h"
#include "support/QtPrint.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

// The table is 680 × 240 at (416, 126): right edge 1096, middle height 246.
struct Pong : PlayedGame<PongGame> {
    Pong()
    {
        random.pushInteger(0, -145, 145); // served straight
        random.push(0.5);                 // the cat aims true
        start();
        game.serve = 0;
    }

    // The paw where the pointer is.
    GameInput pointerAt(double y)
    {
        GameInput input;
        input.mouse = QPointF(1000, y);
        return input;
    }

    // The ball at `at` moving at `v`, then one tick of `dt` with the paw at `pawY`.
    void roll(QPointF at, QPointF v, double pawY, double dt = tickSeconds)
    {
        game.ball = at;
        game.v = v;
        tick(pointerAt(pawY), dt);
    }

    double speed() const { return std::hypot(game.v.x(), game.v.y()); }
};

} // namespace

TEST(PongGame, SetsUpThreeLivesEachAndServes)
{
    Pong p;
    EXPECT_EQ(p.game.lives, 3);
    EXPECT_EQ(p.game.opponentLives, 3);
    EXPECT_EQ(p.game.f, QRectF(416, 126, 680, 240));
    EXPECT_EQ(p.game.clipRect, p.game.f);
    EXPECT_EQ(p.game.ball, QPointF(756, 246));
    EXPECT_EQ(p.game.v, QPointF(308, 0));
    EXPECT_EQ(p.game.catErr, 0);
}

TEST(PongGame, ThePlayersReturnsSpeedUpToTheCap)
{
    // Straight on: 5.3 % faster, up to 895.
    const std::vector<std::pair<double, double>> cases{{400, 421.2}, {850, 895}, {895, 895}};
    for (const auto& [before, after] : cases) {
        Pong p;
        p.roll(QPointF(1096 - 40, 246), QPointF(before, 0), 246);
        EXPECT_EQ(p.game.score, 1) << before;
        EXPECT_LT(p.game.v.x(), 0) << before;
        EXPECT_NEAR(p.speed(), after, 1e-9) << before;
        EXPECT_EQ(p.haptics.performed, (QList<HapticPattern>{HapticPattern::generic}));
    }
    // The paw's edge sends it off steeply, no faster.
    Pong edge;
    edge.roll(QPointF(1096 - 40, 246 + 38), QPointF(880, 0), 246);
    EXPECT_NEAR(edge.speed(), 895, 1e-9);
    EXPECT_GT(edge.game.v.y(), 0.2 * 895);

    // The cat's returns add 3 % across without a cap of their own.
    Pong cat;
    cat.roll(QPointF(416 + 60, 246), QPointF(-900, 0), 246);
    EXPECT_NEAR(cat.game.v.x(), 927, 1e-9);
    EXPECT_GT(cat.game.swipe, 0);
}

TEST(PongGame, EveryMissOfTheCatNarrowsItsErrorDownToFifteen)
{
    // The error drawn at the next serve with the lowest draw: −max(58 − 11.5 × misses, 15).
    const std::vector<std::pair<double, double>> cases{{0, 58}, {1, 46.5}, {3, 23.5}, {4, 15}, {10, 15}};
    for (const auto& [skill, range] : cases) {
        Pong p;
        p.game.catSkill = skill;
        p.random.pushInteger(0, -145, 145);
        p.random.push(0);
        p.roll(QPointF(1096 + 8, 246), QPointF(300, 0), 246); // past the player: served again
        EXPECT_EQ(p.game.lives, 2);
        EXPECT_DOUBLE_EQ(p.game.catErr, -range) << skill;
    }
}

TEST(PongGame, ALostMatchScoresNothing)
{
    Pong p;
    p.game.lives = 1;
    p.game.score = 5; // five returns
    p.roll(QPointF(1096 + 8, 246), QPointF(300, 0), 246);
    EXPECT_TRUE(p.game.over);
    EXPECT_EQ(p.game.lives, 0);
    EXPECT_EQ(p.game.score, 0);
    EXPECT_EQ(p.haptics.performed, (QList<HapticPattern>{HapticPattern::levelChange}));
}

TEST(PongGame, AWonMatchScoresTheLivesLeftUnderTheirTrophy)
{
    for (const int lives : {1, 2, 3}) {
        Pong p;
        p.game.lives = lives;
        p.game.opponentLives = 1;
        p.roll(QPointF(416 - 8, 246), QPointF(-300, 0), 246);
        EXPECT_TRUE(p.game.won);
        EXPECT_EQ(p.game.score, lives);
        EXPECT_EQ(p.game.opponentLives, 0);
        EXPECT_FALSE(p.game.over);
        EXPECT_FALSE(p.game.sparks.empty());
        // Bronze, silver or gold, 66 × 72 in the table's middle, under "Победа!".
        const auto cup = std::find_if(p.game.sprites.begin(), p.game.sprites.end(),
                                      [](const GameSprite& s) { return s.size == QSizeF(66, 72); });
        ASSERT_NE(cup, p.game.sprites.end()) << lives;
        EXPECT_EQ(cup->image, GameArt::cup(lives));
        EXPECT_EQ(cup->center, QPointF(756, 256));
        EXPECT_TRUE(std::any_of(p.game.texts.begin(), p.game.texts.end(),
                                [](const GameText& t) { return t.parts[0].first == QStringLiteral("Победа!"); }));
        // The show runs 3 s, then the game is over.
        p.ticks(176);
        EXPECT_FALSE(p.game.over);
        p.ticks(6);
        EXPECT_TRUE(p.game.over);
        EXPECT_EQ(p.game.score, lives);
    }
}

TEST(PongGame, AStalledTickCannotCarryTheBallThroughAReturnBand)
{
    // 0.05 s at 895 points a second is 45 points, past the 31-point band: the
    // ball's path over the tick meets the paw even though its end lies beyond.
    Pong p;
    p.roll(QPointF(1096 - 56, 246), QPointF(895, 0), 246, 0.05);
    EXPECT_EQ(p.game.score, 1);
    EXPECT_LT(p.game.v.x(), 0);
    EXPECT_LE(p.game.ball.x(), 1096 - 19);

    // A paw out of the path lets it by.
    Pong away;
    away.roll(QPointF(1096 - 56, 246), QPointF(895, 0), 126 + 30, 0.05);
    EXPECT_EQ(away.game.score, 0);
    EXPECT_GT(away.game.v.x(), 0);

    // The cat's band likewise.
    Pong cat;
    cat.roll(QPointF(416 + 70, 246), QPointF(-895, 0), 246, 0.05);
    EXPECT_GT(cat.game.v.x(), 0);
    EXPECT_GT(cat.game.ball.x(), 416 + 26);
}
