/*
 * Checks what the games share: the starting state, the layout under the notch, the making of
 * sprites, the reuse of drawing lists and the factory that turns a GameKind into a game. The
 * factory builds the mini-games itself and leaves platformer levels to a function passed in, which
 * a stub replaces here.
 */
#include "games/engine/GameBase.h"
#include "games/play/ChaseGame.h"
#include "games/play/FishGame.h"
#include "games/play/PongGame.h"
#include "games/play/RunnerGame.h"
#include "games/play/SnakeGame.h"
#include "games/play/TypingGame.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

TEST(GameBase, AFreshGameHasTheDefaults)
{
    const GameBase game;
    EXPECT_EQ(game.score, 0);
    EXPECT_FALSE(game.over);
    EXPECT_FALSE(game.lives);
    EXPECT_FALSE(game.opponentLives);
    EXPECT_FALSE(game.timeLeft);
    EXPECT_FALSE(game.clipRect);
    EXPECT_FALSE(game.switchTo);
    EXPECT_EQ(game.backdrop, 0.5);
    EXPECT_TRUE(game.overlayDirty);
    EXPECT_FALSE(game.usesPixelLayer());
    EXPECT_EQ(game.skin, CatSkin::ginger);
    EXPECT_EQ(game.hat, CatHat::none);
    EXPECT_EQ(game.neck, CatNeck::none);
    EXPECT_TRUE(game.sprites.empty() && game.texts.empty() && game.boxes.empty() && game.dots.empty());
}

TEST(GameBase, FieldSitsUnderTheTongue)
{
    GameBase game;
    game.screen = QSizeF(1512, 982);
    game.notch = QRectF(656, 0, 200, 32);
    // The tongue ends 38 below the notch's lower edge: 32 + 38.
    EXPECT_EQ(game.tongueBottom(), 70);
    // A field is centred on the notch's middle, 756, and starts 56 below the tongue: 756 − 760 / 2
    // = 376 and 70 + 56 = 126.
    EXPECT_EQ(game.field(760, 240), QRectF(376, 126, 760, 240));
    EXPECT_EQ(game.field(616, 328), QRectF(448, 126, 616, 328));
}

TEST(GameBase, SpritesScaleTheirImage)
{
    GameBase game;
    // The pixels are never filled in, since only the image's size is used.
    QImage image(20, 10, QImage::Format_ARGB32_Premultiplied);
    const auto sprite = game.sprite(image, QPointF(5, 6), 3, true);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->size, QSizeF(60, 30));
    EXPECT_EQ(sprite->center, QPointF(5, 6));
    EXPECT_TRUE(sprite->flip);
    EXPECT_EQ(sprite->opacity, 1.0);
    // A null image yields no sprite, so a caller must test the result before using it.
    EXPECT_FALSE(game.sprite(QImage(), QPointF(), 3));
}

TEST(GameBase, ClearKeepsTheListsStorage)
{
    GameBase game;
    for (int i = 0; i < 50; ++i) {
        game.boxes.push_back({});
        game.texts.emplace_back(QStringLiteral("x"), QPointF(), 12);
    }
    // Clearing must keep the capacity, so that refilling the list needs no new allocation. An
    // unchanged data pointer after the next push shows it.
    const auto* boxes = game.boxes.data();
    game.clear();
    EXPECT_TRUE(game.boxes.empty() && game.texts.empty());
    game.boxes.push_back({});
    EXPECT_EQ(game.boxes.data(), boxes);
}

TEST(GameBase, MakeOpensThePlatformerAtTheKindsLevel)
{
    // Stands in for a platformer game and only remembers which level it was asked for.
    struct Level : GameBase {
        explicit Level(int n)
            : number(n)
        {
        }
        int number;
    };
    const GameBase::PlatformerMaker platformer = [](int level) { return std::make_unique<Level>(level); };
    // Levels are numbered from 0 across the worlds in runs of seven: city7 is 6, witch1 follows at
    // 7, guard1 starts at 14 and dragon7 is 27. Murburg lies outside the run as -1.
    const std::vector<std::pair<GameKind, int>> cases{
        {GameKind::murburg, -1}, {GameKind::city, 0},    {GameKind::city7, 6},
        {GameKind::witch1, 7},   {GameKind::guard1, 14}, {GameKind::dragon7, 27},
    };
    for (const auto& [kind, level] : cases) {
        const auto game = GameBase::make(kind, platformer);
        ASSERT_TRUE(game) << caseName(kind);
        // The static cast relies on the maker above, which creates nothing but Level objects.
        EXPECT_EQ(static_cast<Level&>(*game).number, level) << caseName(kind);
    }
    // With an empty maker the factory returns null; calling an empty std::function would throw
    // instead.
    EXPECT_FALSE(GameBase::make(GameKind::city, {}));
}

TEST(GameBase, MakeGivesEachOfTheSixMiniGames)
{
    // The mini-games need no maker, so an empty one will do. The temporary pointer owns the game
    // until the whole check has been evaluated, so the cast never sees a destroyed object.
    EXPECT_TRUE(dynamic_cast<ChaseGame*>(GameBase::make(GameKind::chase, {}).get()));
    EXPECT_TRUE(dynamic_cast<RunnerGame*>(GameBase::make(GameKind::runner, {}).get()));
    EXPECT_TRUE(dynamic_cast<FishGame*>(GameBase::make(GameKind::fish, {}).get()));
    EXPECT_TRUE(dynamic_cast<SnakeGame*>(GameBase::make(GameKind::snake, {}).get()));
    EXPECT_TRUE(dynamic_cast<PongGame*>(GameBase::make(GameKind::pong, {}).get()));
    EXPECT_TRUE(dynamic_cast<TypingGame*>(GameBase::make(GameKind::typing, {}).get()));
}
