#pragma once

#include "cat/brain/CatBrain.h"
#include "support/ScriptedRandom.h"
#include "support/VirtualTime.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

// A brain on virtual time and offscreen renders of the layers that draw it.
class RenderTest : public ::testing::Test {
protected:
    VirtualTime time;
    ScriptedRandom random;
    CatBrain brain{time, time, random};

    // The layer alone in a container w × h points, on a clear background.
    static QImage render(QWidget& layer, int w, int h)
    {
        layer.resize(w, h);
        QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        layer.render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    }

    static bool painted(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) > 0; }
    // The opaque colour at (x, y) as 0xRRGGBB; -1 where it is not fully opaque.
    static qint64 rgb(const QImage& image, int x, int y)
    {
        const QRgb p = image.pixel(x, y);
        return qAlpha(p) == 255 ? qint64(p & 0xFFFFFF) : -1;
    }
    // The smallest rectangle holding every painted pixel; empty when none is.
    static QRect paintedArea(const QImage& image)
    {
        QRect area;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (painted(image, x, y))
                    area |= QRect(x, y, 1, 1);
        return area;
    }

    // Plays one long step, so the brain shows its mood and facing.
    void hold(CatStep step)
    {
        step.loops = 1000;
        brain.run({step}, Activity::idle);
    }

    // Turns the sitting cat to one side.
    void face(bool right) { hold({.anim = CatAnim::sit, .faceX = brain.x() + (right ? 50 : -50)}); }
};
