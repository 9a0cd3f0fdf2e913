#include "games/overlay/GameLines.h"
#include "shell/UiFont.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage blank(double ratio = 1)
{
    QImage image(int(400 * ratio), int(200 * ratio), QImage::Format_ARGB32_Premultiplied);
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

TEST(GameLines, SmallTypeIsWrittenStraightUnlessItsShadowIsBlurred)
{
    GameLines lines;
    const GameLines::Runs runs{{QStringLiteral("Мимо!"), Qt::white}};
    QImage image = blank();
    QPainter painter(&image);
    lines.draw(painter, runs, QPointF(200, 100), UiFont::rounded(20), GameLines::Shadow{Qt::black, QPointF(0, 1)});
    EXPECT_EQ(lines.pictures(), 0);
    lines.draw(painter, runs, QPointF(200, 100), UiFont::rounded(20), GameLines::Shadow{Qt::black, QPointF(), 8});
    EXPECT_EQ(lines.pictures(), 1);
    // Another colour is another picture.
    lines.draw(painter, {{QStringLiteral("Мимо!"), Qt::red}}, QPointF(200, 100), UiFont::rounded(20),
               GameLines::Shadow{Qt::black, QPointF(), 8});
    EXPECT_EQ(lines.pictures(), 2);
    painter.end();
    // The glow lies round the letters.
    EXPECT_GT(qAlpha(image.pixel(200, 100)), 0);

    // At two pixels a point, 30-point type is large.
    QImage sharp = blank(2);
    QPainter onto(&sharp);
    GameLines fresh;
    fresh.draw(onto, runs, QPointF(200, 100), UiFont::rounded(30));
    EXPECT_EQ(fresh.pictures(), 1);
}
