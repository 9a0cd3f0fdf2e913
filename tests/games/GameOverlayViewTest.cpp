#include "FakeGame.h"

#include "games/overlay/GameOverlayView.h"
#include "games/engine/GameSession.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// An overlay of a 200 × 120 screen, drawn into an image.
struct Drawn {
    GameSession session;
    GameOverlayView view{session};

    explicit Drawn(std::unique_ptr<FakeGame> game)
        : session(GameKind::fish, std::move(game))
    {
        session.game().screen = QSizeF(200, 120);
        view.resize(200, 120);
    }
    QImage image()
    {
        QImage out(200, 120, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::white);
        view.render(&out);
        return out;
    }
};

// Two pixels side by side: red then blue.
QImage redBlue()
{
    QImage image(2, 1, QImage::Format_ARGB32_Premultiplied);
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(1, 0, Qt::blue);
    return image;
}

bool isWhite(QColor c)
{
    return c.red() > 240 && c.green() > 240 && c.blue() > 240;
}

int whitePixels(const QImage& image, QRect area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += isWhite(image.pixelColor(x, y));
    return n;
}

} // namespace

TEST(GameOverlayView, CountdownDigitsRunThreeTwoOne)
{
    const std::vector<std::pair<double, int>> cases{{2.4, 3}, {1.61, 3}, {1.6, 2}, {0.81, 2},
                                                    {0.8, 1}, {0.01, 1}, {0, 1}};
    for (const auto& [seconds, digit] : cases)
        EXPECT_EQ(GameOverlayView::countdownDigit(seconds), digit) << seconds;
}

TEST(GameOverlayView, DimsTheDesktopAndDrawsTheListsInOrder)
{
    auto game = std::make_unique<FakeGame>();
    game->boxes.push_back({QRectF(10, 10, 40, 30), QColor(0, 200, 0), 4, std::nullopt});
    game->dots.push_back({QPointF(30, 25), 5, QColor(0, 0, 200)}); // over the box
    game->sprites.push_back({redBlue(), QPointF(100, 60), QSizeF(40, 20), false, 1});
    game->sprites.push_back({redBlue(), QPointF(160, 60), QSizeF(40, 20), true, 1});
    Drawn drawn(std::move(game));
    drawn.session.setPhase({GameSession::Phase::playing, 0});
    const QImage image = drawn.image();

    // Half-black over white.
    const QColor corner = image.pixelColor(199, 119);
    EXPECT_NEAR(corner.red(), 127, 2);
    EXPECT_EQ(corner.red(), corner.blue());
    EXPECT_EQ(image.pixelColor(15, 35), QColor(0, 200, 0));
    EXPECT_EQ(image.pixelColor(30, 25), QColor(0, 0, 200));
    // Sharp pixel art: each source pixel is a 20 × 20 block, mirrored when flipped.
    EXPECT_EQ(image.pixelColor(81, 51), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(99, 69), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(100, 51), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(141, 60), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(178, 60), QColor(Qt::red));
    // No countdown digit while playing.
    EXPECT_EQ(whitePixels(image, QRect(60, 20, 80, 80)), 0);
}

TEST(GameOverlayView, ClipsOnlyTheSpritesToTheClipRectangle)
{
    auto game = std::make_unique<FakeGame>();
    game->clipRect = QRectF(0, 0, 100, 120);
    game->sprites.push_back({redBlue(), QPointF(100, 60), QSizeF(40, 20), false, 1});
    game->boxes.push_back({QRectF(150, 10, 20, 20), QColor(0, 200, 0), 0, std::nullopt});
    Drawn drawn(std::move(game));
    drawn.session.setPhase({GameSession::Phase::playing, 0});
    const QImage image = drawn.image();
    EXPECT_EQ(image.pixelColor(90, 60), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(110, 60), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(160, 20), QColor(0, 200, 0));
}

TEST(GameOverlayView, ShowsTheCountdownDigitOnlyOverDrawListGames)
{
    for (const bool pixelLayer : {false, true}) {
        auto game = std::make_unique<FakeGame>();
        game->pixelLayer = pixelLayer;
        Drawn drawn(std::move(game));
        drawn.session.setPhase(GameSession::Phase::startCountdown(2.0));
        const QImage image = drawn.image();
        if (pixelLayer) {
            // Neither dimming nor digit over a pixel frame: the white page shows through.
            EXPECT_EQ(whitePixels(image, image.rect()), 200 * 120);
        } else {
            EXPECT_GT(whitePixels(image, QRect(60, 10, 80, 100)), 100);
            EXPECT_EQ(whitePixels(image, QRect(0, 0, 50, 120)), 0);
        }
    }
}
