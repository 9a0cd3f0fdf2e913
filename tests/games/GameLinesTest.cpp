#include "games/overlay/GameLines.h"
#include "shell/UiFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

QImage blank(double ratio = 1, int times = 1)
{
    QImage image(int(400 * times * ratio), int(200 * times * ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

// Where anything was drawn, in pixels.
QRect inked(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

// All the picture's opacity, letters and shadow.
double coverage(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qAlpha(image.pixel(x, y));
    return sum;
}

} // namespace

TEST(GameLines, LargeTypeIsDrawnFromAPictureInItsPlace)
{
    const QFont font = UiFont::rounded(72, QFont::Black);
    const GameLines::Runs runs{{QStringLiteral("при"), Qt::white}, {QStringLiteral("вет"), Qt::red}};
    const QPointF centre(200, 100);

    // The same line written straight with the painter, run after run.
    QImage direct = blank();
    {
        QPainter painter(&direct);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        const double width = metrics.horizontalAdvance(QStringLiteral("привет"));
        QPointF at(centre.x() - width / 2, centre.y() + (metrics.ascent() - metrics.descent()) / 2);
        painter.setPen(Qt::white);
        painter.drawText(at, QStringLiteral("при"));
        at.rx() += metrics.horizontalAdvance(QStringLiteral("при"));
        painter.setPen(Qt::red);
        painter.drawText(at, QStringLiteral("вет"));
    }

    GameLines lines;
    QImage drawn = blank();
    {
        QPainter painter(&drawn);
        lines.draw(painter, runs, centre, font);
        lines.draw(painter, runs, centre, font); // the second time from the picture kept
    }
    EXPECT_EQ(lines.pictures(), 1);
    const QRect want = inked(direct), got = inked(drawn);
    ASSERT_FALSE(want.isEmpty());
    EXPECT_NEAR(got.left(), want.left(), 1);
    EXPECT_NEAR(got.top(), want.top(), 1);
    EXPECT_NEAR(got.right(), want.right(), 1);
    EXPECT_NEAR(got.bottom(), want.bottom(), 1);
    EXPECT_TRUE(GameLines::bounds(runs, centre, font).toAlignedRect().adjusted(-2, -2, 2, 2).contains(got));
}

TEST(GameLines, EveryLineIsOnePictureLaidWhereverItStandsAndAtItsOpacity)
{
    struct Case {
        const char* what;
        double size;
        std::optional<GameLines::Shadow> shadow;
        double ratio;
    };
    const Case cases[] = {
        {"small type, no shadow", 16, std::nullopt, 1},
        {"small type, hard shadow", 18, GameLines::Shadow{QColor(0, 0, 0, 153), QPointF(0, 1)}, 1},
        {"small type at two pixels a point", 13, GameLines::Shadow{QColor(0, 0, 0, 153), QPointF(0, 1)}, 2},
        {"glowing large type", 96, GameLines::Shadow{QColor(0, 0, 0, 84), QPointF(), 8}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QFont font = UiFont::rounded(c.size, QFont::ExtraBold);
        const GameLines::Runs opaque{{QStringLiteral("Мимо"), Qt::white}, {QStringLiteral("!"), Qt::yellow}};
        GameLines::Runs faded = opaque;
        for (auto& run : faded)
            run.second.setAlphaF(0.5f);
        GameLines::Runs gone = opaque;
        for (auto& run : gone)
            run.second.setAlphaF(0);

        GameLines lines;
        QImage here = blank(c.ratio, 2), there = blank(c.ratio, 2), half = blank(c.ratio, 2),
               none = blank(c.ratio, 2);
        struct Drawn {
            QImage* image;
            const GameLines::Runs* runs;
            QPointF centre;
        };
        for (const Drawn& d : {Drawn{&here, &opaque, QPointF(400, 200)}, Drawn{&there, &opaque, QPointF(350, 220)},
                               Drawn{&half, &faded, QPointF(400, 200)}, Drawn{&none, &gone, QPointF(400, 200)}}) {
            QPainter painter(d.image);
            lines.draw(painter, *d.runs, d.centre, font, c.shadow);
        }
        EXPECT_EQ(lines.madeCount(), 1);

        // Moved by (−50, 20) points, the same pixels.
        const QRect inHere = inked(here);
        ASSERT_FALSE(inHere.isEmpty());
        const QPoint step = (QPointF(-50, 20) * c.ratio).toPoint();
        EXPECT_EQ(inked(there), inHere.translated(step));
        EXPECT_EQ(there.copy(inHere.translated(step)), here.copy(inHere));

        // Fading as a whole: letters and shadow at half their opacity.
        EXPECT_NEAR(coverage(half) / coverage(here), 0.5, 0.02);
        EXPECT_EQ(coverage(none), 0);
    }
}

TEST(GameLines, AShadowIsTheLettersOwnShapeEvenForAColourEmoji)
{
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Color Emoji")))
        GTEST_SKIP() << "no colour emoji font here";
    // A fish 40 pixels high over a shadow 4 below it: under the fish's
    // lowest row only the shadow's black shows, never the fish's blue again.
    const QFont font = UiFont::roundedEmoji(40);
    GameLines lines;
    QImage image = blank();
    QPainter painter(&image);
    lines.draw(painter, {{QStringLiteral("🐟"), Qt::white}}, QPointF(200, 100), font,
               GameLines::Shadow{Qt::black, QPointF(0, 4)});
    painter.end();
    QImage alone = blank();
    QPainter plain(&alone);
    GameLines().draw(plain, {{QStringLiteral("🐟"), Qt::white}}, QPointF(200, 100), font);
    plain.end();
    const QRect fish = inked(alone);
    ASSERT_FALSE(fish.isEmpty());
    int shadow = 0, coloured = 0;
    for (int y = fish.bottom() + 1; y <= fish.bottom() + 4; ++y)
        for (int x = fish.left(); x <= fish.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 128)
                ++(pixel.value() < 40 ? shadow : coloured);
        }
    EXPECT_GT(shadow, 5);
    EXPECT_EQ(coloured, 0);
}

TEST(GameLines, TheStatusSignsComeInColour)
{
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Color Emoji")))
        GTEST_SKIP() << "no colour emoji font here";
    // Written in white, a sign from an outline font has no hue; the sans
    // face has a cat face of its own, which must not be the one taken.
    for (const char* sign : {"🐟", "⭐", "🪙", "🐱", "⏱"}) {
        SCOPED_TRACE(sign);
        QImage image = blank();
        QPainter painter(&image);
        GameLines().draw(painter, {{QString::fromUtf8(sign), Qt::white}}, QPointF(200, 100),
                         UiFont::roundedEmoji(40));
        painter.end();
        int hued = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                hued += pixel.alpha() > 200 && pixel.hsvSaturation() > 100;
            }
        EXPECT_GT(hued, 5); // the stopwatch is mostly grey: a few dozen hued pixels
    }
}

TEST(GameLines, KeepsTheLinesDrawnLatelyWithinItsRoom)
{
    // A steady line drawn between ever new ones (a clock's line changing)
    // stays made once, and what is kept stays within the room.
    GameLines lines;
    QImage image = blank();
    QPainter painter(&image);
    const QFont font = UiFont::rounded(20);
    const GameLines::Runs steady{{QStringLiteral("Рекорд: 120 очков"), Qt::white}};
    for (int i = 0; i < 300; ++i) {
        lines.draw(painter, steady, QPointF(200, 100), font);
        const GameLines::Runs once{{QStringLiteral("Строка номер %1, длинная, чтобы занять место").arg(i), Qt::white}};
        lines.draw(painter, once, QPointF(200, 100), font);
    }
    EXPECT_EQ(lines.madeCount(), 301);
    EXPECT_LT(lines.pictures(), 300); // some were let go
    EXPECT_GT(lines.pictures(), 10);
    // The steady line is still kept: drawing it makes nothing.
    lines.draw(painter, steady, QPointF(200, 100), font);
    EXPECT_EQ(lines.madeCount(), 301);
}
