#include "games/engine/GameCat.h"

#include "cat/sprites/FrameKey.h"
#include "cat/sprites/Wardrobe.h"

#include <QPainter>

#include <algorithm>
#include <span>

namespace {

struct Overlay {
    std::span<const OverlayPixel> pixels;
    std::span<const std::uint32_t> palette;
};

// Paints the overlay's pixels as opaque squares of `s` image pixels, moved
// `dy` rows; pixels pushed out of the 32-row cell are dropped.
void paint(QImage& image, const Overlay& overlay, int dy, int s)
{
    for (const OverlayPixel pixel : overlay.pixels) {
        const int y = pixel.y() + dy;
        if (pixel.index() == 0 || std::size_t(pixel.index()) >= overlay.palette.size() || y < 0 || y > 31)
            continue;
        const std::uint32_t rgb = overlay.palette[std::size_t(pixel.index())];
        const QRgb colour = qRgb(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF));
        const int right = std::min(s * (pixel.x() + 1), image.width());
        for (int row = s * y; row < std::min(s * (y + 1), image.height()); ++row) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
            for (int col = s * pixel.x(); col < right; ++col)
                line[col] = colour;
        }
    }
}

} // namespace

QImage GameCat::image(SpriteFrame frame, CatSkin skin, CatHat hat, CatNeck neck)
{
    const Key key{frame, skin, hat, neck};
    if (const auto it = cache_.constFind(key); it != cache_.cend())
        return *it;
    const QImage base = sheetFrame ? sheetFrame(frame, skin, hat) : QImage();
    if (base.isNull())
        return {};

    const FrameKey place = frameKey(frame);
    const Overlay neckOverlay{pixels(neck, place.key), palette(neck)};
    const Overlay hatOverlay{pixels(hat, place.key), palette(hat)};
    if (neckOverlay.pixels.empty() && hatOverlay.pixels.empty()) {
        cache_.insert(key, base);
        return base;
    }
    QImage dressed(base.size(), QImage::Format_ARGB32_Premultiplied);
    if (dressed.isNull())
        return base;
    dressed.fill(Qt::transparent);
    {
        QPainter painter(&dressed);
        painter.drawImage(0, 0, base);
    }
    const int s = std::max(1, base.width() / 32);
    paint(dressed, neckOverlay, place.dy, s);
    paint(dressed, hatOverlay, place.dy, s);
    cache_.insert(key, dressed);
    return dressed;
}
