#include "FakeGame.h"

#include "games/engine/GameSession.h"
#include "games/overlay/GameHud.h"
#include "games/overlay/GameOverlayView.h"
#include "games/overlay/RepaintTracker.h"
#include "shell/AlphaOutline.h"
#include "support/QtPrint.h"

#include <QImage>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// An overlay of a 200 × 200 screen, drawn into an image. The notch is low, so
// the heads-up display lies below y 150 and the tests look above it.
struct Drawn {
    GameSession session;
    GameOverlayView view{session, {}};

    explicit Drawn(std::unique_ptr<FakeGame> game, GameKind kind = GameKind::fish)
        : session(kind, std::move(game))
    {
        session.game().screen = QSizeF(200, 200);
        session.game().notch = QRectF(90, 100, 20, 24);
        view.resize(200, 200);
    }
    QImage image()
    {
        QImage out(200, 200, QImage::Format_ARGB32_Premultiplied);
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

    // Black at half opacity: written, not blended, as the window is cleared
    // before each paint (the white under it is gone).
    const QColor corner = image.pixelColor(199, 140);
    EXPECT_EQ(corner.rgb(), qRgb(0, 0, 0));
    EXPECT_NEAR(corner.alpha(), 128, 1);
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
            EXPECT_EQ(whitePixels(image, QRect(0, 0, 200, 150)), 200 * 150);
        } else {
            EXPECT_GT(whitePixels(image, QRect(60, 10, 80, 100)), 100);
            EXPECT_EQ(whitePixels(image, QRect(0, 0, 50, 120)), 0);
        }
    }
}

TEST(GameOverlayView, DrawsTheHeadsUpDisplayUnderTheTongue)
{
    Drawn drawn(std::make_unique<FakeGame>());
    drawn.session.setPhase({GameSession::Phase::playing, 0});
    const QImage image = drawn.image();
    // The capsule is centred 20 points under the tongue (notch bottom 124 + 38):
    // dark over the dimmed white, with white writing in it.
    const QRectF capsule = GameHud::frame(GameHud::items(GameKind::fish, drawn.session.game()), QPointF(100, 182));
    EXPECT_NEAR(capsule.center().y(), 182, 0.01);
    EXPECT_LT(image.pixelColor(100, int(capsule.top()) + 2).red(), 60);
    EXPECT_GT(whitePixels(image, capsule.toRect().intersected(image.rect())), 20);
    EXPECT_EQ(image.pixelColor(100, int(capsule.top()) - 3).red(), image.pixelColor(5, 5).red());
}

