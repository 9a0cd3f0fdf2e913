#include "PlayedGame.h"

#include "games/engine/GameBase.h"
#include "games/overlay/GameHud.h"
#include "games/overlay/GameOverlayView.h"
#include "games/play/ChaseGame.h"
#include "games/play/FishGame.h"
#include "games/play/PongGame.h"
#include "games/play/RunnerGame.h"
#include "games/play/SnakeGame.h"
#include "games/play/TypingGame.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

namespace {

using Role = GameHud::Item::Role;

// The HUD's items as "role:text" lines.
QStringList shown(GameKind kind, const GameBase& game)
{
    static const QStringList roles{"title", "score", "own", "cat", "time", "exit"};
    QStringList lines;
    for (const GameHud::Item& item : GameHud::items(kind, game))
        lines << roles[int(item.role)] + u':' + item.text;
    return lines;
}

// The game's texts over its first seconds, untouched, that the HUD's capsule
// covers a part of.
template <class Game> QStringList textsUnderTheHud(GameKind kind)
{
    PlayedGame<Game> played;
    played.start();
    QStringList under;
    for (int tick = 0; tick < 180; ++tick) {
        const QRectF hud = GameHud::frame(GameHud::items(kind, played.game), GameHud::centre(played.game));
        for (const GameText& text : played.game.texts)
            if (GameOverlayView::textBounds(text).intersects(hud) &&
                !under.contains(text.parts.front().first))
                under << text.parts.front().first;
        played.tick();
    }
    return under;
}

// The game's texts as it starts, shown all through the countdown, that one
// of its digits would lie over, on a screen of that size.
template <class Game> QStringList textsUnderTheCountdown(QSizeF screen)
{
    PlayedGame<Game> played;
    played.game.screen = screen;
    played.game.notch = QRectF((screen.width() - 200) / 2, 0, 200, 32);
    played.start();
    const QRectF digits = GameOverlayView::countdownArea(played.game);
    QStringList under;
    for (const GameText& text : played.game.texts)
        if (GameOverlayView::textBounds(text).intersects(digits))
            under << text.parts.front().first;
    return under;
}

} // namespace

// The 3-2-1 stands in the middle of the screen, which lies over a different
// part of a game on every screen height.
TEST(GameTexts, NoGameWritesUnderTheCountdown)
{
    for (const QSizeF screen : {QSizeF(1280, 720), QSizeF(1366, 768), QSizeF(1440, 900), QSizeF(1512, 982),
                                QSizeF(1920, 1080), QSizeF(1920, 1200), QSizeF(2560, 1440)}) {
        SCOPED_TRACE(QStringLiteral("%1 × %2").arg(screen.width()).arg(screen.height()).toStdString());
        EXPECT_EQ(textsUnderTheCountdown<ChaseGame>(screen), QStringList());
        EXPECT_EQ(textsUnderTheCountdown<RunnerGame>(screen), QStringList());
        EXPECT_EQ(textsUnderTheCountdown<FishGame>(screen), QStringList());
        EXPECT_EQ(textsUnderTheCountdown<SnakeGame>(screen), QStringList());
        EXPECT_EQ(textsUnderTheCountdown<PongGame>(screen), QStringList());
        EXPECT_EQ(textsUnderTheCountdown<TypingGame>(screen), QStringList());
    }
}

// The HUD floats over the game under the tongue: a game's own line there
// (a hint above the board) loses its top to the capsule.
TEST(GameHud, NoGameWritesUnderIt)
{
    EXPECT_EQ(textsUnderTheHud<ChaseGame>(GameKind::chase), QStringList());
    EXPECT_EQ(textsUnderTheHud<RunnerGame>(GameKind::runner), QStringList());
    EXPECT_EQ(textsUnderTheHud<FishGame>(GameKind::fish), QStringList());
    EXPECT_EQ(textsUnderTheHud<SnakeGame>(GameKind::snake), QStringList());
    EXPECT_EQ(textsUnderTheHud<PongGame>(GameKind::pong), QStringList());
    EXPECT_EQ(textsUnderTheHud<TypingGame>(GameKind::typing), QStringList());
}

TEST(GameHud, HeartsMakeARowOfThree)
{
    const std::vector<std::pair<int, QString>> cases{
        {3, "♥♥♥"}, {2, "♥♥♡"}, {1, "♥♡♡"}, {0, "♡♡♡"}, {-1, "♡♡♡"}, {5, "♥♥♥♥♥"},
    };
    for (const auto& [lives, row] : cases)
        EXPECT_EQ(GameHud::hearts(lives), row) << lives;
}

TEST(GameHud, TimeIsWholeSecondsUpToTheNextNeverBelowZero)
{
    const std::vector<std::pair<double, QString>> cases{
        {7.2, "0:08"}, {7, "0:07"}, {0.01, "0:01"}, {0, "0:00"}, {-3.5, "0:00"}, {42, "0:42"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(GameHud::time(seconds), text) << seconds;
}

TEST(GameHud, ItemsFollowTheKindAndTheGamesFields)
{
    GameBase snake;
    snake.score = 4;
    EXPECT_EQ(shown(GameKind::snake, snake),
              (QStringList{"title:Змейка", "score:" + unit(GameKind::snake, 4), "exit:Esc — выйти"}));

    GameBase typing; // lives and no opponent: hearts without "Ты "
    typing.lives = 2;
    EXPECT_EQ(shown(GameKind::typing, typing), (QStringList{"title:Печатная гонка", "score:" + unit(GameKind::typing, 0),
                                                            "own:♥♥♡", "exit:Esc — выйти"}));

    GameBase pong; // both sides' hearts, no score
    pong.score = 7;
    pong.lives = 3;
    pong.opponentLives = 1;
    EXPECT_EQ(shown(GameKind::pong, pong),
              (QStringList{"title:Клубок-понг", "own:Ты ♥♥♥", "cat:Кот ♥♡♡", "exit:Esc — выйти"}));

    // The map hub and the levels never show a score; their time shows.
    for (const GameKind kind : {GameKind::murburg, GameKind::city3, GameKind::dragon7}) {
        GameBase level;
        level.score = 900;
        level.lives = 0;
        level.timeLeft = -2;
        EXPECT_EQ(shown(kind, level), (QStringList{"title:" + title(kind), "own:♡♡♡", "time:0:00", "exit:Esc — выйти"}))
            << caseName(kind);
    }
}
