#include "games/overlay/SoftShadow.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// One box blur pass along the rows of an 8-bit coverage buffer; three passes
// each way come close to a Gaussian.
void rowPass(std::vector<int>& a, int width, int height, int r)
{
    std::vector<int> line(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        int* row = &a[std::size_t(y) * std::size_t(width)];
        std::copy(row, row + width, line.begin());
        int sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += line[std::size_t(std::clamp(i, 0, width - 1))];
        for (int i = 0; i < width; ++i) {
            row[i] = sum / (2 * r + 1);
            sum += line[std::size_t(std::min(i + r + 1, width - 1))] - line[std::size_t(std::max(i - r, 0))];
        }
    }
}

// The same along the columns, walked a row at a time with a running sum per
// column: the buffer is read in memory order, not a column's stride apart.
void columnPass(std::vector<int>& a, int width, int height, int r)
{
    const std::vector<int> source = a;
    const auto row = [&](int y) { return &source[std::size_t(y) * std::size_t(width)]; };
    std::vector<int> sums(static_cast<std::size_t>(width), 0);
    for (int i = -r; i <= r; ++i) {
        const int* in = row(std::clamp(i, 0, height - 1));
        for (int x = 0; x < width; ++x)
            sums[std::size_t(x)] += in[x];
    }
    for (int y = 0; y < height; ++y) {
        int* out = &a[std::size_t(y) * std::size_t(width)];
        const int* entering = row(std::min(y + r + 1, height - 1));
        const int* leaving = row(std::max(y - r, 0));
        for (int x = 0; x < width; ++x) {
            out[x] = sums[std::size_t(x)] / (2 * r + 1);
            sums[std::size_t(x)] += entering[x] - leaving[x];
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
        rowPass(coverage, w, h, r);
        columnPass(coverage, w, h, r);
    }
    // Coverage is 0–255: each level's tinted pixel worked out once.
    std::array<QRgb, 256> tinted{};
    const double alpha = color.alphaF();
    for (int c = 0; c < 256; ++c)
        tinted[std::size_t(c)] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), int(std::lround(c * alpha))));
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = tinted[std::size_t(coverage[std::size_t(y * w + x)])];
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