// Without a compositor the window shows only what is at least three quarters
// opaque. A plate that carries text stays, drawn opaque in the colour it
// shows over a dark backdrop, and a text over the bare desktop gets one;
// with a compositor each is drawn as it always was. Read on a clear window,
// inside a plate beside its text (or in the capsule above its writing).
TEST(GameOverlayView, PlatesThatCarryTextStayWithoutACompositor)
{
    enum class Thing { looseText, platedText, textOnField, capsule };
    struct Case {
        const char* what;
        Thing thing;
        double backdrop;
        bool composited;
        QColor seen; // unpremultiplied, within 2 a channel
        double fade = 1; // the text's opacity
    };
    const QColor plate = QColor::fromRgbF(0.04f, 0.03f, 0.08f, 0.72f);
    const QColor plateOverBlack = QColor::fromRgbF(0.04f * 0.72f, 0.03f * 0.72f, 0.08f * 0.72f);
    const std::vector<Case> cases{
        {"a text over the dimming, composited: no plate", Thing::looseText, 0.5, true, QColor(0, 0, 0, 128)},
        {"a text over the left-out dimming gets a plate", Thing::looseText, 0.5, false, plateOverBlack},
        {"a text over a dimming the window shows: none", Thing::looseText, 0.9, false, QColor(0, 0, 0, 230)},
        {"a text on a field: the field's face", Thing::textOnField, 0.5, false, Qt::black},
        {"a plated text, composited", Thing::platedText, 0, true, plate},
        {"a plated text, not composited: opaque", Thing::platedText, 0, false, plateOverBlack},
        {"the capsule, composited", Thing::capsule, 0, true, QColor(0, 0, 0, 191)},
        {"the capsule, not composited: opaque", Thing::capsule, 0, false, Qt::black},
        // A fading text's plate fades with it, rather than stay an empty dark box.
        {"a plated text fading, composited", Thing::platedText, 0, true,
         QColor::fromRgbF(0.04f, 0.03f, 0.08f, 0.72f * 0.3f), 0.3},
        {"a plated text fading, not composited", Thing::platedText, 0, false,
         QColor::fromRgbF(0.04f * 0.72f, 0.03f * 0.72f, 0.08f * 0.72f, 0.3f), 0.3},
    };
    for (const Case& c : cases) {
        auto game = std::make_unique<FakeGame>();
        game->backdrop = c.backdrop;
        QColor letters(255, 128, 128);
        letters.setAlphaF(float(c.fade));
        GameText text(QStringLiteral("мимо"), QPointF(100, 50), 14, letters);
        text.plate = c.thing == Thing::platedText;
        if (c.thing == Thing::textOnField)
            game->boxes.push_back(
                {QRectF(10, 20, 180, 60), QColor::fromRgbF(0, 0, 0, 0.85f), 8, std::nullopt});
        if (c.thing != Thing::capsule)
            game->texts.push_back(text);
        Drawn drawn(std::move(game));
        drawn.session.setPhase({GameSession::Phase::playing, 0});
        drawn.view.setComposited(c.composited);
        QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        drawn.view.render(&image);

        const QRectF bounds = GameOverlayView::textBounds(text);
        const QRectF capsule =
            GameHud::frame(GameHud::items(GameKind::fish, drawn.session.game()), QPointF(100, 182));
        const QPoint probe = c.thing == Thing::capsule
                                 ? QPoint(100, int(capsule.top()) + 3)
                                 : QPoint(int(bounds.left() + 0.3 * text.size), int(bounds.center().y()));
        const QColor seen = image.pixelColor(probe);
        EXPECT_LE(std::abs(seen.alpha() - c.seen.alpha()), 2)
            << c.what << ": " << seen.name(QColor::HexArgb).toStdString();
        if (c.seen.alpha() == 255) {
            EXPECT_GE(seen.alpha(), AlphaOutline::threshold) << c.what;
            EXPECT_LE(std::abs(seen.red() - c.seen.red()) + std::abs(seen.green() - c.seen.green()) +
                          std::abs(seen.blue() - c.seen.blue()),
                      6)
                << c.what << ": " << seen.name(QColor::HexArgb).toStdString();
        }
    }
}

TEST(GameOverlayView, ShowsTheResultCardOnlyOnceTheGameIsOver)
{
    Drawn drawn(std::make_unique<FakeGame>(), GameKind::snake);
    drawn.session.game().screen = QSizeF(1000, 800);
    drawn.view.resize(1000, 800);
    ResultCardView* card = drawn.view.card();
    drawn.session.setPhase({GameSession::Phase::playing, 0});
    EXPECT_TRUE(card->isHidden());

    drawn.session.setPhase({GameSession::Phase::over, 0});
    EXPECT_TRUE(card->isHidden()); // no result yet
    drawn.session.setResult(GameSession::Result{4, 9, false, {0}});
    EXPECT_FALSE(card->isHidden());
    EXPECT_EQ(card->card().score, unit(GameKind::snake, 4));
    ASSERT_EQ(card->card().medals.size(), 1u);
    // In the middle of the screen.
    const QRectF shown = card->cardRect().translated(card->pos());
    EXPECT_NEAR(shown.center().x(), 500, 1);
    EXPECT_NEAR(shown.center().y(), 400, 1);

    // A restart clears the result: the card goes.
    drawn.session.setResult(std::nullopt);
    drawn.session.setPhase(GameSession::Phase::startCountdown(2.4));
    EXPECT_TRUE(card->isHidden());
}

