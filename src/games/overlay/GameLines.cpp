/*
 * Writes a line of coloured text by way of a cached picture. draw() builds a key from the runs,
 * font, shadow and pixel ratio, looks it up, and calls make() only when no picture is kept under
 * it. make() paints the letters, derives the shadow from them and records where the picture lies
 * relative to the line's centre, so the position stays out of the key and a moving line reuses its
 * picture.
 */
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

// The runs one after another from `start` on the baseline, each in its colour.
void write(QPainter& painter, const GameLines::Runs& runs, QPointF start, const QFontMetricsF& metrics)
{
    for (const auto& [text, colour] : runs) {
        if (!text.isEmpty()) {
            painter.setPen(colour);
            painter.drawText(start, text);
        }
        start.rx() += metrics.horizontalAdvance(text);
    }
}

QImage blank(QSize size, double ratio)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

std::optional<double> GameLines::opacity(const Runs& runs)
{
    std::optional<double> shared;
    for (const auto& [text, colour] : runs) {
        if (text.isEmpty())
            continue;
        // Compared exactly: the smallest difference makes the line count as mixed, and its colours
        // then keep their own alpha in the key.
        if (shared && *shared != colour.alphaF())
            return std::nullopt;
        shared = colour.alphaF();
    }
    return shared.value_or(1.0);
}

// Equal keys must hash alike, so only parts that operator== compares go in. Colours that differ
// more finely than rgba() tells may share a hash; the comparison still keeps them apart.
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

GameLines::Picture GameLines::make(const Key& key)
{
    const QFontMetricsF metrics(key.font);
    const double width = widthOf(key.runs, metrics);
    const std::optional<Shadow>& shadow = key.shadow;
    // Room for the shadow's offset and blur and the letters' overhang.
    const double room =
        2 + (shadow ? shadow->blur + std::max(std::abs(shadow->offset.x()), std::abs(shadow->offset.y())) : 0);
    const QSize size = (QSizeF(width + 2 * room, metrics.height() + 2 * room) * key.ratio).toSize();
    const QPointF baseline(room, room + metrics.ascent());

    QImage letters = blank(size, key.ratio);
    QPainter onto(&letters);
    onto.setRenderHint(QPainter::Antialiasing);
    onto.setFont(key.font);
    write(onto, key.runs, baseline, metrics);
    onto.end();

    QImage image = blank(size, key.ratio);
    QPainter painter(&image);
    if (shadow) {
        // The shadow is the letters' own coverage, so a colour emoji casts
        // one like any letter.
        QImage cast = blank(size, key.ratio);
        QPainter shifted(&cast);
        shifted.drawImage(shadow->offset, letters);
        shifted.end();
        if (shadow->blur > 0) {
            // The blur is given in points but the picture is worked on in pixels: 8 at ratio 1.5
            // becomes 12.
            cast = SoftShadow::blurred(cast, int(std::lround(shadow->blur * key.ratio)), shadow->color);
            cast.setDevicePixelRatio(key.ratio);
        } else {
            QPainter tint(&cast);
            // SourceIn keeps the coverage already drawn and replaces its colour, so the fill shows
            // only where the shifted letters are.
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(QRectF(QPointF(), QSizeF(size) / key.ratio), shadow->color);
        }
        painter.drawImage(QPointF(), cast);
    }
    painter.drawImage(QPointF(), letters);
    painter.end();
    // Centres the line's height on the point, as bounds() does. With ascent 16, descent 4 and a
    // room of 2, the baseline lies 6 below the centre and 18 below the picture's top, so the top
    // is 12 above the centre.
    const QPointF origin = QPointF(-width / 2, (metrics.ascent() - metrics.descent()) / 2) - baseline;
    return {image, origin};
}

void GameLines::draw(QPainter& painter, const Runs& runs, QPointF center, const QFont& font,
                     const std::optional<Shadow>& shadow)
{
    const std::optional<double> opacity = GameLines::opacity(runs);
    if (opacity && *opacity <= 0)
        return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    // The shared opacity is taken out of the key's colours, or each step of a fade would need a
    // picture of its own; it comes back through the painter below.
    Key key{runs, font, shadow, ratio};
    if (opacity)
        for (auto& run : key.runs)
            run.second.setAlphaF(1);
    const Picture* found = made_.object(key);
    std::optional<Picture> once;
    if (!found) {
        Picture made = make(key);
        ++madeCount_;
        // Rounded up past the division, so even a tiny picture costs at least 1 and counts towards
        // the limit.
        const qsizetype kib = made.image.sizeInBytes() / 1024 + 1;
        // QCache deletes at once an object that costs more than its limit, and the lookup after
        // the insert would then give null.
        if (kib <= made_.maxCost()) {
            made_.insert(key, new Picture(std::move(made)), kib);
            found = made_.object(key);
        } else { // larger than all kept pictures together: drawn, not kept
            once = std::move(made);
            found = &*once;
        }
    }
    // Laid on whole pixels, as the painter writes letters.
    const QPointF at = center + found->origin;
    // Rounded in pixels, then turned back into points: 10.3 at ratio 2 is 20.6, becomes 21 and
    // gives 10.5.
    const QPointF snapped(std::round(at.x() * ratio) / ratio, std::round(at.y() * ratio) / ratio);
    painter.save();
    // Multiplied, so an opacity the caller has set on the painter still counts.
    painter.setOpacity(painter.opacity() * opacity.value_or(1.0));
    painter.drawImage(snapped, found->image);
    painter.restore();
}
