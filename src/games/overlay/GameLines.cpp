#include "games/overlay/GameLines.h"

#include "games/overlay/SoftShadow.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

double widthOf(const GameLines::Runs& runs, const QFontMetricsF& metrics)
{
    double width = 0;
    for (const auto& run : runs)
        width += metrics.horizontalAdvance(run.first);
    return width;
}

// The runs one after another from `start` on the baseline, each in its
// colour, or all in `only`.
void write(QPainter& painter, const GameLines::Runs& runs, QPointF start, const QFontMetricsF& metrics,
           const QColor* only)
{
    for (const auto& [text, colour] : runs) {
        if (!text.isEmpty()) {
            painter.setPen(only ? *only : colour);
            painter.drawText(start, text);
        }
        start.rx() += metrics.horizontalAdvance(text);
    }
}

} // namespace

size_t qHash(const GameLines::Key& key, size_t seed) noexcept
{
    size_t h = qHashMulti(seed, key.font, key.ratio, key.shadow.has_value());
    for (const auto& [text, colour] : key.runs)
        h = qHashMulti(h, text, colour.rgba());
    if (key.shadow)
        h = qHashMulti(h, key.shadow->color.rgba(), key.shadow->offset.x(), key.shadow->offset.y(), key.shadow->blur);
    return h;
}

QRectF GameLines::bounds(const Runs& runs, QPointF center, const QFont& font)
{
    const QFontMetricsF metrics(font);
    const double width = widthOf(runs, metrics);
    return {center.x() - width / 2, center.y() - metrics.height() / 2, width, metrics.height()};
}

void GameLines::draw(QPainter& painter, const Runs& runs, QPointF center, const QFont& font,
                     const std::optional<Shadow>& shadow)
{
    const QFontMetricsF metrics(font);
    const double width = widthOf(runs, metrics);
    // The baseline that centres the letters' height on the point.
    const QPointF start(center.x() - width / 2, center.y() + (metrics.ascent() - metrics.descent()) / 2);
    const double ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const bool blurred = shadow && shadow->blur > 0;
    if (!blurred && font.pixelSize() * ratio < largeType) {
        painter.setFont(font);
        if (shadow)
            write(painter, runs, start + shadow->offset, metrics, &shadow->color);
        write(painter, runs, start, metrics, nullptr);
        return;
    }

    const Key key{runs, font, shadow, ratio};
    auto found = made_.find(key);
    if (found == made_.end()) {
        if (made_.size() >= most)
            made_.clear();
        // Room for the shadow's offset and blur and the letters' overhang.
        const double room =
            2 + (shadow ? shadow->blur + std::max(std::abs(shadow->offset.x()), std::abs(shadow->offset.y())) : 0);
        const QSizeF size(width + 2 * room, metrics.height() + 2 * room);
        QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        const QPointF baseline(room, room + metrics.ascent());
        QPainter onto(&image);
        onto.setRenderHint(QPainter::Antialiasing);
        onto.setFont(font);
        if (blurred) {
            QImage mask(image.size(), QImage::Format_ARGB32_Premultiplied);
            mask.setDevicePixelRatio(ratio);
            mask.fill(Qt::transparent);
            QPainter shape(&mask);
            shape.setRenderHint(QPainter::Antialiasing);
            shape.setFont(font);
            const QColor black(Qt::black);
            write(shape, runs, baseline + shadow->offset, metrics, &black);
            shape.end();
            QImage glow = SoftShadow::blurred(mask, int(std::lround(shadow->blur * ratio)), shadow->color);
            glow.setDevicePixelRatio(ratio);
            onto.drawImage(QPointF(), glow);
        } else if (shadow) {
            write(onto, runs, baseline + shadow->offset, metrics, &shadow->color);
        }
        write(onto, runs, baseline, metrics, nullptr);
        onto.end();
        const QPointF origin = QPointF(-width / 2, (metrics.ascent() - metrics.descent()) / 2) - baseline;
        found = made_.insert(key, {image, origin});
    }
    painter.drawImage(center + found->origin, found->image);
}
