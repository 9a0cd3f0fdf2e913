/*
 * Draws a rounded plate by looking up a finished picture and copying it to the rectangle's corner,
 * making the picture first when it is missing. The colour goes through face() before the lookup,
 * so switching opaque faces leads to other keys and the old pictures need no clearing. Position is
 * not in the key: equal plates at different places share one picture.
 */
#include "games/overlay/GamePlate.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Sizes that round to the same 64th share a picture: 100.5 and 100.501 both give 6432.
int sixtyFourths(double value)
{
    return int(std::lround(value * 64));
}

QImage plate(QSizeF size, double radius, const QColor& fill, const std::optional<QColor>& stroke, double ratio)
{
    QImage image(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(), size), radius, radius);
    painter.fillPath(shape, fill);
    if (stroke) {
        // The outline lies inside the edge.
        QPainterPath inner;
        const double r = std::max(0.0, radius - 1);
        inner.addRoundedRect(QRectF(QPointF(), size).adjusted(1, 1, -1, -1), r, r);
        painter.strokePath(inner, QPen(*stroke, 2));
    }
    return image;
}

} // namespace

QColor GamePlate::face(const QColor& fill) const
{
    if (!opaqueFaces_ || fill.alphaF() < 0.5f)
        return fill;
    // Scaling by alpha is blending over black: white at alpha 0.6 comes out as opaque grey 0.6.
    const float alpha = fill.alphaF();
    return QColor::fromRgbF(fill.redF() * alpha, fill.greenF() * alpha, fill.blueF() * alpha);
}

void GamePlate::draw(QPainter& painter, const QRectF& rect, double radius, const QColor& translucent,
                     const std::optional<QColor>& stroke)
{
    if (rect.isEmpty())
        return;
    const QColor fill = face(translucent);
    const double ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    // The flag tells a plate with no outline from one outlined in transparent black, since both
    // store 0 as the stroke.
    const Key key{sixtyFourths(rect.width()), sixtyFourths(rect.height()), sixtyFourths(radius), sixtyFourths(ratio),
                  fill.rgba(), stroke ? stroke->rgba() : 0, stroke.has_value()};
    const QImage* found = made_.object(key);
    if (!found) {
        made_.insert(key, new QImage(plate(rect.size(), radius, fill, stroke, ratio)));
        ++madeCount_;
        found = made_.object(key);
    }
    painter.drawImage(rect.topLeft(), *found);
}
