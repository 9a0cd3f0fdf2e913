#include "games/overlay/GamePlate.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

// A field drawn every frame under a capsule whose width follows its text: the
// capsule's many widths push out old capsules, never the field.
TEST(GamePlate, KeepsThePlateDrawnEveryFrameWhileOthersComeAndGo)
{
    QImage canvas(400, 300, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    GamePlate plates;
    const QRectF field(10, 10, 380, 280);
    const QColor fill = QColor::fromRgbF(1, 1, 1, 0.04f);
    const QColor stroke = QColor::fromRgbF(1, 1, 1, 0.22f);
    const int frames = 3 * int(GamePlate::most);
    for (int frame = 0; frame < frames; ++frame) {
        plates.draw(painter, field, 26, fill, stroke);
        plates.draw(painter, QRectF(100, 20, 100 + frame, 30), 15, Qt::black);
    }
    EXPECT_EQ(plates.madeCount(), 1 + frames);
    EXPECT_LE(plates.size(), GamePlate::most);

    // A plate drawn again after it was pushed out is made again, alike.
    const int made = plates.madeCount();
    QImage first(200, 60, QImage::Format_ARGB32_Premultiplied);
    QImage again(200, 60, QImage::Format_ARGB32_Premultiplied);
    for (QImage* image : {&first, &again}) {
        image->fill(Qt::transparent);
        QPainter p(image);
        plates.draw(p, QRectF(0, 0, 100, 30), 15, Qt::black);
    }
    EXPECT_EQ(plates.madeCount(), made + 1);
    EXPECT_EQ(first, again);
}