TEST(GameOverlayView, RepaintsOnlyWhatMovedWithinAPhase)
{
    // The regions the shown overlay repaints.
    struct Painted : QObject {
        QList<QRegion> regions;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                regions << static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } painted;
    // A field under the heads-up display of a 1000 × 800 screen.
    auto game = std::make_unique<FakeGame>();
    game->boxes.push_back({QRectF(400, 120, 20, 20), QColor(0, 200, 0), 0, std::nullopt});
    GameSession session(GameKind::fish, std::move(game));
    session.game().screen = QSizeF(1000, 800);
    session.game().notch = QRectF(400, 0, 200, 24);
    session.setPhase({GameSession::Phase::playing, 0});
    GameOverlayView view(session, {});
    view.resize(1000, 800);
    view.installEventFilter(&painted);
    view.show();
    QCoreApplication::processEvents();
    ASSERT_FALSE(painted.regions.isEmpty());
    EXPECT_EQ(painted.regions.back().boundingRect(), view.rect()); // shown: everything

    // The box moves: its old and new place and the heads-up display, no more.
    painted.regions.clear();
    session.game().boxes[0].rect = QRectF(560, 140, 20, 20);
    session.nextFrame();
    QCoreApplication::processEvents();
    ASSERT_EQ(painted.regions.size(), 1);
    const QRegion region = painted.regions.back();
    EXPECT_TRUE(region.contains(QRect(400, 120, 20, 20)));
    EXPECT_TRUE(region.contains(QRect(560, 140, 20, 20)));
    EXPECT_TRUE(region.contains(
        GameHud::frame(GameHud::items(GameKind::fish, session.game()), QPointF(500, 82)).toAlignedRect()));
    EXPECT_LT(region.boundingRect().bottom(), 200);
    // Kept as separate rectangles: not the space between the box's two places.
    EXPECT_FALSE(region.contains(QPoint(490, 150)));

    // A box that stays where it is, under a dot that moves: the dot's two
    // places, not the box.
    session.game().boxes[0].rect = QRectF(100, 300, 600, 400);
    session.game().dots.push_back({QPointF(200, 400), 5, Qt::white});
    session.nextFrame();
    QCoreApplication::processEvents();
    painted.regions.clear();
    session.game().dots[0].center = QPointF(220, 400);
    session.nextFrame();
    QCoreApplication::processEvents();
    ASSERT_EQ(painted.regions.size(), 1);
    EXPECT_TRUE(painted.regions.back().contains(QRect(195, 395, 30, 10)));
    EXPECT_FALSE(painted.regions.back().contains(QPoint(600, 600)));

    // The game ends: everything again.
    painted.regions.clear();
    session.setPhase({GameSession::Phase::over, 0});
    QCoreApplication::processEvents();
    ASSERT_FALSE(painted.regions.isEmpty());
    EXPECT_EQ(painted.regions.back().boundingRect(), view.rect());
}

