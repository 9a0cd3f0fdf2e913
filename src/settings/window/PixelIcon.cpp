/*
 * Turns a picture's character rows into an image, filling one square of device pixels per cell.
 * The cell size comes from the scale, and `origin` places the picture on the canvas.
 */
#include "settings/window/PixelIcon.h"

#include <cmath>

namespace PixelIcon {

// At scale 1.25, 1.875 rounds to 2 pixels, so `side` gives 24 / 1.25 = 19.2 points. The minimum of
// 1 keeps a tiny scale from giving an empty image.
int cellPixels(qreal dpr) { return std::max(1, int(std::lround(1.5 * dpr))); }

qreal side(qreal dpr) { return canvasCells * cellPixels(dpr) / dpr; }

QPoint origin(const PixelPicture& picture)
{
    const int columns = picture.rows.empty() ? 0 : int(picture.rows.front().size());
    const int rows = int(picture.rows.size());
    // std::lround rounds halves away from zero.
    return {int(std::lround((canvasCells - columns) / 2.0)), int(std::lround((canvasCells - rows) / 2.0))};
}

QImage image(const PixelPicture& picture, bool selected, const QColor& foreground, qreal dpr)
{
    const int cell = cellPixels(dpr);
    QImage icon(canvasCells * cell, canvasCells * cell, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    icon.setDevicePixelRatio(dpr);
    const QColor accent = selected ? foreground : picture.accent.value_or(foreground);
    const QPoint at = origin(picture);
    for (int j = 0; j < int(picture.rows.size()); ++j) {
        const std::string_view row = picture.rows[std::size_t(j)];
        for (int i = 0; i < int(row.size()); ++i) {
            if (row[std::size_t(i)] == '.')
                continue;
            const QColor& color = row[std::size_t(i)] == 'o' ? accent : foreground;
            const int x0 = (at.x() + i) * cell, y0 = (at.y() + j) * cell;
            // Clipped to the image because a picture over 12 cells wide or high gets a negative
            // origin: 14 columns start at -1.
            for (int y = std::max(y0, 0); y < std::min(y0 + cell, icon.height()); ++y)
                for (int x = std::max(x0, 0); x < std::min(x0 + cell, icon.width()); ++x)
                    icon.setPixelColor(x, y, color);
        }
    }
    return icon;
}

} // namespace PixelIcon
