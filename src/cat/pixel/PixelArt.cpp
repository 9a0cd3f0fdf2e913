/*
 * Turns character grids into pixels along two paths: image() writes one pixel per character
 * straight into a QImage, while draw() gathers the cells of each colour into a path and fills it.
 * Both leave '.' clear. draw() and bounds() take their corner from one helper, so the rectangle
 * starts where the painting does.
 */
#include "cat/pixel/PixelArt.h"

#include <QPainter>

#include <cmath>

QColor PixelArt::color(std::uint32_t rgb)
{
    // Shifts bind tighter than &, so 0xFF8000 splits into 255, 128 and 0.
    return QColor::fromRgb(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF));
}

std::optional<std::uint32_t> PixelArt::ink(PixelInks palette, char symbol)
{
    if (symbol == '.')
        return std::nullopt;
    // The first entry wins when the palette lists a symbol twice.
    const auto found = std::find_if(palette.begin(), palette.end(),
                                    [symbol](const PixelInk& ink) { return ink.symbol == symbol; });
    return found == palette.end() ? std::nullopt : std::optional(found->rgb);
}

int PixelArt::width(PixelRows rows)
{
    std::size_t longest = 0;
    for (const std::string_view row : rows)
        longest = std::max(longest, row.size());
    return int(longest);
}

QImage PixelArt::image(PixelRows rows, PixelInks palette)
{
    // The longest row sets the width, so no character is written past its scan line; shorter rows
    // stay clear at their right.
    const int w = width(rows);
    if (w == 0)
        return {};
    QImage picture(w, int(rows.size()), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return {};
    picture.fill(Qt::transparent);
    // Every pixel is opaque or clear, so the colours need no premultiplying.
    forEachInk(rows, palette, [&picture](int x, int y, std::uint32_t rgb) {
        reinterpret_cast<QRgb*>(picture.scanLine(y))[x] = 0xFF000000u | rgb;
    });
    return picture;
}

QPainterPath PixelArt::squares(PixelRows rows, char symbol, QPointF topLeft, double s)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string_view row = rows[i];
        for (std::size_t j = 0; j < row.size(); ++j) {
            if (row[j] == symbol)
                path.addRect(QRectF(topLeft.x() + s * double(j), topLeft.y() + s * double(i), s, s));
        }
    }
    return path;
}

namespace {

QPointF drawnTopLeft(PixelRows rows, double centerX, double bottom, double s)
{
    // Centring goes by the first row while bounds() is as wide as the longest, so a longer later
    // row reaches further to the right only.
    const double width = double(rows.front().size());
    return {std::round(centerX - s * width / 2), bottom - s * double(rows.size())};
}

} // namespace

void PixelArt::draw(QPainter& painter, PixelRows rows, PixelInks palette, double centerX, double bottom,
                    double s)
{
    if (rows.empty())
        return;
    const QPointF topLeft = drawnTopLeft(rows, centerX, bottom, s);
    // One path per colour: characters the palette lacks are never filled.
    for (const PixelInk& ink : palette) {
        if (ink.symbol == '.')
            continue;
        const QPainterPath path = squares(rows, ink.symbol, topLeft, s);
        if (!path.isEmpty())
            painter.fillPath(path, color(ink.rgb));
    }
}

QRect PixelArt::bounds(PixelRows rows, double centerX, double bottom, double s)
{
    if (rows.empty())
        return {};
    // toAlignedRect() rounds outwards, so squares ending on a fraction of a point still lie
    // inside.
    return QRectF(drawnTopLeft(rows, centerX, bottom, s), QSizeF(s * width(rows), s * double(rows.size())))
        .toAlignedRect();
}