TEST(GameOverlayView, AFieldHeldStillIsLaidFromOnePictureThatLooksTheSame)
{
    // A translucent rounded field with an outline, a box sliding over it and
    // one blinking beside it, dimmed by half: each frame painted by a view
    // that has watched them all matches one painted afresh by a new view.
    auto made = std::make_unique<FakeGame>();
    made->backdrop = 0.5;
    GameSession session(GameKind::chase, std::move(made));
    GameBase& game = session.game();
    game.screen = QSizeF(200, 200);
    game.notch = QRectF(90, 100, 20, 24);
    game.boxes = {{QRectF(10.5, 12.25, 170, 120), QColor(255, 255, 255, 10), 26, QColor(255, 255, 255, 56)},
                  {QRectF(40, 40, 20, 20), QColor(0, 200, 0), 0, std::nullopt},
                  {QRectF(120, 60, 30, 30), QColor(255, 255, 255, 235), 12, std::nullopt}};
    GameOverlayView watching(session, {});
    watching.resize(200, 200);
    const auto painted = [](GameOverlayView& view) {
        QImage out(200, 200, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        view.render(&out);
        return out;
    };
    const auto frame = [&](int n) {
        game.boxes[1].rect.moveLeft(40 + n);
        game.boxes[2].color.setAlpha(n % 4 < 2 ? 235 : 0);
        session.nextFrame();
        GameOverlayView fresh(session, {});
        fresh.resize(200, 200);
        return painted(watching) == painted(fresh);
    };
    for (int n = 0; n < 2 * GameOverlayView::stillAfter; ++n)
        ASSERT_TRUE(frame(n)) << "frame " << n;
    // Only the field held still: made once, kept while the rest moves.
    EXPECT_EQ(watching.layersMade(), 1);

    // The field changes: painted as it is now, and kept again once still.
    game.boxes[0].color = QColor(255, 255, 255, 30);
    for (int n = 0; n < 2 * GameOverlayView::stillAfter; ++n)
        ASSERT_TRUE(frame(n)) << "after the change, frame " << n;
    EXPECT_EQ(watching.layersMade(), 2);

    // Another dimming is another layer at once.
    game.backdrop = 0.8;
    ASSERT_TRUE(frame(0));
    EXPECT_EQ(watching.layersMade(), 3);
}

TEST(GameOverlayView, RepaintingOnlyTheAskedRegionsLooksLikeAWholePaint)
{
    // As the window's backing store does: a picture kept between frames, each
    // frame's rectangles cleared and painted again. Cats run over a still
    // rounded field, a box blinks, a banner comes and goes, the score counts:
    // no frame may leave a trail or a hole.
    auto made = std::make_unique<FakeGame>();
    made->backdrop = 0.5;
    GameSession session(GameKind::chase, std::move(made));
    GameBase& game = session.game();
    game.screen = QSizeF(300, 240);
    game.notch = QRectF(120, 0, 60, 20);
    game.boxes = {{QRectF(20.5, 90.25, 260, 140), QColor(255, 255, 255, 10), 26, QColor(255, 255, 255, 56)}};
    session.setPhase({GameSession::Phase::playing, 0});
    GameOverlayView view(session, {});
    view.resize(300, 240);
    RepaintTracker repaints;
    TextSizes sizes;
    QImage kept(300, 240, QImage::Format_ARGB32_Premultiplied);
    kept.fill(Qt::transparent);
    view.render(&kept);
    repaints.next(session, sizes);
    const auto whole = [&] {
        QImage out(300, 240, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        GameOverlayView fresh(session, {});
        fresh.resize(300, 240);
        fresh.render(&out);
        return out;
    };
    for (int n = 0; n < 2 * GameOverlayView::stillAfter + 10; ++n) {
        game.sprites.clear();
        for (int cat = 0; cat < 3; ++cat)
            game.sprites.push_back({redBlue(), QPointF(60 + 70 * cat + 3 * n % 40, 120 + 2.5 * n * (cat + 1) / 3),
                                    QSizeF(24, 12), (n + cat) % 2 == 0, 1});
        game.boxes.resize(1);
        if (n % 6 < 3)
            game.boxes.push_back({QRectF(200, 100, 30, 20), QColor(0, 200, 0), 0, std::nullopt});
        game.texts.clear();
        if (n % 10 < 5) {
            game.texts.emplace_back(QStringLiteral("Убегай!"), QPointF(150, 140), 14);
            // On its plate, which comes and goes with it.
            game.texts.back().plate = true;
        }
        game.score = n;
        session.nextFrame();
        const std::optional<QRegion> region = repaints.next(session, sizes);
        ASSERT_TRUE(region) << "frame " << n;
        QPainter clear(&kept);
        clear.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& part : *region)
            clear.fillRect(part, Qt::transparent);
        clear.end();
        view.render(&kept, region->boundingRect().topLeft(), *region);
        ASSERT_EQ(kept, whole()) << "frame " << n;
    }
    // A new phase asks for everything.
    session.setPhase({GameSession::Phase::over, 0});
    EXPECT_FALSE(repaints.next(session, sizes));
}
