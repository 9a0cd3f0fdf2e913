#include "games/overlay/SoftShadow.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One box blur pass along rows (or columns, with the strides swapped) of an
// 8-bit coverage buffer; three passes come close to a Gaussian.
void boxPass(std::vector<int>& a, int width, int height, int r, bool alongRows)
{
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    const int step = alongRows ? 1 : width;
    std::vector<int> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l) {
        const int start = alongRows ? l * width : l;
        for (int i = 0; i < length; ++i)
            line[std::size_t(i)] = a[std::size_t(start + i * step)];
        int sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += line[std::size_t(std::clamp(i, 0, length - 1))];
        for (int i = 0; i < length; ++i) {
            a[std::size_t(start + i * step)] = sum / (2 * r + 1);
            sum += line[std::size_t(std::min(i + r + 1, length - 1))] - line[std::size_t(std::max(i - r, 0))];
        }
    }
}

} // namespace

QImage SoftShadow::blurred(const QImage& mask, int radius, const QColor& color)
{
    const QImage source = mask.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = source.width(), h = source.height();
    std::vector<int> coverage(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < w; ++x)
            coverage[std::size_t(y * w + x)] = qAlpha(row[x]);
    }
    // Three passes of a third of the radius each.
    const int r = std::max(1, radius / 3);
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(coverage, w, h, r, true);
        boxPass(coverage, w, h, r, false);
    }
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    const double alpha = color.alphaF();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int a = int(std::lround(coverage[std::size_t(y * w + x)] * alpha));
            row[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), a));
        }
    }
    return out;
}

QImage SoftShadow::roundedRect(QSizeF size, double cornerRadius, double blur, const QColor& color)
{
    const int margin = int(std::ceil(blur));
    QImage mask(int(std::ceil(size.width())) + 2 * margin, int(std::ceil(size.height())) + 2 * margin,
                QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(margin, margin), size), cornerRadius, cornerRadius);
    painter.fillPath(shape, Qt::black);
    painter.end();
    return blurred(mask, margin, color);
}
